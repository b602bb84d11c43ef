// Test helper: the lines a TJGdata has buffered so far, for whole-sequence
// comparisons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/jgdata.h"

namespace k524::test {

inline std::vector<Text> BufferLines(const TJGdata& d) {
  return std::vector<Text>(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN);
}

// One row of a command table: calls made right after S_Init and the exact
// lines they must buffer.
struct Sequence {
  std::string name;
  std::function<void(TJGdata&)> calls;
  std::vector<Text> lines;
};

inline void RunSequences(const std::vector<Sequence>& table) {
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    d.S_Init();
    row.calls(d);
    EXPECT_EQ(BufferLines(d), row.lines);
  }
}

}  // namespace k524::test
