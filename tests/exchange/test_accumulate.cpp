// Entity accumulation: the attribute setters, the validity rules and own
// adjustments of every figure operation, and the explicit-attribute overloads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buffer_lines.h"
#include "exchange/jgdata.h"

namespace k524 {
namespace {

using test::BufferLines;

int KindCount(const TJGdata& d, int kind) {
  switch (kind) {
    case kEntLine:
      return d.EntLineN;
    case kEntCircle:
      return d.EntCircN;
    case kEntArc:
      return d.EntArcN;
    case kEntText:
      return d.EntTextN;
    case kEntPnt:
      return d.EntPntN;
    case kEntMark:
      return d.EntMarkN;
    case kEntDim:
      return d.EntDimN;
    case kEntSld2:
      return d.EntSld2N;
    case kEntSld3:
      return d.EntSld3N;
    case kEntSld4:
      return d.EntSld4N;
    case kEntSldC:
      return d.EntSldCN;
    case kEntSldE:
      return d.EntSldEN;
    case kEntSldO:
      return d.EntSldON;
    case kEntSldG:
      return d.EntSldGN;
    default:
      return 0;
  }
}

// The attributes of the last element of a kind's list.
TJwwEntAttr LastAtt(const TJGdata& d, int kind) {
  const size_t i = static_cast<size_t>(KindCount(d, kind)) - 1;
  switch (kind) {
    case kEntLine:
      return d.EntLine[i].att;
    case kEntCircle:
      return d.EntCirc[i].att;
    case kEntArc:
      return d.EntArc[i].att;
    case kEntText:
      return d.EntText[i].att;
    case kEntPnt:
      return d.EntPnt[i].att;
    case kEntMark:
      return d.EntMark[i].att;
    case kEntDim:
      return d.EntDim[i].att;
    case kEntSld2:
      return d.EntSld2[i].att;
    case kEntSld3:
      return d.EntSld3[i].att;
    case kEntSld4:
      return d.EntSld4[i].att;
    case kEntSldC:
      return d.EntSldC[i].att;
    case kEntSldE:
      return d.EntSldE[i].att;
    case kEntSldO:
      return d.EntSldO[i].att;
    default:
      return d.EntSldG[i].att;
  }
}

struct SetterCase {
  std::string name;
  std::function<void(TJGdata&)> calls;
  std::function<void(const TJGdata&)> check;
};

// Each row runs its calls on a fresh TJGdata after S_Init, then reads back the w_ fields and the
// packed display colours aCol and aSCol, which hold r + 256*g + 65536*b as in the DisplayColours
// table.
TEST(EntityAccumulation, AttributeSetters) {
  const std::vector<SetterCase> table = {
      {"layer group and layer are taken unchecked",
       [](TJGdata& d) {
         // Neither setter range-checks, so 20 and -3 are stored exactly as passed.
         d.A_LGrp(20);
         d.A_Lay(-3);
       },
       [](const TJGdata& d) {
         EXPECT_EQ(d.w_LGrp, 20);
         EXPECT_EQ(d.w_Lay, -3);
       }},
      {"colour from a list position, with its display colour", [](TJGdata& d) { d.A_Col(5, 1); },
       [](const TJGdata& d) {
         EXPECT_EQ(d.w_Col, 5);
         // Mode 1 maps list position 5 to code 5, whose display colour is (192, 0, 192), giving
         // 192 + 192*65536.
         EXPECT_EQ(d.aCol, 192 + 192 * 65536);
       }},
      {"colour list position 10 is SXF colour 101", [](TJGdata& d) { d.A_Col(10, 1); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Col, 101); }},
      {"colour list position 0 is the host's colour",
       [](TJGdata& d) {
         // List position 0 takes CurCol, so code 7 is stored and its display colour (0, 128, 128)
         // packs to 128*256 + 128*65536.
         d.CurCol = 7;
         d.A_Col(0, 1);
       },
       [](const TJGdata& d) {
         EXPECT_EQ(d.w_Col, 7);
         EXPECT_EQ(d.aCol, 128 * 256 + 128 * 65536);
       }},
      {"a colour code is used unchanged", [](TJGdata& d) { d.A_Col(10, 0); },
       [](const TJGdata& d) {
         // Mode 0 stores code 10 as given, and code 10 has no display colour, so aCol is 0.
         EXPECT_EQ(d.w_Col, 10);
         EXPECT_EQ(d.aCol, 0);
       }},
      {"line types from list positions and codes",
       [](TJGdata& d) {
         // Line type position 0 likewise takes the host value CurLtp.
         d.CurLtp = 4;
         d.A_Ltp(0, 1);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Ltp, 4); }},
      {"line type position 19", [](TJGdata& d) { d.A_Ltp(19, 1); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Ltp, 31); }},
      {"line type code", [](TJGdata& d) { d.A_Ltp(19, 0); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Ltp, 19); }},
      {"width -1 is the host's, even when the host sent no width",
       [](TJGdata& d) {
         // A_Wid(-1) reads CurWid without looking at WidF, whereas S_Wid writes nothing until WidF
         // is set.
         d.CurWid = 7;
         d.A_Wid(-1);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Wid, 7); }},
      {"a host width out of range becomes 0",
       [](TJGdata& d) {
         // The width range is 0 to 30000, so a host width of 40000 is stored as 0, not clamped to
         // 30000.
         d.CurWid = 40000;
         d.A_Wid(-1);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Wid, 0); }},
      {"width 30000 is the largest", [](TJGdata& d) { d.A_Wid(30000); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Wid, 30000); }},
      {"width 30001 and -5 become 0",
       [](TJGdata& d) {
         // The 9 set first shows that a width out of range resets the value to 0 rather than
         // leaving the previous value in place.
         d.A_Wid(9);
         d.A_Wid(30001);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Wid, 0); }},
      {"negative width",
       [](TJGdata& d) {
         d.A_Wid(9);
         d.A_Wid(-5);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Wid, 0); }},
      {"text type: all five values always stored", [](TJGdata& d) { d.A_Mjs(3, 1, 2, 3, 4, 0); },
       [](const TJGdata& d) {
         // A numbered type still stores all four sizes. aCol is the display colour of colour
         // argument 4 in mode 0, which is (192, 192, 0).
         EXPECT_EQ(d.w_Mjs, 3);
         EXPECT_EQ(d.w_MjsW, 1);
         EXPECT_EQ(d.w_MjsH, 2);
         EXPECT_EQ(d.w_MjsD, 3);
         EXPECT_EQ(d.w_MjsC, 4);
         EXPECT_EQ(d.aCol, 192 + 192 * 256);
       }},
      {"text type out of range takes the host's numbered type",
       [](TJGdata& d) {
         // With CurMjs 4 the fallback type is numbered, so only w_Mjs changes. The sizes and
         // colour are still taken from the arguments, which gives W 1 and C 4.
         d.CurMjs = 4;
         d.A_Mjs(11, 1, 2, 3, 4, 0);
       },
       [](const TJGdata& d) {
         EXPECT_EQ(d.w_Mjs, 4);
         EXPECT_EQ(d.w_MjsW, 1);
         EXPECT_EQ(d.w_MjsC, 4);
       }},
      {"text type out of range takes the host's free type and its sizes",
       [](TJGdata& d) {
         // Because CurMjs is 0, the fallback is the free type, so the four sizes come from the
         // CurMjs fields and the arguments 1, 2, 3, 4 are ignored.
         d.CurMjs = 0;
         d.CurMjsW = 5;
         d.CurMjsH = 6;
         d.CurMjsD = 7;
         d.CurMjsC = 8;
         d.A_Mjs(-1, 1, 2, 3, 4, 1);
       },
       [](const TJGdata& d) {
         EXPECT_EQ(d.w_Mjs, 0);
         EXPECT_EQ(d.w_MjsW, 5);
         EXPECT_EQ(d.w_MjsH, 6);
         EXPECT_EQ(d.w_MjsD, 7);
         EXPECT_EQ(d.w_MjsC, 8);
       }},
      {"free text colour from a list position", [](TJGdata& d) { d.A_Mjs(0, 2.5, 2.5, 0, 10, 1); },
       [](const TJGdata& d) {
         // With mode 1 the free colour is mapped like a line colour, so position 10 becomes 101.
         // The sizes are stored unmapped.
         EXPECT_EQ(d.w_MjsC, 101);
         EXPECT_EQ(d.w_MjsW, 2.5);
       }},
      {"cc code out of range becomes 0",
       [](TJGdata& d) {
         // Codes 0 to 8 are valid. The 4 set first shows that 9 resets the value to 0 instead of
         // leaving it unchanged.
         d.A_Mbs(4);
         d.A_Mbs(9);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Mbs, 0); }},
      {"cc code 8", [](TJGdata& d) { d.A_Mbs(8); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Mbs, 8); }},
      {"negative cc code",
       [](TJGdata& d) {
         d.A_Mbs(4);
         d.A_Mbs(-1);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Mbs, 0); }},
      {"an empty font is the host's",
       [](TJGdata& d) {
         // An empty font and "<>" both resolve to CurFont. "< >", which has a blank inside, is a
         // different string and is kept as given.
         d.CurFont = u"H";
         d.A_Font(u"");
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Font, u"H"); }},
      {"<> is the host's font",
       [](TJGdata& d) {
         d.CurFont = u"H";
         d.A_Font(u"<>");
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Font, u"H"); }},
      {"any other font is kept",
       [](TJGdata& d) {
         d.CurFont = u"H";
         d.A_Font(u"< >");
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Font, u"< >"); }},
      {"point colour from a list position", [](TJGdata& d) { d.A_PCol(12, 1); },
       [](const TJGdata& d) {
         // Point colour position 12 maps to code 103, whose display colour (0, 255, 0) packs to
         // 255*256.
         EXPECT_EQ(d.w_PtCol, 103);
         EXPECT_EQ(d.aCol, 255 * 256);
       }},
      {"solid colour leaves the line colour alone", [](TJGdata& d) { d.A_SCol(16777215); },
       [](const TJGdata& d) {
         // 16777215 is the largest value with 24 bits. w_Col stays at the 1 set by S_Init, so this
         // setter does not switch the line colour.
         EXPECT_EQ(d.w_SlCol, 16777215);
         EXPECT_EQ(d.aSCol, 16777215);
         EXPECT_EQ(d.w_Col, 1);
       }},
      {"solid colour out of range",
       [](TJGdata& d) {
         // The valid range is 0 to 16777215, and values outside it become 0. The 5 set first shows
         // the reset.
         d.A_SCol(5);
         d.A_SCol(16777216);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_SlCol, 0); }},
      {"negative solid colour",
       [](TJGdata& d) {
         d.A_SCol(5);
         d.A_SCol(-1);
       },
       [](const TJGdata& d) { EXPECT_EQ(d.w_SlCol, 0); }},
      {"solid colour from components", [](TJGdata& d) { d.A_SColRGB(0, 0, 255); },
       [](const TJGdata& d) {
         // Components pack as r + 256*g + 65536*b, so (0, 0, 255) gives 255*65536.
         EXPECT_EQ(d.w_SlCol, 255 * 65536);
         EXPECT_EQ(d.aSCol, 255 * 65536);
       }},
      {"components out of range become 0", [](TJGdata& d) { d.A_SColRGB(300, -1, 2); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_SlCol, 2 * 65536); }},
      {"flag bits: z5 outranks z4", [](TJGdata& d) { d.A_Attr(24); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 16); }},
      {"flag bits 1 to 8", [](TJGdata& d) { d.A_Attr(15); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 15); }},
      {"higher bits are dropped", [](TJGdata& d) { d.A_Attr(32 + 64 + 8); },
       [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 8); }},
  };
  // Every row starts from its own S_Init, so no cached value or flag carries over from one row to
  // the next.
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    d.S_Init();
    row.calls(d);
    row.check(d);
    EXPECT_EQ(d.t_MemN, 0);  // setters never write
  }
}

