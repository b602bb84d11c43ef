// The settings dialog's own texts and the program's messages. The numbered
// runs ("線色1", "SXF-17", ...) are generated; everything else is written
// out as the user reads it.
#include "ui/dialog_texts.h"

#include "exchange/jgdata.h"
#include "ui/forms.h"
#include "util/convert.h"

namespace k524 {

namespace {

// Appends prefix followed by each number from first to last inclusive, so ("線色", 1, 8) adds 線色1
// through 線色8; when first exceeds last, nothing is added.
void AddNumbered(std::vector<Text>& items, const Text& prefix, int first, int last) {
  for (int n = first; n <= last; ++n) items.push_back(prefix + IntToText(n));
}

// The order is the setting: 1 current colour, 8 numbered colours, 1 auxiliary colour, 16 named SXF
// colours and 240 numbered ones (17 to 256), 266 entries in all, as the header promises.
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
  // Numbering starts at 17 because the 16 named SXF colours come just before, so SXF-17 lands at
  // position 26 (0 current, 1–8, 9 auxiliary, 10–25 named).
  AddNumbered(items, u"SXF-", 17, 256);
  return items;
}

// The line-type list counts 10 fixed names, 5 random lines, 4 double-length lines, 16 named SXF
// types and 16 numbered ones (17 to 32): 51 entries.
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

// The function-local static is built once, on the first call, and the returned reference stays
// valid for the rest of the program; both lists are built this way.
const std::vector<Text>& ColorItemTexts() {
  static const std::vector<Text> items = BuildColorItems();
  return items;
}

const std::vector<Text>& LineTypeItemTexts() {
  static const std::vector<Text> items = BuildLineTypeItems();
  return items;
}

// The width line joins kMaxLineWidth into its text when the vector is built on the first call.
const std::vector<Text>& NoteLines() {
  // Headings start with "■", items with "・", continuation lines with a
  // full-width space; at most 14 full-width characters fit a line.
  // clang-format off
  static const std::vector<Text> lines{
      u"■ 作図のしかた",
      u"・k524_ask.bat（設定して",
      u"　作図）：範囲選択と２点",
      u"　の指示のあとにこの画面",
      u"　が開き、［ＯＫ］で保存",
      u"　して作図します。",
      u"・k524.bat：この設定で",
      u"　作図します。",
      u"・k524_point.bat：２点目",
      u"　を通る間隔で作図します。",
      u"・k524_settings.bat：",
      u"　設定だけを変更します。",
      u"■ 間隔",
      u"・基準の図形から１本目の",
      u"　複線までの距離です。",
      u"　通常は実寸 mm、「図寸」",
      u"　にチェックすると図寸 mm",
      u"　です。",
      u"■ 両側",
      u"・チェックすると、反対側",
      u"　にも同じ間隔・本数の複",
      u"　線を作図します。",
      u"■ 線幅",
      u"・-1 は現在の線幅です。",
      u"　ほかは 0～" + IntToText(kMaxLineWidth) + u" の整数",
      u"　（1/100mm 単位）です。",
      u"■ 入力のきまり",
      u"・全角の数字も使えます。",
      u"・小数点は「.」です。桁区",
      u"　切りの「,」は使えません",
      u"　（1200 と入力）。",
      u"・線幅と複線回数は整数、",
      u"　複線回数は 0 以上です。",
      u"■ ご注意",
      u"・作図は現在のレイヤグル",
      u"　ープ・レイヤに行います。",
      u"・図形が多いと時間がかか",
      u"　ります。Esc キーを押し",
      u"　続けると、残りの作図を",
      u"　中止します。",
      u"・ブロック図形の中の線・",
      u"　円弧は複線にできません。",
      u"　ブロック編集中に使うに",
      u"　は、k524 を Jw_cad の",
      u"　フォルダに置く必要があ",
      u"　る場合があります。",
  };
  // clang-format on
  return lines;
}

// The unit follows the 図寸 box, which CheckBox1Click and FillDialog pass in.
Text IntervalUnitText(bool paperMm) { return paperMm ? u"図寸mm" : u"mm"; }

Text WidthUnitText() { return u"1/100mm"; }

Text AboutText(const Text& version, const Text& copyright) {
  return Text(kAppTitle) + u"\nバージョン " + version + u"\n\n" + copyright +
         u"\n"
         u"MIT ライセンスで配布しています。\n"
         u"条件は k524.exe と同じフォルダの LICENSE をご覧ください。";
}

namespace {

// The text holds more than one number: a list of intervals.
bool SeveralParts(const Text& typed) {
  // A single blank, control character or full-width space (U+3000) in the text that
  // NumberInputText returns is enough to treat the input as a list of intervals and choose the
  // list wording.
  const Text trimmed = NumberInputText(typed);
  for (const char16_t c : trimmed) {
    if (c <= u' ' || c == u'\u3000') return true;
  }
  return false;
}

// Both list messages put this rule between what went wrong and what to do next.
const char16_t kStepsRule[] =
    u"間隔を並べるときは空白で区切り、0 を含めず、すべて正か、すべて負の数値にしてください"
    u"（例: 150 12.5）。";

}  // namespace

// For the interval, the message differs between a list that is not allowed and a single value that
// cannot be read; the width message states the current upper limit.
Text MsgBadField(DialogField field, const Text& typed) {
  switch (field) {
    case DialogField::Interval:
      if (SeveralParts(typed))
        return u"「間隔：」の「" + typed + u"」は間隔の並びとして使えません。\n" + kStepsRule +
               u"入力し直してから、もう一度［ＯＫ］を押してください。";
      return u"「間隔：」の「" + typed +
             u"」は数値として読めません。\n"
             u"間隔を mm の数値で入力してから、もう一度［ＯＫ］を押してください"
             u"（例: 250、12.5）。小数点は「.」で、桁区切りの「,」は使えません。";
    case DialogField::Width:
      return u"「線幅：」の「" + typed +
             u"」は線幅として使えません。\n"
             u"-1（現在の線幅）か、0～" +
             IntToText(kMaxLineWidth) +
             u" の整数（1/100mm 単位）を入力してから、"
             u"もう一度［ＯＫ］を押してください。";
    case DialogField::Count:
      return u"「複線回数：」の「" + typed +
             u"」は複線回数として使えません。\n"
             u"0 以上の整数（0 のときは何も作図しません）を入力してから、"
             u"もう一度［ＯＫ］を押してください。";
  }
  // Reached only for a DialogField value outside the three cases above.
  return Text();
}

Text MsgBadListValue(DialogField field, const Text& typed) {
  // Ends the width and count messages and the single-interval message; the list-of-intervals
  // message uses its own closing sentence.
  const Text again = u"を入力してから、もう一度［追加］か［挿入］を押してください。";
  switch (field) {
    case DialogField::Interval:
      if (SeveralParts(typed))
        return u"「" + typed +
               u"」は間隔の並びとして使えないため、間隔の一覧に加えませんでした。\n" + kStepsRule +
               u"入力し直してから、もう一度［追加］か［挿入］を押してください。";
      return u"「" + typed + u"」は数値として読めないため、間隔の一覧に加えませんでした。\n" +
             u"間隔を mm の数値（例: 250、12.5）" + again +
             u"小数点は「.」で、桁区切りの「,」は使えません。";
    case DialogField::Width:
      return u"「" + typed + u"」は線幅として使えないため、線幅の一覧に加えませんでした。\n" +
             u"-1（現在の線幅）か、0～" + IntToText(kMaxLineWidth) + u" の整数（1/100mm 単位）" +
             again;
    case DialogField::Count:
      return u"「" + typed +
             u"」は複線回数として使えないため、複線回数の一覧に加えませんでした。\n" +
             u"0 以上の整数" + again;
  }
  return Text();
}

// For a zero interval, mode 2 gets its own text, because in that mode the interval comes from the
// second point the user picked.
Text MsgRunRefused(OffsetFailure reason, int mode) {
  switch (reason) {
    case OffsetFailure::ZeroInterval:
      if (mode == 2)
        return u"2 点目に指示した点が選択した図形の上にあるため、間隔が 0 になります。"
               u"複線が元の図形に重なるので、何も作図しませんでした。\n"
               u"もう一度実行し、2 点目には図形から離れた、複線を作る側の点を指示してください。";
      return u"間隔が 0 に設定されています。"
             u"複線が元の図形に重なるので、何も作図しませんでした。\n"
             u"k524_ask.bat（設定して作図）で実行し、設定画面の「間隔：」に 0 以外の値を"
             u"入力して［ＯＫ］を押してください。"
             u"k524_settings.bat で設定してから、もう一度実行することもできます。";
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
      // Zero as the fitting count makes the message ask for a smaller selection rather than a
      // lower copy count.
      return MsgTooManyCopies(0);
  }
  return Text();
}

// The limit is shown in units of 万 (10,000) by integer division, so a limit of 1,234,567 would
// read as 123.
Text MsgTooManyCopies(int64_t fittingCount) {
  const Text what =
      u"作図する図形が多すぎて Jw_cad で扱える量を超えるため、"
      u"何も作図しませんでした（1 回の実行で作図できる図形は " +
      IntToText(kMaxAnswerFigures / 10000) + u" 万個までです）。\n";
  // Any count below 1, negative ones included, means not one copy fits, so the only advice is to
  // select fewer figures.
  if (fittingCount < 1) return what + u"範囲選択する図形を減らしてから、もう一度実行してください。";
  const Text count = IntToText(fittingCount);
  return what + u"この選択で作図できる複線回数は " + count +
         u" 回までです。k524_settings.bat で設定画面を開き、「複線回数：」を " + count +
         u" 以下にしてから、もう一度実行してください。";
}

// An empty detail is replaced by a fixed "unknown error" text so the parentheses are never empty.
Text MsgRunFailed(const Text& detail) {
  return u"処理中に思わぬエラーが起きたため、何も作図しませんでした"
         u"（詳細: " +
         (detail.empty() ? Text(u"不明なエラー") : detail) +
         u"）。\n"
         u"範囲選択する図形を減らして、もう一度実行してください。"
         u"同じことが続くときは、このメッセージの内容を書き留めて、"
         u"k524 を入手した先にお知らせください。";
}

// A missing file means the program was most likely started outside the host's external-transform
// command, so the advice differs from an empty selection.
Text MsgNothingToOffset(const Text& path, bool fileMissing) {
  if (fileMissing)
    return u"Jw_cad から渡されるファイルが見つからないため、何も作図しませんでした。\n" + path +
           u"\nk524.exe を直接起動せず、Jw_cad の［その他］－［外部変形］で k524.bat などを"
           u"開いて実行してください。";
  return u"範囲選択した中に、複線を作図できる線・円弧・円・楕円がなかったため、"
         u"何も作図しませんでした。\n"
         u"線・円弧・円・楕円を範囲選択してから、もう一度実行してください"
         u"（文字や寸法、ブロック図形の中の線は複線にできません）。";
}

Text MsgTempFileNotWritten(const Text& path) {
  return u"Jw_cad に返すファイルを書き込めなかったため、作図できませんでした。\n" + path +
         u"\nこのフォルダに書き込めるか（読み取り専用でないか、ディスクに空きがあるか）を"
         u"確かめてから、もう一度実行してください。";
}

Text MsgSettingsNotSaved(const Text& path) {
  return u"設定を保存できませんでした。入力した値は画面に残っています。\n" + path +
         u"\nk524.exe のフォルダに書き込めるか（読み取り専用でないか、ディスクに空きがあるか）"
         u"を確かめてから、もう一度［ＯＫ］を押してください。"
         u"［キャンセル］を押すと、入力した設定は使われません。";
}

// The error code goes through int64_t for IntToText; an unsigned long value fits there unchanged.
Text MsgWindowFailed(const Text& call, unsigned long code) {
  return u"画面を表示できませんでした（" + call + u"、Windows のエラー番号 " +
         IntToText(static_cast<int64_t>(code)) +
         u"）。\n"
         u"ほかのプログラムを閉じるか Windows を再起動してから、もう一度実行してください。";
}

// A narrow string, unlike the others, because it goes to standard error rather than into a message
// box.
const char* LinuxUsageLine() {
  return "k524: the settings dialog (no argument, or \"3\") is only in the Windows program "
         "(k524.exe); use \"k524 1\" or \"k524 2\" for a processing run\n";
}

// Shown when no program path is known; the exchange file is then never touched.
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

// Deleting the settings file is offered as the way back to the defaults.
Text SettingsFileUnreadableText(const Text& path) {
  return u"設定ファイルを読めなかったため、何も作図しませんでした。\n" + path +
         u"\nほかのプログラムが k524.dat を開いていないか、読み取りが許可されているかを"
         u"確かめてください。k524.dat を削除すると初期設定に戻ります。";
}

// FailRun builds this text only after it releases the exchange data, so that some memory is free.
Text OutOfMemoryText() {
  return u"メモリが足りないため、何も作図しませんでした。\n"
         u"範囲選択する図形を減らすか、ほかのプログラムを閉じてから、もう一度実行してください。";
}

}  // namespace k524
