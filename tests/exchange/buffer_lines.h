// Test helper: the lines a TJGdata has buffered so far, for whole-sequence
// comparisons.
#pragma once

#include <vector>

#include "exchange/jgdata.h"

namespace k524::test {

inline std::vector<Text> BufferLines(const TJGdata& d) {
  return std::vector<Text>(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN);
}

}  // namespace k524::test
