// The settings dialog's own texts and the program's messages. The numbered
// runs ("線色1", "SXF-17", ...) are generated; everything else is written
// out as the user reads it.
#include "ui/dialog_texts.h"

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

void AddNumbered(std::vector<Text>& items, const Text& prefix, int first, int last) {
  for (int n = first; n <= last; ++n) items.push_back(prefix + IntToText(n));
}

std::vector<Text> BuildColorItems() {
  std::vector<Text> items{u"現在線色"};
  AddNumbered(items, u"線色", 1, 8);
  items.push_back(u"補助線色");
  for (const char16_t* name :
       {u"SXF/黒色", u"SXF/赤色", u"SXF/緑色", u"SXF/青色", u"SXF/黄色", u"SXF/紫色", u"SXF/水色",
        u"SXF/白色", u"SXF/濃紫色", u"SXF/茶色", u"SXF/橙色", u"SXF/明緑色", u"SXF/明青色",
        u"SXF/薄紫色", u"SXF/明灰色", u"SXF/暗灰色"}) {
    items.push_back(name);
  }
  AddNumbered(items, u"SXF-", 17, 256);
  return items;
}

std::vector<Text> BuildLineTypeItems() {
  std::vector<Text> items{u"現在線種",  u"実線",      u"点線1",     u"点線2",     u"点線3",
                          u"一点鎖線1", u"一点鎖線2", u"二点鎖線1", u"二点鎖線2", u"補助線種"};
  AddNumbered(items, u"ランダム線", 1, 5);
  AddNumbered(items, u"倍長線種", 1, 4);
  for (const char16_t* name :
       {u"SXF/実線", u"SXF/破線", u"SXF/跳び破線", u"SXF/一点長鎖線", u"SXF/二点長鎖線",
        u"SXF/三点長鎖線", u"SXF/点線", u"SXF/一点鎖線", u"SXF/二点鎖線", u"SXF/一点短鎖線",
        u"SXF/一点二短鎖線", u"SXF/二点短鎖線", u"SXF/二点二短鎖線", u"SXF/三点短鎖線",
        u"SXF/三点二短鎖線", u"SXF/(予約)"}) {
    items.push_back(name);
  }
  AddNumbered(items, u"SXF-", 17, 32);
  return items;
}

}  // namespace

const std::vector<Text>& ColorItemTexts() {
  static const std::vector<Text> items = BuildColorItems();
  return items;
}

const std::vector<Text>& LineTypeItemTexts() {
  static const std::vector<Text> items = BuildLineTypeItems();
  return items;
}

const std::vector<Text>& NoteLines() {
  // Continuation lines start with a full-width space; lines 4 and 18 are that space alone.
  // clang-format off
  static const std::vector<Text> lines{
      u"◆範囲選択で大量データを",
      u"　選択すると遅くなります",
      u"　ので注意して下さい。",
      u"　",
      u"◆間隔値は基準線からの",
      u"　距離で、通常実寸mm",
      u"　図寸mmで入力する場合",
      u"　にはその項目にチェック",
      u"　重複線にならないよう",
      u"　注意して下さい",
      u"◆現在のレイヤグループ",
      u"　・レイヤに作図します",
      u"◆線幅に-1を指定すると",
      u"　現在の線幅指示",
      u"　0～" + IntToText(kMaxLineWidth) + u"まで指示可能",
      u"　但し外部変形では",
      u"　最大5000の様子です",
      u"　",
      u"◆ブロック図形内のもの",
      u"　は処理出来ませんので",
      u"　御注意下さい。",
      u"　ブロック編集内で行う",
      u"　場合には、本ソフトを",
      u"　Jw_cadのインストール・",
      u"　フォルダに配置して",
      u"　実行を行う必要がある",
      u"　場合があります。",
  };
  // clang-format on
  return lines;
}

Text MsgBadField(DialogField field, const Text& typed) {
  switch (field) {
    case DialogField::Interval:
      return u"「間隔：」の「" + typed +
             u"」は数値として読めません。\n"
             u"間隔を mm の数値で入力してから、もう一度［ＯＫ］を押してください"
             u"（例: 250、12.5）。小数点は「.」で、桁区切りの「,」は使えません。";
    case DialogField::Width:
      return u"「線幅：」の「" + typed +
             u"」は線幅として使えません。\n"
             u"-1（現在の線幅）か、0～" +
             IntToText(kMaxLineWidth) +
             u" の整数を入力してから、"
             u"もう一度［ＯＫ］を押してください。";
    case DialogField::Count:
      return u"「複線回数：」の「" + typed +
             u"」は複線回数として使えません。\n"
             u"0 以上の整数（0 のときは何も作図しません）を入力してから、"
             u"もう一度［ＯＫ］を押してください。";
  }
  return Text();
}

