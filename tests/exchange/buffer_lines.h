// Test helper: the lines a TJGdata has buffered so far, for whole-sequence
// comparisons.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/jgdata.h"

namespace k524::test {

inline std::vector<Text> BufferLines(const TJGdata& d) {
  std::vector<Text> lines = d.MemLines();
  EXPECT_EQ(lines.size(), static_cast<size_t>(d.t_MemN)) << "lines counted and held differ";
  return lines;
}

// The writer's remembered attributes as S_Init leaves them: every flag set,
// so the next command of each kind is sent whatever its value.
inline void ExpectWriterDefaults(const TJGdata& d) {
  for (bool flag : {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs,
                    d.w_FlgMbs, d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol}) {
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(d.w_LGrp, 0);
  EXPECT_EQ(d.w_Lay, 0);
  EXPECT_EQ(d.w_Col, 1);
  EXPECT_EQ(d.w_Ltp, 1);
  EXPECT_EQ(d.w_Wid, 0);
  EXPECT_EQ(d.w_Mjs, 1);
  EXPECT_EQ(d.w_MjsW, 2.0);
  EXPECT_EQ(d.w_MjsH, 2.0);
  EXPECT_EQ(d.w_MjsD, 0.0);
  EXPECT_EQ(d.w_MjsC, 1);
  EXPECT_EQ(d.w_Mbs, 0);
  EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(d.w_PtCol, 1);
  EXPECT_EQ(d.w_SlCol, 0);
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