TEST(EntityAccumulation, SettersMoveTheSentRecordButNoFlag) {
  TJGdata d;
  d.S_Init();
  d.A_LGrp(1);
  d.A_Lay(1);
  d.A_Col(5, 0);
  d.A_Ltp(2, 0);
  d.A_Wid(3);
  d.A_Mjs(2, 1, 1, 1, 1, 0);
  d.A_Mbs(1);
  d.A_Font(u"F");
  d.A_PCol(2, 0);
  d.A_SCol(7);
  d.A_SColRGB(1, 2, 3);
  d.A_Attr(1);
  // S_Init leaves each of these flags set and none of the A_ setters clears one. The next S_
  // command of each kind therefore still writes its first line.
  for (bool flag : {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs,
                    d.w_FlgMbs, d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol}) {
    EXPECT_TRUE(flag);
  }
  // Once a command has cleared its flag, a setter's value counts as sent.
  d.S_Col(1, 0);
  d.A_Col(5, 0);
  d.S_Col(5, 0);
  d.S_Col(1, 0);
  EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"lc1", u"lc1"}));
}

struct FigureCase {
  std::string name;
  std::function<void(TJGdata&)> call;
  // The kind is 0 when the row expects the figure to be dropped.
  int kind;  // kind appended, 0 for nothing
};

