// A host file as the processing entries make the host write it when they ask
// for line widths: the current width travels as an "lw" line among the
// current attributes, and only then are widths written back.
#include <gtest/gtest.h>

#include "buffer_lines.h"
#include "exchange/jgdata.h"
#include "test_support.h"

namespace k524 {
namespace {

TEST(HostLineWidth, WidthLineInTheHeaderIsTheCurrentWidthAndWidthsAreWrittenBack) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::FixturePath("host-line-width.txt").u16string()));
  EXPECT_TRUE(jg.WidF);
  EXPECT_EQ(jg.CurWid, 25);
  EXPECT_EQ(jg.CurCol, 2);
  EXPECT_EQ(jg.CurLtp, 1);
  ASSERT_EQ(jg.EntLineN, 2);
  EXPECT_EQ(jg.EntLine[1].x1, 1000);
  EXPECT_EQ(jg.EntLine[1].y2, 1000);
  EXPECT_EQ(jg.IPoints.at(2).x, 500);
  EXPECT_EQ(jg.IPoints.at(2).y, 100);
  jg.S_Init();
  jg.S_Wid(-1);  // the host's current width
  jg.S_Wid(35);
  jg.S_Wid(35);  // unchanged: not written again
  jg.S_Wid(-1);
  jg.S_Wid(30001);  // beyond what the host takes
  EXPECT_EQ(test::BufferLines(jg), (std::vector<Text>{u"lw25", u"lw35", u"lw25", u"lw0"}));
}

TEST(HostLineWidth, WithoutTheWidthLineNoWidthIsWritten) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::FixturePath("host-line-shift-jis.txt").u16string()));
  EXPECT_FALSE(jg.WidF);
  jg.S_Init();
  jg.S_Wid(35);
  jg.S_Wid(-1);
  EXPECT_EQ(jg.t_MemN, 0);
}

}  // namespace
}  // namespace k524
