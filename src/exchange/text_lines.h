// Splitting a loaded text file into lines, shared by the exchange-file reader
// and the settings file.
#pragma once

#include <cstddef>
#include <string_view>

namespace k524 {

// Calls fn(line) for each line of `text`. Lines end at CR LF, a lone CR or a
// lone LF; a last line without terminator counts, and the terminator that ends
// the text does not start an empty line. One pass, no copies.
template <class Fn>
void ForEachTextLine(std::u16string_view text, Fn&& fn) {
  const size_t n = text.size();
  size_t start = 0;
  size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    fn(text.substr(start, i - start));
    i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < n) fn(text.substr(start));
}

}  // namespace k524