TEST(EntityAccumulation, FiguresAreAppendedOnlyWhenValid) {
  // The rows fix the validity rules. A line needs a difference of at least 1e-10 on either axis.
  // Circle and arc radii must exceed 1e-10. Text needs a non-blank string and a direction. A
  // four-point solid with exactly one coincident pair becomes a triangle, while a solid with two
  // coincident pairs is dropped. sc accepts codes 5 and -1 but rejects 1, and se accepts 100 but
  // rejects 5 and -1.
  const std::vector<FigureCase> table = {
      {"line of no length", [](TJGdata& d) { d.A_Line(0, 0, 0, 0); }, 0},
      {"line shorter than 1e-10 on both axes", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, 5e-11); }, 0},
      {"line exactly 1e-10 long", [](TJGdata& d) { d.A_Line(0, 0, 1e-10, 0); }, kEntLine},
      {"line short on one axis only", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, 1); }, kEntLine},
      {"point", [](TJGdata& d) { d.A_Ten(0, 0); }, kEntPnt},
      {"marked point with every value out of range", [](TJGdata& d) { d.A_Mark(0, 0, 0, 0, 99); },
       kEntMark},
      {"circle of radius 1e-10", [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }, 0},
      {"circle of negative radius", [](TJGdata& d) { d.A_Circle(0, 0, -5); }, 0},
      {"circle of radius 2e-10", [](TJGdata& d) { d.A_Circle(0, 0, 2e-10); }, kEntCircle},
      {"arc of radius 1e-10", [](TJGdata& d) { d.A_Arc(0, 0, 1e-10, 0, 90, 1, 0); }, 0},
      {"arc without flatness is kept", [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 0, 0); }, kEntArc},
      {"blank text", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u" \u3000\t"); }, 0},
      {"text without direction", [](TJGdata& d) { d.A_Text(0, 0, 0, 1e-10, -1e-10, u"a"); }, 0},
      {"text", [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 1, u"a"); }, kEntText},
      {"dimension of no length", [](TJGdata& d) { d.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"a"); }, 0},
      {"dimension text without direction",
       [](TJGdata& d) { d.A_Dim(0, 0, 1, 1, 0, 0, 0, 0, u"a"); }, 0},
      {"dimension", [](TJGdata& d) { d.A_Dim(0, 0, 1, 1, 0, 0, 0, 1, u""); }, kEntDim},
      {"two-point solid of one point", [](TJGdata& d) { d.A_Solid2(2, 2, 2, 2); }, 0},
      {"two-point solid", [](TJGdata& d) { d.A_Solid2(2, 2, 3, 2); }, kEntSld2},
      {"triangle with P2 on P1", [](TJGdata& d) { d.A_Solid3(0, 0, 0, 0, 1, 1); }, 0},
      {"triangle with P3 on P2", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 1, 1); }, 0},
      {"triangle with P3 on P1", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 0, 0); }, 0},
      {"triangle", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 0, 1); }, kEntSld3},
      {"quadrilateral with P3 on P1", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, 0},
      {"quadrilateral with P4 on P2", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, 0},
      {"quadrilateral with P1, P2, P3 on one point",
       [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 0, 0, 0, 1); }, 0},
      {"quadrilateral with P2 on P1", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 1, 0, 1, 1); },
       kEntSld3},
      {"quadrilateral with P4 on P1", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       kEntSld3},
      {"quadrilateral with P3 on P2", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 0, 1, 1); },
       kEntSld3},
      {"quadrilateral with P4 on P3", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       kEntSld3},
      {"quadrilateral", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, kEntSld4},
      {"sc with code 5", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 5); }, kEntSldC},
      {"sc with code -1", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, -1); }, kEntSldC},
      {"sc with code 1", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 1); }, 0},
      {"sc without flatness", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1e-10, 0, 0, 360, 0); }, 0},
      {"sc without radius", [](TJGdata& d) { d.A_SolidC(0, 0, 1e-10, 1, 0, 0, 360, 0); }, 0},
      {"se with code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 5); }, 0},
      {"se with code -1", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, -1); }, 0},
      {"se with code 100", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 100); }, kEntSldE},
      {"so with the inner radius equal to the outer",
       [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 2); }, 0},
      {"so without inner radius", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1e-10); }, 0},
      {"so without flatness", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 0, 0, 0, 360, 1); }, 0},
      {"so", [](TJGdata& d) { d.A_SolidO(0, 0, 2, -1, 0, 0, 360, 1); }, kEntSldO},
      {"sg with the inner radius beyond the outer",
       [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 3); }, 0},
      {"sg", [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1); }, kEntSldG},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    // No S_Init is called here: validity depends only on the figure's own values.
    row.call(d);
    // A dropped figure must leave EntN and every per-kind count at 0, so it cannot have been filed
    // silently under another kind.
    if (row.kind == 0) {
      EXPECT_EQ(d.EntN, 0);
      // KindCount returns 0 for any kind value it does not list, so this loop over the whole range
      // of kind values stays in bounds.
      for (int k = kEntLine; k <= kEntSldG; ++k) EXPECT_EQ(KindCount(d, k), 0) << "kind " << k;
      continue;
    }
    // ASSERT stops the row before EntNo[0] is read if nothing was appended. A valid figure adds
    // one index entry naming element 0 of its kind.
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, row.kind);
    EXPECT_EQ(d.EntNo[0].no, 0);
    EXPECT_EQ(KindCount(d, row.kind), 1);
  }
}

