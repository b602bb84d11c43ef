// Attribute commands: sequences of calls after S_Init and the exact lines they
// buffer, plus the list-position and display-colour mappings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buffer_lines.h"
#include "exchange/jgdata.h"

namespace k524 {
namespace {

using test::BufferLines;
using test::RunSequences;
using test::Sequence;

TEST(AttributeCommands, LayerGroupAndLayer) {
  // clang-format off
  RunSequences({
      {"first line forced, repeats cached, new group forces the layer",
       [](TJGdata& d) {
         // Trace: lg2 and ly3 are forced. The repeated ly3 and lg2 are cached. lg5 differs and
         // makes the same ly3 write again.
         d.S_LGrp(2); d.S_Lay(3); d.S_Lay(3); d.S_LGrp(2); d.S_Lay(3); d.S_LGrp(5); d.S_Lay(3);
       },
       {u"lg2", u"ly3", u"lg5", u"ly3"}},
      {"the default values are still written first",
       [](TJGdata& d) { d.S_LGrp(0); d.S_Lay(0); d.S_LGrp(0); d.S_Lay(0); },
       {u"lg0", u"ly0"}},
      {"a layer line does not force the group",
       [](TJGdata& d) { d.S_LGrp(1); d.S_Lay(2); d.S_LGrp(1); d.S_Lay(2); },
       {u"lg1", u"ly2"}},
      {"a group line forces the same layer again",
       [](TJGdata& d) { d.S_Lay(3); d.S_LGrp(0); d.S_Lay(3); },
       {u"ly3", u"lg0", u"ly3"}},
      {"upper-case hexadecimal without leading zeros",
       [](TJGdata& d) { d.S_LGrp(10); d.S_Lay(15); d.S_LGrp(9); d.S_Lay(171); d.S_LGrp(4096); },
       {u"lgA", u"lyF", u"lg9", u"lyAB", u"lg1000"}},
      {"negatives as 32-bit two's complement",
       [](TJGdata& d) { d.S_LGrp(-1); d.S_Lay(-16); d.S_LGrp(-2147483647 - 1); },
       {u"lgFFFFFFFF", u"lyFFFFFFF0", u"lg80000000"}},
  });
  // clang-format on
}

TEST(AttributeCommands, ColourAndLineType) {
  // clang-format off
  RunSequences({
      {"colour 1 forced after S_Init, then cached",
       [](TJGdata& d) { d.S_Col(1, 0); d.S_Col(1, 0); },
       {u"lc1"}},
      {"list positions map to codes",
       [](TJGdata& d) {
         // With CurCol 7 the positions map as 5→5, 10→101, 0→7, -3→7, 265→356 and 9→9. The -3 maps
         // to the cached 7 and writes nothing.
         d.CurCol = 7;
         d.S_Col(5, 1); d.S_Col(10, 1); d.S_Col(0, 1); d.S_Col(-3, 1); d.S_Col(265, 1);
             d.S_Col(9, 1);
       },
       {u"lc5", u"lc101", u"lc7", u"lc356", u"lc9"}},
      {"other modes pass codes through unchecked",
       [](TJGdata& d) { d.S_Col(10, 0); d.S_Col(0, 2); d.S_Col(101, 0); d.S_Col(-4, 0); },
       {u"lc10", u"lc0", u"lc101", u"lc-4"}},
      {"a cached colour compares the mapped code",
       [](TJGdata& d) { d.S_Col(101, 0); d.S_Col(10, 1); },
       {u"lc101"}},
      {"line types",
       [](TJGdata& d) {
         // Trace: 10→11, 19→31, 18→19, 9→9, 50→62, 0→3 (CurLtp), then code 3 in mode 0, which is
         // cached, then 14→15 and 15→16.
         d.CurLtp = 3;
         d.S_Ltp(10, 1); d.S_Ltp(19, 1); d.S_Ltp(18, 1); d.S_Ltp(9, 1); d.S_Ltp(50, 1);
             d.S_Ltp(0, 1); d.S_Ltp(3, 0); d.S_Ltp(14, 1); d.S_Ltp(15, 1);
       },
       {u"lt11", u"lt31", u"lt19", u"lt9", u"lt62", u"lt3", u"lt15", u"lt16"}},
      {"line type 1 forced after S_Init, then cached",
       [](TJGdata& d) { d.S_Ltp(1, 0); d.S_Ltp(1, 1); },
       {u"lt1"}},
  });
  // clang-format on
}

TEST(AttributeCommands, Width) {
  // clang-format off
  RunSequences({
      {"nothing without a width line in the input, and no state change",
       [](TJGdata& d) {
         // While WidF is false, S_Wid writes nothing. The lw0 that appears after WidF is set shows
         // the earlier calls left nothing cached.
         d.S_Wid(5); d.S_Wid(-1); d.S_Wid(0);
         d.WidF = true;
         d.S_Wid(0);
       },
       {u"lw0"}},
      {"current width, range and cache",
       [](TJGdata& d) {
         d.WidF = true;
         d.CurWid = 7;
         // Trace: -1 gives CurWid 7. 7 is cached. 30000 is written. 30001 and -5 both become 0, so
         // only one line is written. -1 gives 7 again and -2 gives 0.
         d.S_Wid(-1); d.S_Wid(7); d.S_Wid(30000); d.S_Wid(30001); d.S_Wid(-5); d.S_Wid(-1);
             d.S_Wid(-2);
       },
       {u"lw7", u"lw30000", u"lw0", u"lw7", u"lw0"}},
      {"an out-of-range current width becomes 0",
       [](TJGdata& d) {
         d.WidF = true;
         d.CurWid = 40000;
         d.S_Wid(-1);
       },
       {u"lw0"}},
  });
  // clang-format on
}

TEST(AttributeCommands, TextTypeAndCode) {
  // clang-format off
  RunSequences({
      {"numbered types ignore sizes",
       [](TJGdata& d) { d.S_Mjs(3, 1, 1, 1, 1, 0); d.S_Mjs(3, 5, 5, 5, 5, 0); d.S_Mjs(10, 0, 0, 0, 0, 0); },
       {u"cn3", u"cn10"}},
      {"free type writes on any change of size or colour",
       [](TJGdata& d) {
         // The free type compares all four sizes and the colour. Any single change writes the
         // whole "cn0 w h d c" line, and exact repeats are cached.
         d.S_Mjs(0, 2.5, 2.5, 0, 2, 0); d.S_Mjs(0, 2.5, 2.5, 0, 2, 0); d.S_Mjs(0, 2.5, 2.5, 0, 3, 0);
             d.S_Mjs(0, 2.25, 2.5, 0, 3, 0); d.S_Mjs(0, 2.25, 4, 0, 3, 0);
             d.S_Mjs(0, 2.25, 4, 0.5, 3, 0); d.S_Mjs(0, 2.25, 4, 0.5, 3, 0);
       },
       {u"cn0 2.5 2.5 0 2", u"cn0 2.5 2.5 0 3", u"cn0 2.25 2.5 0 3", u"cn0 2.25 4 0 3",
        u"cn0 2.25 4 0.5 3"}},
      {"type 1 forced after S_Init; free type after a numbered one",
       [](TJGdata& d) {
         d.S_Mjs(1, 0, 0, 0, 0, 0); d.S_Mjs(1, 9, 9, 9, 9, 0);
         d.S_Mjs(0, 2, 2, 0, 1, 0); d.S_Mjs(0, 2, 2, 0, 1, 0);
       },
       {u"cn1", u"cn0 2 2 0 1"}},
      {"free colour mapped from a list position",
       [](TJGdata& d) { d.S_Mjs(0, 1, 1, 0, 10, 1); },
       {u"cn0 1 1 0 101"}},
      {"out-of-range type falls back to the current numbered type",
       [](TJGdata& d) {
         d.CurMjs = 4;
         // 11 falls back to CurMjs 4 and writes cn4. -1 falls back to the same 4 and is cached. 5
         // is in range.
         d.S_Mjs(11, 9, 9, 9, 9, 0); d.S_Mjs(-1, 1, 1, 1, 1, 0); d.S_Mjs(5, 0, 0, 0, 0, 0);
       },
       {u"cn4", u"cn5"}},
      {"out-of-range type falls back to the current free size",
       [](TJGdata& d) {
         d.CurMjs = 0;
         d.CurMjsW = 1.5; d.CurMjsH = 2.25; d.CurMjsD = 0.5; d.CurMjsC = 6;
         // -1 falls back to the free type with the CurMjs sizes. The explicit call with the same
         // values is then cached.
         d.S_Mjs(-1, 9, 9, 9, 9, 1); d.S_Mjs(0, 1.5, 2.25, 0.5, 6, 0);
       },
       {u"cn0 1.5 2.25 0.5 6"}},
      {"text code range and cache",
       [](TJGdata& d) { d.S_Mbs(9); d.S_Mbs(0); d.S_Mbs(-1); d.S_Mbs(8); d.S_Mbs(3); d.S_Mbs(3); },
       {u"cc0", u"cc8", u"cc3"}},
  });
  // clang-format on
}

TEST(AttributeCommands, Font) {
  // clang-format off
  RunSequences({
      {"empty and <> take the current font; case matters",
       [](TJGdata& d) {
         d.CurFont = u"<ＭＳ 明朝>";
         // "<>" and "" both give CurFont, and the second is cached. The identical string is cached
         // too. "arial" differs from "Arial" only by case and is still written.
         d.S_Font(u"<>"); d.S_Font(u""); d.S_Font(u"<ＭＳ 明朝>"); d.S_Font(u"Arial");
             d.S_Font(u"arial"); d.S_Font(u"arial");
       },
       {u"cn\"$<ＭＳ 明朝>", u"cn\"$Arial", u"cn\"$arial"}},
      {"the S_Init font is still written first",
       [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); d.S_Font(u"<ＭＳ ゴシック>"); },
       {u"cn\"$<ＭＳ ゴシック>"}},
      {"no current font: the bare prefix",
       [](TJGdata& d) { d.S_Font(u""); },
       {u"cn\"$"}},
  });
  // clang-format on
}

TEST(AttributeCommands, PointColour) {
  // clang-format off
  RunSequences({
      {"mapped, cached, independent of the line colour",
       [](TJGdata& d) {
         d.CurCol = 2;
         // The point colour is cached apart from lc3. (3,1) maps to the cached 3, 10 maps to 101,
         // 0 maps to CurCol 2, and the final (2,0) is cached.
         d.S_Col(3, 0); d.S_PCol(3, 0); d.S_PCol(3, 1); d.S_PCol(10, 1); d.S_PCol(0, 1);
             d.S_PCol(2, 0);
       },
       {u"lc3", u"pn3", u"pn101", u"pn2"}},
  });
  // clang-format on
}

TEST(AttributeCommands, RgbColour) {
  // clang-format off
  RunSequences({
      {"after another colour it is always written, then cached",
       [](TJGdata& d) { d.S_Col(5, 0); d.S_SCol(255); d.S_SCol(255); },
       {u"lc5", u"lc10 255"}},
      {"colour 10 then the remembered value writes nothing more",
       [](TJGdata& d) { d.S_Col(10, 0); d.S_SCol(0); },
       {u"lc10"}},
      {"a different value after colour 10 is written",
       [](TJGdata& d) { d.S_Col(10, 0); d.S_SCol(1); },
       {u"lc10", u"lc10 1"}},
      {"the RGB line leaves the host on colour 10",
       [](TJGdata& d) { d.S_SCol(65280); d.S_Col(10, 0); d.S_Col(5, 0); d.S_SCol(65280); },
       {u"lc10 65280", u"lc5", u"lc10 65280"}},
      {"forced right after S_Init",
       [](TJGdata& d) { d.S_SCol(0); },
       {u"lc10 0"}},
      {"out of range becomes 0",
       [](TJGdata& d) { d.S_SCol(-1); d.S_Col(1, 0); d.S_SCol(16777216); d.S_Col(1, 0); d.S_SCol(16777215); },
       {u"lc10 0", u"lc1", u"lc10 0", u"lc1", u"lc10 16777215"}},
      {"components",
       [](TJGdata& d) {
         // Packing r + 256*g + 65536*b: (1,2,3) gives 197121. (300,-1,0) gives 0 because each
         // component outside 0 to 255 becomes 0. The following (0,0,0) is then cached, and
         // (0,256,7) gives 7*65536.
         d.S_SColRGB(255, 0, 0); d.S_SColRGB(0, 0, 255); d.S_SColRGB(1, 2, 3); d.S_SColRGB(300, -1, 0);
             d.S_SColRGB(0, 0, 0); d.S_SColRGB(0, 256, 7);
       },
       {u"lc10 255", u"lc10 16711680", u"lc10 197121", u"lc10 0", u"lc10 458752"}},
  });
  // clang-format on
}

// Each set bit writes its own line from z1 up, with no cache. For 24, z5 replaces z4. 0 and 32
// write nothing.
TEST(AttributeCommands, FigureAttributesAreNotCached) {
  // clang-format off
  RunSequences({
      {"bits", [](TJGdata& d) { d.S_Attr(24); d.S_Attr(15); d.S_Attr(0); d.S_Attr(32); },
       {u"z5", u"z1", u"z2", u"z3", u"z4"}},
      {"all bits and repeats", [](TJGdata& d) { d.S_Attr(31); d.S_Attr(1); d.S_Attr(1); },
       {u"z1", u"z2", u"z3", u"z5", u"z1", u"z1"}},
      {"higher bits ignored", [](TJGdata& d) { d.S_Attr(64 + 4); }, {u"z3"}},
      {"Boolean overload", [](TJGdata& d) { d.S_Attr(false, true, false, true, true); },
       {u"z2", u"z5"}},
      {"integer overload", [](TJGdata& d) { d.S_Attr(0, 2, 0, -1, 0); }, {u"z2", u"z4"}},
  });
  // clang-format on
}

TEST(AttributeMappings, ListPositionsToCodes) {
  TJGdata d;
  d.CurCol = 4;
  d.CurLtp = 2;
  const std::vector<std::pair<int, int>> colours = {
      {-3, 4}, {0, 4}, {1, 1}, {8, 8}, {9, 9}, {10, 101}, {25, 116}, {26, 117}, {265, 356}};
  // Colour positions 0 and below give CurCol. Positions 1 to 9 give themselves, and from 10 up
  // each position maps to position + 91.
  for (auto [pos, code] : colours) EXPECT_EQ(d.GetColorItems(pos), code) << "colour " << pos;
  const std::vector<std::pair<int, int>> ltypes = {{-1, 2},  {0, 2},   {1, 1},   {9, 9},
                                                   {10, 11}, {14, 15}, {15, 16}, {18, 19},
                                                   {19, 31}, {34, 46}, {35, 47}, {50, 62}};
  // Line types 1 to 9 map to themselves, 10 to 18 add 1, and from 19 up each position adds 12.
  // Positions 0 and below give CurLtp.
  for (auto [pos, code] : ltypes) EXPECT_EQ(d.GetLtypeItems(pos), code) << "line type " << pos;
}

TEST(AttributeMappings, DisplayColours) {
  struct Row {
    int code, r, g, b;
  };
  const std::vector<Row> table = {
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128}, {0, 0, 0, 0},       {10, 0, 0, 0},       {100, 0, 0, 0},
      {117, 0, 0, 0},       {356, 0, 0, 0},     {-1, 0, 0, 0}};
  // Each expected value packs r + 256*g + 65536*b. Codes with no display colour, whether in or out
  // of the listed range, give 0.
  for (const auto& row : table) {
    EXPECT_EQ(TJGdata::GetColorDisp(row.code), row.r + 256 * row.g + 65536 * row.b)
        << "code " << row.code;
  }
}

}  // namespace
}  // namespace k524
