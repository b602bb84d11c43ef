// Settings values at the ends of the 32-bit range: the colour and line-type
// positions of a hand-edited settings file reach the attribute commands
// unchecked. Run with the sanitizers, an overflow here is a failure.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {
namespace {

// 32-bit two's complement of v + d, worked out in 64 bits.
int32_t Wrapped(int64_t v, int64_t d) {
  int64_t s = (v + d) % (int64_t{1} << 32);
  if (s >= (int64_t{1} << 31)) s -= int64_t{1} << 32;
  if (s < -(int64_t{1} << 31)) s += int64_t{1} << 32;
  return static_cast<int32_t>(s);
}

TEST(IntegerEdges, ColourAndLineTypePositionsAtTheTopOfTheRange) {
  struct Case {
    int position;
    int colourCode, lineTypeCode;
  } cases[] = {
      {INT_MAX, Wrapped(INT_MAX, 91), Wrapped(INT_MAX, 12)},
      {INT_MAX - 90, Wrapped(INT_MAX - 90, 91), Wrapped(INT_MAX - 90, 12)},
      {INT_MAX - 91, INT_MAX, Wrapped(INT_MAX - 91, 12)},
      {INT_MAX - 12, Wrapped(INT_MAX - 12, 91), INT_MAX},
      {10, 101, 11},
      {19, 110, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TJGdata jg;
    EXPECT_EQ(jg.GetColorItems(c.position), c.colourCode);
    EXPECT_EQ(jg.GetLtypeItems(c.position), c.lineTypeCode);
    jg.S_Init();
    jg.S_Col(c.position, 1);
    jg.S_Ltp(c.position, 1);
    EXPECT_EQ(jg.MemLines(), (std::vector<Text>{u"lc" + IntToText(c.colourCode),
                                                u"lt" + IntToText(c.lineTypeCode)}));
  }
}

TEST(IntegerEdges, PositionsAtTheBottomOfTheRangeTakeTheHostsCurrentValues) {
  TJGdata jg;
  jg.CurCol = 4;
  jg.CurLtp = 3;
  EXPECT_EQ(jg.GetColorItems(INT_MIN), 4);
  EXPECT_EQ(jg.GetLtypeItems(INT_MIN), 3);
}

}  // namespace
}  // namespace k524