TEST(EntityAccumulation, FiguresTakeTheCurrentAttributes) {
  TJGdata d;
  d.w_IPNo = 9;  // the reader's pending indicated point goes with the next figure
  d.A_LGrp(1);
  d.A_Lay(2);
  d.A_Col(3, 0);
  d.A_Ltp(4, 0);
  d.A_Wid(5);
  d.A_Attr(6);
  d.A_PCol(7, 0);
  d.A_SCol(255);
  // The line takes all seven current attributes, and CrvNo starts at 0.
  d.A_Line(1, 2, 3, 4);
  const TJwwEntAttr expected{
      .IPNo = 9, .LGrp = 1, .Lay = 2, .Col = 3, .Ltp = 4, .Wid = 5, .Attr = 6};
  const TJwwEntLine& l = d.EntLine[0];
  EXPECT_EQ(l.att, expected);
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ((std::vector<double>{l.x1, l.y1, l.x2, l.y2}), (std::vector<double>{1, 2, 3, 4}));

  // A_Ten and A_Mark both use the point colour 7 in place of the line colour 3.
  d.A_Ten(5, 6);
  d.A_Mark(1, 2, 0, 45, 12);
  d.A_Mark(1, 2, 1e-10, 0, -7);
  // Scales 0 and 1e-10 are stored as 1, while -2 is kept. Code 12 is stored as -3, while -7 and 11
  // are kept.
  d.A_Mark(1, 2, -2, 0, 11);
  TJwwEntAttr point = expected;
  point.Col = 7;  // points take the point colour
  EXPECT_EQ(d.EntPnt[0].att, point);
  EXPECT_EQ(d.EntPnt[0].px, 5);
  EXPECT_EQ(d.EntPnt[0].py, 6);
  EXPECT_EQ(d.EntMark[0].att, point);
  EXPECT_EQ((std::vector<double>{d.EntMark[0].bai, d.EntMark[1].bai, d.EntMark[2].bai}),
            (std::vector<double>{1, 1, -2}));
  EXPECT_EQ((std::vector<int>{d.EntMark[0].cod, d.EntMark[1].cod, d.EntMark[2].cod}),
            (std::vector<int>{-3, -7, 11}));
  EXPECT_EQ(d.EntMark[0].ang, 45);

  // A flatness of 0 is stored as 1, and -0.5 is kept as given.
  d.A_Arc(1, 2, 3, 10, 20, 0, 30);
  d.A_Arc(1, 2, 3, 10, 20, -0.5, 30);
  EXPECT_EQ(d.EntArc[0].he, 1);
  EXPECT_EQ(d.EntArc[1].he, -0.5);
  EXPECT_EQ(d.EntArc[0].att, expected);
  EXPECT_EQ((std::vector<double>{d.EntArc[0].cx, d.EntArc[0].cy, d.EntArc[0].cr, d.EntArc[0].sa,
                                 d.EntArc[0].ea, d.EntArc[0].ka}),
            (std::vector<double>{1, 2, 3, 10, 20, 30}));

  d.A_Solid2(0, 0, 1, 1);
  // A_SolidO takes its arguments in the field order cx, cy, cr, he, ka, sa, da, ri, as the
  // expectation below lists them.
  d.A_SolidO(1, 2, 5, 0.5, 15, 30, 90, 2);
  EXPECT_EQ(d.EntSld2[0].Color, 255);
  EXPECT_EQ(d.EntSld2[0].att, expected);  // colour 3: setting the RGB value kept it
  const TJwwEntSldD& so = d.EntSldO[0];
  EXPECT_EQ((std::vector<double>{so.cx, so.cy, so.cr, so.he, so.ka, so.sa, so.da, so.ri}),
            (std::vector<double>{1, 2, 5, 0.5, 15, 30, 90, 2}));
  EXPECT_EQ(so.Color, 255);
  // Nine entries in all: a line, a point, three marked points, two arcs, a two-point solid and an
  // so solid.
  EXPECT_EQ(d.EntN, 9);
}

