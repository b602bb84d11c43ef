// The settings dialog's own texts. The numbered runs ("線色1", "SXF-17", ...)
// are generated; everything else is written out as the dialog shows it.
#include "ui/dialog_texts.h"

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
      u"　0～30000まで指示可能",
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

Text NoProgramFolderText() {
  return u"プログラムのフォルダが分かりません。JWC_TEMP.TXT は読み書きしていません。\n"
         u"(the program's own folder could not be found; nothing was read or written)";
}

Text ExchangeFileUnreadableText(const Text& path) {
  return u"JWC_TEMP.TXT を読めませんでした。\n" + path + u"\n(could not read the exchange file)";
}

Text SettingsFileUnreadableText(const Text& path) {
  return u"設定ファイルを読めませんでした。\n" + path + u"\n(could not read the settings file)";
}

Text OutOfMemoryText() { return u"メモリが足りません。\n(out of memory)"; }

}  // namespace k524
