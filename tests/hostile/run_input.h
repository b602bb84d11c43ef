// The input of the whole-run fuzz target, shared with the corpus replay:
// a first line "dist zusu col ltp wid cnt mode [both]" (read as the settings file
// reads numbers), then the bytes of JWC_TEMP.TXT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/one_line_table.h"
#include "engine/run_failure.h"
#include "exchange/jgdata.h"
#include "platform/platform.h"
#include "util/convert.h"

namespace k524::hostile {

// ASCII stays itself; the upper half reaches the full-width forms (U+FF00..,
// full-width digits and signs among them) and a few other units a parser
// must not take for blanks or digits.
inline char16_t UnitOf(uint8_t b) {
  switch (b) {
    case 0xFF:
      return u'\u3000';  // full-width blank
    case 0xFE:
      return u'\u00A0';  // no-break space
    case 0xFD:
      return u'\u0660';  // Arabic-Indic zero
    case 0xFC:
      return u'\0';
    case 0xFB:
      return u'\xD800';  // lone high surrogate
    case 0xFA:
      return u'\xDC00';  // lone low surrogate
    case 0xF9:
      return u'\xFFFD';
    default:
      return b < 0x80 ? char16_t(b) : char16_t(0xFF00 + (b - 0x80));
  }
}

inline Text UnitsOf(const uint8_t* data, size_t size) {
  Text t;
  t.reserve(size);
  for (size_t i = 0; i < size; ++i) t.push_back(UnitOf(data[i]));
  return t;
}

// Repetitions are clamped here (cnt % 10) so that one input stays well
// inside the time limit: a joint between two flattened arcs can cost a good
// part of a second under the sanitizers, and further copies only repeat the
// same code with another interval. A count beyond the bound on the answer
// stays as it is: the run refuses it before making any copy (or, for a
// circle copied inwards, draws the few that fit inside).
inline constexpr int kMaxCopies = 10;

struct RunInput {
  TOneLineTable pa;
  int mode = 1;
  std::string_view file;  // the exchange file's bytes
};

inline RunInput ParseSettingsLine(const Text& line) {
  std::vector<Text> f(8);
  size_t k = 0;
  for (char16_t c : line) {
    if (c == u' ') {
      if (!f[k].empty() && k + 1 < f.size()) ++k;
    } else {
      f[k].push_back(c);
    }
  }
  RunInput s;
  s.pa.dist = StrToFloatZero(f[0]);
  s.pa.zusu = StrToIntZero(f[1]) != 0;
  s.pa.col = StrToIntZero(f[2]);
  s.pa.ltp = StrToIntZero(f[3]);
  s.pa.wid = StrToIntZero(f[4]);
  s.pa.cnt = StrToIntZero(f[5]);
  s.mode = StrToIntZero(f[6]);
  s.pa.both = StrToIntZero(f[7]) == 1;
  // The ranges the settings file keeps.
  if (s.pa.wid < -1 || s.pa.wid > kMaxLineWidth) s.pa.wid = -1;
  if (s.pa.cnt < 0) s.pa.cnt = 1;
  if (s.pa.cnt <= kMaxAnswerFigures) s.pa.cnt %= kMaxCopies;
  return s;
}

inline RunInput SplitRunInput(std::string_view bytes) {
  const size_t nl = bytes.find('\n');
  const std::string_view head = bytes.substr(0, nl);
  RunInput s =
      ParseSettingsLine(UnitsOf(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
  s.file = nl == std::string_view::npos ? "" : bytes.substr(nl + 1);
  return s;
}

}  // namespace k524::hostile