TEST(EntityAccumulation, TextsFollowTheTextSettings) {
  TJGdata d;
  // Entry 3 of the text type table supplies mw 4, mh 5, md 0.5 and colour 6 to every text written
  // with type 3.
  d.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 6};
  d.A_Col(9, 0);
  d.A_Mbs(2);
  d.A_Font(u"ＭＳ 明朝");
  d.A_Mjs(3, 1, 1, 1, 1, 0);
  // The first argument is stored as no. 10 and -1 become 0, while 9 and 4 are kept.
  d.A_Text(10, 1, 2, 3, 4, u" A");
  d.A_Text(-1, 1, 2, 3, 4, u"b");
  d.A_Text(9, 1, 2, 3, 4, u"c");
  // After switching to free type 0, texts take their sizes and colour 8 from this call instead of
  // from the table.
  d.A_Mjs(0, 2.5, 3.5, 0.25, 8, 0);
  d.A_Text(4, 1, 2, 3, 4, u"d");
  const TJwwEntText& t = d.EntText[0];
  EXPECT_EQ(t.st, u" A");  // kept with its blank
  EXPECT_EQ((std::vector<int>{t.no, d.EntText[1].no, d.EntText[2].no, d.EntText[3].no}),
            (std::vector<int>{0, 0, 9, 4}));
  EXPECT_EQ(t.cc, 2);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.fo, u"ＭＳ 明朝");
  EXPECT_EQ((std::vector<double>{t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2}),
            (std::vector<double>{4, 5, 0.5, 1, 2, 3, 4}));
  EXPECT_EQ(t.att.Col, 6);  // the text type's colour, not the line colour
  const TJwwEntText& free = d.EntText[3];
  EXPECT_EQ(free.cn, 0);
  EXPECT_EQ((std::vector<double>{free.mw, free.mh, free.md}),
            (std::vector<double>{2.5, 3.5, 0.25}));
  EXPECT_EQ(free.att.Col, 8);
}

