// Comma text in both directions: entries joined by commas, quoted when they
// hold a comma, a double quote, a blank or a control character.
#include "ui/comma_text.h"

namespace k524 {

namespace {

// Blanks and control characters separate entries and are skipped around them.
bool IsBlankOrControl(char16_t c) { return c <= u' '; }

bool NeedsQuotes(const Text& s) {
  for (const char16_t c : s) {
    if (IsBlankOrControl(c) || c == u',' || c == u'"') return true;
  }
  return false;
}

Text Quoted(const Text& s) {
  Text out = u"\"";
  for (const char16_t c : s) {
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
  return out;
}

}  // namespace

Text ListToCommaText(const std::vector<Text>& items) {
  // A lone empty entry must stay visible, or it would read back as no entry.
  if (items.size() == 1 && items[0].empty()) return u"\"\"";
  Text out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += u',';
    out += NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i];
  }
  return out;
}

std::vector<Text> CommaTextToList(const Text& text) {
  std::vector<Text> list;
  const size_t n = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && IsBlankOrControl(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    Text entry;
    if (text[i] == u'"') {
      // Runs to the matching quote ("" inside stands for one); an unclosed
      // quote runs to the end of the text.
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            entry += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        entry += text[i++];
      }
    } else {
      while (i < n && !IsBlankOrControl(text[i]) && text[i] != u',') entry += text[i++];
    }
    list.push_back(std::move(entry));
    skipBlanks();
    if (i < n && text[i] == u',') {
      if (i + 1 == n) list.emplace_back();  // a comma at the very end: one empty entry
      ++i;
      skipBlanks();
    }
  }
  return list;
}

}  // namespace k524