Text MsgRunRefused(OffsetFailure reason, int mode) {
  switch (reason) {
    case OffsetFailure::ZeroInterval:
      if (mode == 2)
        return u"2 点目に指示した点が選択した図形の上にあるため、間隔が 0 になります。"
               u"複線が元の図形に重なるので、何も作図しませんでした。\n"
               u"もう一度実行し、2 点目には図形から離れた、複線を作る側の点を指示してください。";
      return u"間隔が 0 に設定されています。"
             u"複線が元の図形に重なるので、何も作図しませんでした。\n"
             u"k524_settings.bat で設定画面を開き、「間隔：」に 0 以外の値を入力して"
             u"［ＯＫ］を押してから、もう一度実行してください。";
    case OffsetFailure::IntervalNotFinite:
      return u"複線の間隔を計算できないため、何も作図しませんでした"
             u"（現在のレイヤグループの縮尺が 0 になっていませんか）。\n"
             u"レイヤグループの縮尺と、k524_settings.bat の「間隔：」を確かめてから、"
             u"もう一度実行してください。";
    case OffsetFailure::CoordinatesNotFinite:
      return u"図形の座標が大きすぎて複線を計算できないため、何も作図しませんでした。\n"
             u"図形の大きさや「間隔：」「複線回数：」の値を確かめてから、"
             u"もう一度実行してください。";
    case OffsetFailure::TooManyFigures:
      return MsgTooManyCopies(0);
  }
  return Text();
}

Text MsgTooManyCopies(int64_t fittingCount) {
  const Text what =
      u"作図する図形が多すぎて Jw_cad で扱える量を超えるため、"
      u"何も作図しませんでした（1 回の実行で作図できる図形は " +
      IntToText(kMaxAnswerFigures / 10000) + u" 万個までです）。\n";
  if (fittingCount < 1) return what + u"範囲選択する図形を減らしてから、もう一度実行してください。";
  const Text count = IntToText(fittingCount);
  return what + u"この選択で作図できる複線回数は " + count +
         u" 回までです。k524_settings.bat で設定画面を開き、「複線回数：」を " + count +
         u" 以下にしてから、もう一度実行してください。";
}

Text MsgRunFailed(const Text& detail) {
  return u"処理中に思わぬエラーが起きたため、何も作図しませんでした"
         u"（詳細: " +
         (detail.empty() ? Text(u"不明なエラー") : detail) +
         u"）。\n"
         u"範囲選択する図形を減らして、もう一度実行してください。"
         u"同じことが続くときは、このメッセージの内容を作者に知らせてください。";
}

Text MsgTempFileNotWritten(const Text& path) {
  return u"Jw_cad に返すファイルを書き込めなかったため、作図できませんでした。\n" + path +
         u"\nこのフォルダに書き込めるか（読み取り専用でないか、ディスクに空きがあるか）を"
         u"確かめてから、もう一度実行してください。";
}

Text MsgSettingsNotSaved(const Text& path) {
  return u"設定を保存できませんでした。入力した設定は使われません。\n" + path +
         u"\nk524.exe のフォルダに書き込めるか（読み取り専用でないか、ディスクに空きがあるか）"
         u"を確かめてから、k524_settings.bat でもう一度設定してください。";
}

Text MsgWindowFailed(const Text& call, unsigned long code) {
  return u"画面を表示できませんでした（" + call + u"、Windows のエラー番号 " +
         IntToText(static_cast<int64_t>(code)) +
         u"）。\n"
         u"ほかのプログラムを閉じるか Windows を再起動してから、もう一度実行してください。";
}

const char* LinuxUsageLine() {
  return "k524: the settings dialog is only in the Windows program (k524.exe); "
         "use \"k524 1\" or \"k524 2\" for a processing run\n";
}

Text NoProgramFolderText() {
  return u"プログラムのフォルダが分からないため、何もしませんでした"
         u"（JWC_TEMP.TXT は読み書きしていません）。\n"
         u"プログラムをそのフォルダのパス付きで起動してください（例: ./k524 1）。";
}

Text ExchangeFileUnreadableText(const Text& path) {
  return u"Jw_cad から渡されたファイルを読めなかったため、何も作図しませんでした。\n" + path +
         u"\nほかのプログラムがこのファイルを開いていないか、読み取りが許可されているかを"
         u"確かめてから、もう一度実行してください。";
}

Text SettingsFileUnreadableText(const Text& path) {
  return u"設定ファイルを読めなかったため、何も作図しませんでした。\n" + path +
         u"\nほかのプログラムが k524.dat を開いていないか、読み取りが許可されているかを"
         u"確かめてください。k524.dat を削除すると初期設定に戻ります。";
}

Text OutOfMemoryText() {
  return u"メモリが足りないため、何も作図しませんでした。\n"
         u"範囲選択する図形を減らすか、ほかのプログラムを閉じてから、もう一度実行してください。";
}

}  // namespace k524