TEST(EntityAccumulation, Dimensions) {
  TJGdata d;
  d.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 6};
  d.A_LGrp(1);
  d.A_Col(9, 0);
  d.A_Attr(2);
  d.A_Mjs(3, 0, 0, 0, 0, 0);
  d.A_Font(u"F");
  // An empty text becomes the length of the dimension line: (0,0) to (3,4) gives 5.
  d.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"");
  // A text of blanks is replaced as well, here by √2 written to ten decimals. Text with any
  // visible character, as in the next call, is kept with its blank.
  d.A_Dim(0, 0, 1, 1, 1, 2, 1, 0, u" \u3000");
  d.A_Dim(0, 0, 1, 1, 1, 2, 1, 0, u" x");
  const TJwwEntDim& dim = d.EntDim[0];
  EXPECT_EQ(dim.txt.st, u"5");
  EXPECT_EQ(d.EntDim[1].txt.st, u"1.4142135624");  // √2 to 1e-10
  EXPECT_EQ(d.EntDim[2].txt.st, u" x");
  // Ltp is 1 even though A_Ltp is never called, because that is the value a fresh TJGdata holds.
  const TJwwEntAttr stamped{
      .IPNo = 0, .LGrp = 1, .Lay = 0, .Col = 9, .Ltp = 1, .Wid = 0, .Attr = 2};
  EXPECT_EQ(dim.att, stamped);
  EXPECT_EQ(dim.lin.att, stamped);
  TJwwEntAttr text = stamped;
  text.Col = 6;
  EXPECT_EQ(dim.txt.att, text);
  EXPECT_EQ(dim.lin.CrvNo, 0);
  EXPECT_EQ((std::vector<double>{dim.lin.x1, dim.lin.y1, dim.lin.x2, dim.lin.y2}),
            (std::vector<double>{0, 0, 3, 4}));
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.cn, 3);
  EXPECT_EQ(dim.txt.fo, u"F");
  EXPECT_EQ((std::vector<double>{dim.txt.mw, dim.txt.x1, dim.txt.y1, dim.txt.x2, dim.txt.y2}),
            (std::vector<double>{4, 1, 2, 1, 0}));
  EXPECT_EQ(d.EntLineN, 0);  // the dimension line is not a line of its own
}

struct ExplicitCase {
  std::string name;
  int kind;
  std::function<void(TJGdata&, const TJwwEntAttr&)> call;
};

// Each row sets a point colour, a solid RGB value and a free text colour 6 that all differ from
// at, so a match on all seven fields proves the explicit values replaced them.
TEST(EntityAccumulation, ExplicitAttributesReplaceAllSeven) {
  const TJwwEntAttr at{.IPNo = 3, .LGrp = 4, .Lay = 5, .Col = 7, .Ltp = 8, .Wid = 9, .Attr = 16};
  const std::vector<ExplicitCase> table = {
      {"line", kEntLine, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Line(a, 0, 0, 1, 0); }},
      {"point, over the point colour", kEntPnt,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Ten(a, 0, 0); }},
      {"marked point", kEntMark,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Mark(a, 0, 0, 1, 0, 1); }},
      {"circle", kEntCircle, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Circle(a, 0, 0, 1); }},
      {"arc", kEntArc, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Arc(a, 0, 0, 1, 0, 90, 1, 0); }},
      {"text, over the text type's colour", kEntText,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Text(a, 0, 0, 0, 1, 0, u"t"); }},
      {"dimension record", kEntDim,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Dim(a, 0, 0, 1, 0, 0, 0, 1, 0, u""); }},
      {"two-point solid", kEntSld2,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid2(a, 0, 0, 1, 0); }},
      {"three-point solid", kEntSld3,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid3(a, 0, 0, 1, 0, 0, 1); }},
      {"four-point solid", kEntSld4,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 1, 1, 0, 1); }},
      {"four-point solid reduced to a triangle", kEntSld3,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 1, 1, 1, 1); }},
      {"sc", kEntSldC,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidC(a, 0, 0, 1, 1, 0, 0, 360, 0); }},
      {"se", kEntSldE,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidD(a, 0, 0, 1, 1, 0, 0, 360, 0); }},
      {"so", kEntSldO,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidO(a, 0, 0, 2, 1, 0, 0, 360, 1); }},
      {"sg", kEntSldG,
       [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidG(a, 0, 0, 2, 1, 0, 0, 360, 1); }},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    d.A_PCol(2, 0);
    d.A_SCol(255);
    d.A_Mjs(0, 1, 1, 0, 6, 0);
    row.call(d, at);
    ASSERT_EQ(d.EntN, 1);
    ASSERT_EQ(KindCount(d, row.kind), 1);
    EXPECT_EQ(d.EntNo[0].yn, row.kind);
    // LastAtt reads the element just appended; the ASSERT above guarantees it exists.
    EXPECT_EQ(LastAtt(d, row.kind), at);
  }
}

TEST(EntityAccumulation, ExplicitAttributesDetails) {
  const TJwwEntAttr at{.IPNo = 0, .LGrp = 4, .Lay = 5, .Col = 7, .Ltp = 8, .Wid = 9, .Attr = 1};
  TJGdata d;
  d.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 6};
  d.A_SCol(255);
  d.A_Mjs(3, 0, 0, 0, 0, 0);

  // A dimension's text keeps the colour of its numbered text type.
  d.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"");
  const TJwwEntDim& dim = d.EntDim[0];
  EXPECT_EQ(dim.att, at);
  EXPECT_EQ(dim.lin.att, at);
  TJwwEntAttr text = at;
  text.Col = 6;
  EXPECT_EQ(dim.txt.att, text);
  // A plain text takes the explicit colour.
  d.A_Text(at, 0, 0, 0, 1, 0, u"t");
  EXPECT_EQ(d.EntText[0].att, at);
  // The solid's RGB value is not an attribute.
  d.A_Solid2(at, 0, 0, 1, 1);
  EXPECT_EQ(d.EntSld2[0].Color, 255);

  // A dropped figure leaves the previous element of its list as it was.
  d.A_Line(0, 0, 1, 0);
  const TJwwEntAttr before = d.EntLine[0].att;
  d.A_Line(at, 2, 2, 2, 2);
  d.A_Solid4(at, 0, 0, 1, 0, 0, 0, 1, 1);
  EXPECT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].att, before);
  EXPECT_EQ(d.EntN, 4);
}

TEST(EntityAccumulation, ListsGrowInBlocksAndExplicitAttributesSurviveTheGrowth) {
  TJGdata d;
  // The lengths of EntLine and EntNo, not the counts, show the growth in blocks. 1000 figures fill
  // both vectors exactly, and the 1001st grows them to 2000.
  for (int i = 0; i < 1000; ++i) {
    d.A_LGrp(i % 16);
    d.A_Line(i, 0, i, 1);
  }
  EXPECT_EQ(d.EntLine.size(), 1000u);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  // The explicit attributes are an element of the list that now moves.
  d.A_Line(d.EntLine[7].att, 0, 0, 5, 5);
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntLine[1000].att.LGrp, 7);
  EXPECT_EQ(d.EntNo[1000].yn, kEntLine);
  EXPECT_EQ(d.EntNo[1000].no, 1000);
}

}  // namespace
}  // namespace k524
