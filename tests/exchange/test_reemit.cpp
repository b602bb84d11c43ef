// Entity re-emission: the exact lines each S_Ent operation writes, with own
// and overridden attributes, polyline groups, the Escape stop, bad indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "buffer_lines.h"
#include "exchange/jgdata.h"
#include "platform/platform.h"
#include "reemit_drawing.h"
#include "util/convert.h"

namespace k524 {
namespace {

using test::BufferLines;
using test::Drawing;

// Layer group 2, layer 3, colour 5, line type 2, width 3.
constexpr TJwwEntAttr kA{.IPNo = 0, .LGrp = 2, .Lay = 3, .Col = 5, .Ltp = 2, .Wid = 3, .Attr = 0};
// The five attribute lines kA yields when nothing is overridden, in the order lg, ly, lc, lt, lw.
// Layer group and layer are written as one hex digit, so 15 comes out as "lyF" and 10 as "lgA" in
// the cases below.
const std::vector<Text> kAttrLines = {u"lg2", u"ly3", u"lc5", u"lt2", u"lw3"};

// Returns a copy of `a` with only the colour and the flag word replaced. The flag word defaults to
// 0, so With(kA, 7) differs from kA in colour alone.
TJwwEntAttr With(TJwwEntAttr a, int col, int attr = 0) {
  a.Col = col;
  a.Attr = attr;
  return a;
}

// Appends `b` after `a`. `a` is taken by value, so the caller's vector, such as kAttrLines, is
// left as it was.
std::vector<Text> Join(std::vector<Text> a, const std::vector<Text>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One table row: a label for the failure trace, a builder that fills the drawing, the S_Ent calls
// to make, the buffer lines expected afterwards, and the WidF setting.
struct Case {
  std::string name;
  std::function<void(Drawing&)> drawing;
  std::function<void(TJGdata&)> calls;
  std::vector<Text> lines;
  // Copied into TJGdata::WidF. The "no width line" row sets it false and expects no lw line even
  // with a width override of 9.
  bool widF = true;
};

// Each row gets its own fresh TJGdata, set up in this order: S_Init, WidF, then the drawing, then
// the calls. Attributes already sent in one row therefore cannot suppress attribute lines in the
// next, as the repeated-line row shows they would within a row.
void RunCases(const std::vector<Case>& table) {
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    d.S_Init();
    d.WidF = row.widF;
    Drawing w(d);
    row.drawing(w);
    row.calls(d);
    // BufferLines collects everything the calls wrote, so the comparison also catches any extra or
    // missing attribute line.
    EXPECT_EQ(BufferLines(d), row.lines);
  }
}

// S_EntLine takes the list index, then overrides for layer group, layer, colour, line type and
// width, and -1 keeps the entity's own value. The flag word 5 yields z1 and z3; with 1 giving z1,
// 2 giving z2 and 16 giving z5 elsewhere here, each set bit gives one z line.
TEST(EntityReemission, LinesCirclesArcs) {
  // Colour 5 and flag word 5 on a horizontal segment from (0, 0) to (10, 0), written as "0 0 10
  // 0".
  const TJwwEntLine line{.att = With(kA, 5, 5), .CrvNo = 0, .x1 = 0, .y1 = 0, .x2 = 10, .y2 = 0};
  RunCases({
      {"own attributes, then the flags, then the line", [&](Drawing& w) { w.Add(line); },
       [](TJGdata& d) { d.S_EntLine(0, -1, -1, -1, -1, -1); },
       Join(kAttrLines, {u"z1", u"z3", u"0 0 10 0"})},
      {"every attribute overridden; colour 0 is an override",
       [&](Drawing& w) { w.Add(line); },
       [](TJGdata& d) { d.S_EntLine(0, 0, 15, 0, 3, 7); },
       {u"lg0", u"lyF", u"lc0", u"lt3", u"lw7", u"z1", u"z3", u"0 0 10 0"}},
      {"layer group and layer outside 0-15 keep the entity's", [&](Drawing& w) { w.Add(line); },
       [](TJGdata& d) { d.S_EntLine(0, 16, -5, -1, -1, -1); },
       Join(kAttrLines, {u"z1", u"z3", u"0 0 10 0"})},
      {"no width line while the host sent none",
       [&](Drawing& w) { w.Add(line); },
       [](TJGdata& d) { d.S_EntLine(0, -1, -1, -1, -1, 9); },
       {u"lg2", u"ly3", u"lc5", u"lt2", u"z1", u"z3", u"0 0 10 0"},
       false},
      {"a second line on the same attributes writes only its flags and itself",
       [&](Drawing& w) { w.Add(line).Add(line); },
       [](TJGdata& d) {
         // The second line repeats the first's attributes, so it writes no lg/ly/lc/lt/lw lines,
         // but it writes its z flags again.
         d.S_EntLine(0, -1, -1, -1, -1, -1);
         d.S_EntLine(1, -1, -1, -1, -1, -1);
       },
       Join(kAttrLines, {u"z1", u"z3", u"0 0 10 0", u"z1", u"z3", u"0 0 10 0"})},
      {"a zero-length line writes its attributes only",
       [](Drawing& w) { w.Add(TJwwEntLine{.att = kA, .x1 = 4, .y1 = 4, .x2 = 4, .y2 = 4}); },
       [](TJGdata& d) { d.S_EntLine(0, -1, -1, -1, -1, -1); }, kAttrLines},
      {"circle",
       [](Drawing& w) { w.Add(TJwwEntCircle{.att = kA, .cx = 1, .cy = 2, .cr = 3}); },
       [](TJGdata& d) { d.S_EntCircle(0, -1, -1, 7, -1, -1); },
       {u"lg2", u"ly3", u"lc7", u"lt2", u"lw3", u"ci 1 2 3"}},
      {"arc",
       [](Drawing& w) {
         // The arc's figure line lists cx, cy, cr, sa, ea, he and ka in that order. The line type
         // override 11 and width 0 are both taken, which gives lt11 and lw0.
         w.Add(TJwwEntArc{
             .att = kA, .cx = 1, .cy = 2, .cr = 3, .sa = 0, .ea = 90, .he = 0.5, .ka = 30});
       },
       [](TJGdata& d) { d.S_EntArc(0, -1, -1, -1, 11, 0); },
       {u"lg2", u"ly3", u"lc5", u"lt11", u"lw0", u"ci 1 2 3 0 90 0.5 30"}},
  });
}

// Points and marks write their colour as "pn" and write no line type. S_EntTen takes index, layer
// group, layer, colour and width, as the override row maps 4, -1, 4, 6 to lg4, ly3, pn4 and lw6.
TEST(EntityReemission, PointsAndMarks) {
  RunCases({
      {"point colour and width",
       [](Drawing& w) { w.Add(TJwwEntPnt{.att = With(kA, 7, 16), .px = 1, .py = 2}); },
       [](TJGdata& d) { d.S_EntTen(0, -1, -1, -1, -1); },
       {u"lg2", u"ly3", u"pn7", u"lw3", u"z5", u"pt 1 2"}},
      {"point colour overridden",
       [](Drawing& w) { w.Add(TJwwEntPnt{.att = With(kA, 7), .px = 1, .py = 2}); },
       [](TJGdata& d) { d.S_EntTen(0, 4, -1, 4, 6); },
       {u"lg4", u"ly3", u"pn4", u"lw6", u"pt 1 2"}},
      {"marked point",
       [](Drawing& w) {
         // The mark's figure line appends bai, ang and cod after the position, giving "pt 1 2 2 45
         // 3". The layer override 1 becomes ly1.
         w.Add(TJwwEntMark{.att = With(kA, 8), .px = 1, .py = 2, .bai = 2, .ang = 45, .cod = 3});
       },
       [](TJGdata& d) { d.S_EntMark(0, -1, 1, -1, -1); },
       {u"lg2", u"ly1", u"pn8", u"lw3", u"pt 1 2 2 45 3"}},
  });
}

// A text writes its own numbered type (cn3) only while its colour is not overridden. An override
// switches to type 0 followed by the record's mw, mh and md and the new colour. S_EntText's last
// two arguments are that colour and cc.
TEST(EntityReemission, TextsAndDimensions) {
  const TJwwEntText text{.att = With(kA, 2),
                         .no = 1,
                         .cc = 4,
                         .cn = 3,
                         .mw = 2.5,
                         .mh = 3,
                         .md = 0.5,
                         .x1 = 1,
                         .y1 = 2,
                         .x2 = 3,
                         .y2 = 0,
                         .fo = u"ＭＳ 明朝",
                         .st = u"ab c"};
  // The dimension takes layer group and layer from the record, colour, line type and width from
  // `lin`, and text colour and cc from `txt`. `txt` has cn 0, so even the default row writes the
  // free type "cn0 2 2 0 6".
  TJwwEntDim dim;
  dim.att = TJwwEntAttr{.LGrp = 1, .Lay = 4};
  dim.lin = TJwwEntLine{.att = TJwwEntAttr{.Col = 3, .Ltp = 4, .Wid = 5}, .x2 = 3, .y2 = 4};
  dim.txt = TJwwEntText{.att = TJwwEntAttr{.Col = 6},
                        .no = 2,
                        .cc = 1,
                        .cn = 0,
                        .mw = 2,
                        .mh = 2,
                        .x1 = 1,
                        .y1 = 1,
                        .x2 = 1,
                        .fo = u"F",
                        .st = u"5"};
  // The figure is "msg", then the dimension line's coordinates, then "cs" with the text's x1, y1,
  // x2, y2 and its string after the quote.
  const std::vector<Text> dimFigure = {u"msg", u"0 0 3 4", u"cs 1 1 1 0 \"5"};
  RunCases({
      {"text in its own numbered type",
       [&](Drawing& w) { w.Add(text); },
       [](TJGdata& d) { d.S_EntText(0, -1, -1, -1, -1); },
       {u"lg2", u"ly3", u"cn3", u"cc4", u"cn\"$ＭＳ 明朝", u"cv 1 2 3 0 \"ab c"}},
      {"an overridden text colour needs the free type with the text's sizes",
       [&](Drawing& w) { w.Add(text); },
       [](TJGdata& d) { d.S_EntText(0, -1, -1, 5, 6); },
       {u"lg2", u"ly3", u"cn0 2.5 3 0.5 5", u"cc6", u"cn\"$ＭＳ 明朝", u"cv 1 2 3 0 \"ab c"}},
      {"a cc override outside 0-8 is sent as 0",
       [&](Drawing& w) { w.Add(text); },
       [](TJGdata& d) { d.S_EntText(0, -1, -1, -1, 9); },
       {u"lg2", u"ly3", u"cn3", u"cc0", u"cn\"$ＭＳ 明朝", u"cv 1 2 3 0 \"ab c"}},
      {"dimension: layers of the record, pen of its line, style of its text",
       [&](Drawing& w) { w.Add(dim); },
       [](TJGdata& d) { d.S_EntDim(0, -1, -1, -1, -1, -1, -1, -1); },
       Join({u"lg1", u"ly4", u"lc3", u"lt4", u"lw5", u"cn0 2 2 0 6", u"cc1", u"cn\"$F"},
            dimFigure)},
      {"dimension with every override", [&](Drawing& w) { w.Add(dim); },
       [](TJGdata& d) { d.S_EntDim(0, 9, 8, 7, 6, 5, 4, 3); },
       Join({u"lg9", u"ly8", u"lc7", u"lt6", u"lw5", u"cn0 2 2 0 4", u"cc3", u"cn\"$F"},
            dimFigure)},
  });
}

// Only the last four lines are checked. The earlier attribute lines come from the overrides 0, 0,
// 1, 1 and are not the subject here.
TEST(EntityReemission, DimensionFlagsReadOnItsLineAreKept) {
  // The reader stamps the "z" lines before "msg" on the dimension line; the
  // record's own flags stay 0. Writing them back must not lose them.
  TJGdata d;
  d.S_Init();
  TJwwEntDim dim;
  // Flag word 1 is on the dimension's line, not on the record, and must come out as z1 just before
  // "msg".
  dim.lin = TJwwEntLine{.att = TJwwEntAttr{.Attr = 1}, .x2 = 3, .y2 = 4};
  dim.txt = TJwwEntText{.att = {}, .cn = 1, .x2 = 1, .fo = {}, .st = u"5"};
  Drawing(d).Add(dim);
  d.S_EntDim(0, 0, 0, 1, 1, -1, -1, -1);
  const std::vector<Text> lines = BufferLines(d);
  // Guards the iterator arithmetic below, which would step before begin on a buffer of fewer than
  // four lines.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<Text>(lines.end() - 4, lines.end()),
            (std::vector<Text>{u"z1", u"msg", u"0 0 3 4", u"cs 0 0 1 0 \"5"}));
}

// S_EntSolid2 takes index, layer group, layer, colour, an RGB value and width. Colour 10 is the
// only one written with a second number, "lc10 <rgb>".
TEST(EntityReemission, Solids) {
  // Colour 10 with record RGB 255. With no override, the record's value is sent.
  const TJwwEntSld2 rgb{.att = With(kA, 10), .Color = 255, .x1 = 0, .y1 = 0, .x2 = 1, .y2 = 1};
  const TJwwEntSldC sc{.att = With(kA, 4),
                       .Color = 9,
                       .cx = 0,
                       .cy = 0,
                       .cr = 5,
                       .he = 1,
                       .ka = 0,
                       .sa = 0,
                       .da = 360,
                       .fl = 100};
  const TJwwEntSldD so{.att = With(kA, 4),
                       .Color = 9,
                       .cx = 0,
                       .cy = 0,
                       .cr = 5,
                       .he = 1,
                       .ka = 0,
                       .sa = 0,
                       .da = 360,
                       .ri = 2};
  RunCases({
      {"own colour 10 sends the record's RGB value",
       [&](Drawing& w) { w.Add(rgb); },
       [](TJGdata& d) { d.S_EntSolid2(0, -1, -1, -1, -1, -1); },
       {u"lg2", u"ly3", u"lc10 255", u"lw3", u"sl 0 0 1 1"}},
      {"colour 10 override with RGB -1 sends 0",
       [&](Drawing& w) { w.Add(rgb); },
       [](TJGdata& d) { d.S_EntSolid2(0, -1, -1, 10, -1, -1); },
       {u"lg2", u"ly3", u"lc10 0", u"lw3", u"sl 0 0 1 1"}},
      {"colour 10 override with an RGB value",
       [&](Drawing& w) { w.Add(rgb); },
       [](TJGdata& d) { d.S_EntSolid2(0, -1, -1, 10, 70000, 2); },
       {u"lg2", u"ly3", u"lc10 70000", u"lw2", u"sl 0 0 1 1"}},
      {"another colour override drops the RGB value",
       [&](Drawing& w) { w.Add(rgb); },
       [](TJGdata& d) { d.S_EntSolid2(0, -1, -1, 3, 70000, -1); },
       {u"lg2", u"ly3", u"lc3", u"lw3", u"sl 0 0 1 1"}},
      {"three and four points carry no width",
       [](Drawing& w) {
         // The 4-point solid repeats the 3-point solid's attributes, so only its "sl" line
         // follows. Neither writes lw, and neither S_EntSolid3 nor S_EntSolid4 takes a width.
         w.Add(
             TJwwEntSld3{.att = With(kA, 4), .x1 = 0, .y1 = 0, .x2 = 1, .y2 = 0, .x3 = 1, .y3 = 1});
         w.Add(TJwwEntSld4{.att = With(kA, 4),
                           .x1 = 0,
                           .y1 = 0,
                           .x2 = 1,
                           .y2 = 0,
                           .x3 = 1,
                           .y3 = 1,
                           .x4 = 0,
                           .y4 = 1});
       },
       [](TJGdata& d) {
         d.S_EntSolid3(0, -1, -1, -1, -1);
         d.S_EntSolid4(0, -1, -1, -1, -1);
       },
       {u"lg2", u"ly3", u"lc4", u"sl 0 0 1 0 1 1", u"sl 0 0 1 0 1 1 0 1"}},
      {"circular solids: only se carries a width",
       [&](Drawing& w) { w.AddSc(sc).AddSe(sc).AddSo(so).AddSg(so); },
       [](TJGdata& d) {
         // sc and se share one record and differ only in their prefix and in the width argument of
         // S_EntSolidD. The lw6 line appears only before "se". so and sg end with the ring value
         // `ri` where sc and se end with `fl`.
         d.S_EntSolidC(0, -1, -1, -1, -1);
         d.S_EntSolidD(0, -1, -1, -1, -1, 6);
         d.S_EntSolidO(0, -1, -1, -1, -1);
         d.S_EntSolidG(0, -1, -1, -1, -1);
       },
       {u"lg2", u"ly3", u"lc4", u"sc 0 0 5 1 0 0 360 100", u"lw6", u"se 0 0 5 1 0 0 360 100",
        u"so 0 0 5 1 0 0 360 2", u"sg 0 0 5 1 0 0 360 2"}},
  });
}

// Every per-kind operation with one index; a bad index must write nothing.
void CallEach(TJGdata& d, int i) {
  d.S_EntLine(i, -1, -1, -1, -1, -1);
  int cn = 0;
  d.S_EntLine(i, 0, cn, -1, -1, -1, -1, -1);
  d.S_EntCircle(i, -1, -1, -1, -1, -1);
  d.S_EntArc(i, -1, -1, -1, -1, -1);
  d.S_EntTen(i, -1, -1, -1, -1);
  d.S_EntMark(i, -1, -1, -1, -1);
  d.S_EntText(i, -1, -1, -1, -1);
  d.S_EntDim(i, -1, -1, -1, -1, -1, -1, -1);
  d.S_EntSolid2(i, -1, -1, -1, -1, -1);
  d.S_EntSolid3(i, -1, -1, -1, -1);
  d.S_EntSolid4(i, -1, -1, -1, -1);
  d.S_EntSolidC(i, -1, -1, -1, -1);
  d.S_EntSolidD(i, -1, -1, -1, -1, -1);
  d.S_EntSolidO(i, -1, -1, -1, -1);
  d.S_EntSolidG(i, -1, -1, -1, -1);
}

// Every list holds exactly one element, so index 1 is just past the count. The extreme values
// check that no arithmetic on the index lets a call through.
TEST(EntityReemission, IndexOutsideItsListWritesNothing) {
  TJGdata d;
  d.S_Init();
  Drawing w(d);
  // One element of each kind, so the lists own storage past their counts.
  w.Add(TJwwEntLine{.att = kA, .x2 = 1}).Add(TJwwEntCircle{.att = kA, .cr = 1});
  w.Add(TJwwEntArc{.att = kA, .cr = 1, .he = 1})
      .Add(TJwwEntText{.att = kA, .x2 = 1, .fo = {}, .st = u"a"});
  w.Add(TJwwEntPnt{.att = kA}).Add(TJwwEntMark{.att = kA, .bai = 1});
  w.Add(TJwwEntDim{
      .att = kA, .lin = {.att = {}, .x2 = 1}, .txt = {.att = {}, .x2 = 1, .fo = {}, .st = u"1"}});
  w.Add(TJwwEntSld2{.att = kA, .x2 = 1}).Add(TJwwEntSld3{.att = kA, .x2 = 1, .y3 = 1});
  w.Add(TJwwEntSld4{.att = kA, .x2 = 1, .x3 = 1, .y3 = 1, .y4 = 1});
  w.AddSc(TJwwEntSldC{.att = kA, .cr = 1, .he = 1}).AddSe(TJwwEntSldC{.att = kA, .cr = 1, .he = 1});
  w.AddSo(TJwwEntSldD{.att = kA, .cr = 2, .he = 1, .ri = 1});
  w.AddSg(TJwwEntSldD{.att = kA, .cr = 2, .he = 1, .ri = 1});
  for (int i : {-1, 1, 999, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(i);
    CallEach(d, i);
    // t_MemN counts the buffered lines, so 0 means not even an attribute line was written.
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.w_FlgLGrp);  // nothing was sent, so nothing is fixed yet
  }
  // The same sweep on index 0 is the control: without it, a sweep that never writes would also
  // pass.
  CallEach(d, 0);
  EXPECT_GT(d.t_MemN, 0);  // the same calls on a valid index do write
}

// Only the circle names a stored element. The entries name a line list position past its count,
// text -1, a dimension and a block with none stored, and an unknown kind 99. CurLGrp and CurLay
// match kA, so no closing layer lines follow.
TEST(EntityReemission, WholeListsSkipIndexEntriesThatNameNothing) {
  TJGdata d;
  d.S_Init();
  d.CurLGrp = 2;
  d.CurLay = 3;
  Drawing(d)
      .Entry(kEntLine, 7)
      .Add(TJwwEntCircle{.att = kA, .cr = 1})
      .Entry(kEntText, -1)
      .Entry(kEntDim, 0)
      .Entry(kEntBlk, 0)
      .Entry(99, 0);
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    // StopJwwGaibu drops the buffered lines and S_Init resets the state, so the second pass must
    // produce the same five lines from scratch.
    d.StopJwwGaibu();
    d.S_Init();
    if (grouped) {
      d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
      d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"lg2", u"ly3", u"lc5", u"lt2", u"ci 0 0 1"}));
  }
  // A count beyond the stored index entries reads only what is stored.
  d.EntN = 100;
  d.EntNo.resize(6);
  d.StopJwwGaibu();
  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(d.t_MemN, 5);
}

// A line of curve `crv` with the shared attributes, from (x, 0) to (x + 1, 0).
TJwwEntLine CurveLine(int crv, double x) {
  return TJwwEntLine{.att = kA, .CrvNo = crv, .x1 = x, .y1 = 0, .x2 = x + 1, .y2 = 0};
}

// In the group form, S_EntLine also takes the line's index position j and a curve number `cn`,
// passed in and out. A nonzero `cn` means a "pl" group on that curve is open. The group stays open
// while the next index entry is a line of the same curve. Otherwise "#" closes it and `cn` returns
// to 0.
TEST(EntityReemission, GroupFormOpensKeepsAndClosesGroups) {
  struct GroupCase {
    std::string name;
    std::function<void(Drawing&)> drawing;
    std::vector<int> positions;  // EntNo positions of the lines written, j = position
    // The open curve number on entry. It is 2 in the row where the group was already opened before
    // this call.
    int cnIn;
    std::vector<Text> lines;
    // The value `cn` must hold afterwards: the curve still open, or 0 once "#" has been written.
    int cnOut;
  };
  const std::vector<GroupCase> table = {
      {"an ungrouped line is written as by the plain form",
       [](Drawing& w) { w.Add(CurveLine(0, 0)).Add(CurveLine(0, 5)); },
       {0},
       0,
       Join(kAttrLines, {u"0 0 1 0"}),
       0},
      {"three lines of one curve in a row",
       [](Drawing& w) { w.Add(CurveLine(2, 0)).Add(CurveLine(2, 1)).Add(CurveLine(2, 2)); },
       {0, 1, 2},
       0,
       Join(kAttrLines, {u"pl", u"0 0 1 0", u"1 0 2 0", u"2 0 3 0", u"#"}),
       0},
      {"a line of another curve next closes the group",
       [](Drawing& w) { w.Add(CurveLine(2, 0)).Add(CurveLine(3, 1)); },
       {0},
       0,
       Join(kAttrLines, {u"pl", u"0 0 1 0", u"#"}),
       0},
      {"a circle next closes the group",
       [](Drawing& w) { w.Add(CurveLine(2, 0)).Add(TJwwEntCircle{.att = kA, .cr = 1}); },
       {0},
       0,
       Join(kAttrLines, {u"pl", u"0 0 1 0", u"#"}),
       0},
      {"an index entry naming no line next closes the group",
       [](Drawing& w) { w.Add(CurveLine(2, 0)).Entry(kEntLine, 40); },
       {0},
       0,
       Join(kAttrLines, {u"pl", u"0 0 1 0", u"#"}),
       0},
      {"a group already open on this curve gets no second pl",
       [](Drawing& w) { w.Add(CurveLine(2, 0)).Add(CurveLine(2, 1)); },
       {0},
       2,
       Join(kAttrLines, {u"0 0 1 0"}),
       2},
      {"a zero-length line keeps the group lines",
       [](Drawing& w) {
         // The zero-length line writes no coordinates but still opens and closes its group,
         // leaving an empty "pl", "#" pair.
         w.Add(TJwwEntLine{.att = kA, .CrvNo = 1, .x1 = 3, .y1 = 3, .x2 = 3, .y2 = 3});
       },
       {0},
       0,
       Join(kAttrLines, {u"pl", u"#"}),
       0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    d.S_Init();
    d.WidF = true;
    Drawing w(d);
    row.drawing(w);
    int cn = row.cnIn;
    for (int p : row.positions)
      d.S_EntLine(d.EntNo[static_cast<size_t>(p)].no, p, cn, -1, -1, -1, -1, -1);
    EXPECT_EQ(BufferLines(d), row.lines);
    EXPECT_EQ(cn, row.cnOut);
  }
}

// The successor examined is position j + 1. With two entries, each j here puts it outside the
// index, so the group closes even though the next stored line is on curve 4.
TEST(EntityReemission, GroupFormClosesWhenTheSuccessorIsOutsideTheIndex) {
  for (int j : {1, 2, 3, -2, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(j);
    TJGdata d;
    d.S_Init();
    Drawing(d).Add(CurveLine(4, 0)).Add(CurveLine(4, 1));
    int cn = 0;
    // The overrides 0, 0, 1, 1 give lg0, ly0, lc1 and lt1. No lw line is expected even with width
    // override 0, because WidF is not set true in this test.
    d.S_EntLine(0, j, cn, 0, 0, 1, 1, 0);
    EXPECT_EQ(BufferLines(d),
              (std::vector<Text>{u"lg0", u"ly0", u"lc1", u"lt1", u"pl", u"0 0 1 0", u"#"}));
    EXPECT_EQ(cn, 0);
  }
}

// Makes the platform report Escape as held for the object's lifetime and restores it in the
// destructor. A failing expectation therefore cannot leave later tests with Escape held.
class EscapeHeld {
 public:
  EscapeHeld() { platform::SetEscapeKeyForTesting(platform::KeyOverride::Held); }
  ~EscapeHeld() { platform::SetEscapeKeyForTesting(platform::KeyOverride::None); }
};

// Both whole-list forms must frame their output the same way. "bz" comes first when Zusun is set,
// and afterwards S_LGrp and S_Lay return to CurLGrp and CurLay, writing lines only if these differ
// from what was last sent.
TEST(EntityReemission, WholeListFraming) {
  using Op = void (TJGdata::*)(int, int, int, int, int, int, int, int);
  for (Op op : {&TJGdata::S_EntAll, &TJGdata::S_EntAllp}) {
    {
      SCOPED_TRACE("empty list: bz and the closing layer lines");
      TJGdata d;
      // Zusun and the current layers are set before S_Init, and their effect on the output shows
      // that S_Init leaves them in place.
      d.Zusun = true;
      d.CurLGrp = 10;
      d.CurLay = 15;
      d.S_Init();
      (d.*op)(-1, -1, -1, -1, -1, -1, -1, -1);
      EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"bz", u"lgA", u"lyF"}));
    }
    {
      SCOPED_TRACE("closing layer lines only when they differ");
      TJGdata d;
      d.S_Init();
      d.CurLGrp = 2;
      d.CurLay = 3;
      Drawing(d).Add(TJwwEntPnt{.att = kA, .px = 1, .py = 1});
      (d.*op)(-1, -1, -1, -1, -1, -1, -1, -1);
      EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"lg2", u"ly3", u"pn5", u"pt 1 1"}));
    }
    {
      SCOPED_TRACE("Escape held: earlier lines are dropped too");
      TJGdata d;
      d.Zusun = true;
      d.CurLay = 4;
      d.S_Init();
      // Sending layer group 0 and layer 0 beforehand means that, after the stop drops the buffer,
      // only the layer differs from CurLay 4. So "ly4" is the one line left.
      d.S_LGrp(0);
      d.S_Lay(0);
      d.SendMem(u"h#before");
      Drawing(d).Add(TJwwEntPnt{.att = kA});
      EscapeHeld held;
      (d.*op)(-1, -1, -1, -1, -1, -1, -1, -1);
      EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"ly4"}));
    }
  }
}

TEST(EntityReemission, EntAllWritesInIndexOrderWithOverrides) {
  TJGdata d;
  d.S_Init();
  d.WidF = true;
  Drawing(d)
      .Add(CurveLine(1, 0))
      .Add(TJwwEntText{.att = kA, .cc = 2, .cn = 4, .x2 = 1, .fo = u"F", .st = u"t"})
      .Add(TJwwEntBlk{.att = kA, .nam = u"block"})
      .Add(TJwwEntSld3{.att = With(kA, 10), .Color = 99, .x2 = 1, .y3 = 1})
      .Add(CurveLine(1, 1))
      .Add(TJwwEntPnt{.att = With(kA, 6)});
  // The overrides are layer group 1, an out-of-range layer 16 (so 3 is kept), colour 10, width 2,
  // text colour 7 and RGB 12. Texts ignore the pen width, the block writes nothing, and the
  // closing lg0 and ly0 return to the default current layers.
  d.S_EntAll(1, 16, 10, -1, 2, 7, -1, 12);
  EXPECT_EQ(BufferLines(d),
            (std::vector<Text>{u"lg1", u"ly3", u"lc10", u"lt2", u"lw2", u"0 0 1 0",  // no group
                               u"cn0 0 0 0 7", u"cc2", u"cn\"$F", u"ch 0 0 1 0 \"t", u"lc10 12",
                               u"sl 0 0 1 0 0 1",   // colour 10 takes a8 on solids
                               u"1 0 2 0",          // colour 10 already in force
                               u"pn10", u"pt 0 0",  // a3 is the point colour too
                               u"lg0", u"ly0"}));
}

// S_EntAllp writes ungrouped lines and other kinds first, in index order, then each curve's lines
// as one group in ascending curve order. Curve 1's lines at positions 1, 4 and 6 form one "pl",
// because each line's successor is the next line of that curve, not the next entry.
TEST(EntityReemission, EntAllpWritesGroupsLastInCurveOrder) {
  TJGdata d;
  d.S_Init();
  d.WidF = true;
  d.CurLGrp = 2;
  d.CurLay = 3;
  // Curve 2 before curve 1 in the index; curve 1 at positions 1, 4 and 6 with
  // other entities between; curve 5 alone and curves 3, 4 without lines.
  Drawing(d)
      .Add(CurveLine(2, 20))
      .Add(CurveLine(1, 10))
      .Add(TJwwEntCircle{.att = kA, .cr = 1})
      .Add(CurveLine(0, 0))
      .Add(CurveLine(1, 11))
      .Add(CurveLine(5, 50))
      .Add(TJwwEntLine{.att = With(kA, 6, 2), .CrvNo = 1, .x1 = 12, .x2 = 13})
      .Add(CurveLine(2, 21));
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(BufferLines(d),
            Join(kAttrLines, {u"ci 0 0 1", u"0 0 1 0",                          //
                              u"pl", u"10 0 11 0", u"11 0 12 0",                // curve 1
                              u"lc6", u"z2", u"12 0 13 0", u"#",                // changes inside
                              u"lc5", u"pl", u"20 0 21 0", u"21 0 22 0", u"#",  // curve 2
                              u"pl", u"50 0 51 0", u"#"}));                     // curve 5
}

// A curve number of INT_MAX must yield one group without costing a pass per number up to it. The
// circle comes first as an ungrouped entity, and the overrides 0, 0 match the current layers, so
// no closing lines follow.
TEST(EntityReemission, EntAllpWithAFarCurveNumberScansOnlyWhatIsThere) {
  TJGdata d;
  d.S_Init();
  Drawing(d).Add(CurveLine(INT_MAX, 0)).Add(TJwwEntCircle{.att = kA, .cr = 2});
  d.S_EntAllp(0, 0, 1, 1, 0, -1, -1, -1);
  EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"lg0", u"ly0", u"lc1", u"lt1", u"ci 0 0 2", u"pl",
                                               u"0 0 1 0", u"#"}));
}

// S_EntAllp as it reads, as the oracle for the bucketed pass: one scan of the
// whole index per curve number and one scan ahead per grouped line.
void LiteralEntAllp(TJGdata& d, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  // Returns the line an index position names, or null when the entry is not a line or its list
  // index is outside 0 to EntLineN - 1.
  auto lineAt = [&d](int p) -> const TJwwEntLine* {
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(p)];
    if (e.yn != kEntLine || e.no < 0 || e.no >= d.EntLineN) return nullptr;
    return &d.EntLine[static_cast<size_t>(e.no)];
  };
  if (d.Zusun) d.SendMem(u"bz");
  int cn = 0;
  int n = 0;
  bool stopped = false;
  for (int p = 0; p < d.EntN; ++p) {
    // Escape is polled every 100 entries, starting at position 0, so a held key stops the pass
    // before anything is written.
    if (p % 100 == 0 && EscapePressed()) {
      stopped = true;
      break;
    }
    const int k = d.EntNo[static_cast<size_t>(p)].no;
    switch (d.EntNo[static_cast<size_t>(p)].yn) {
      // A grouped line is skipped here and only raises `n`, the highest curve number seen. The
      // second loop writes it.
      case 1:
        if (const TJwwEntLine* l = lineAt(p)) {
          if (l->CrvNo <= 0) {
            d.S_EntLine(k, p, cn, a1, a2, a3, a4, a5);
          } else {
            n = std::max(n, l->CrvNo);
          }
        }
        break;
      case 2:
        d.S_EntCircle(k, a1, a2, a3, a4, a5);
        break;
      case 3:
        d.S_EntArc(k, a1, a2, a3, a4, a5);
        break;
      // Texts get a6 and a7 as colour and cc. Points and marks get a5 as their width and skip the
      // line type a4. Every solid gets a8 as its RGB value.
      case 4:
        d.S_EntText(k, a1, a2, a6, a7);
        break;
      case 5:
        d.S_EntTen(k, a1, a2, a3, a5);
        break;
      case 6:
        d.S_EntMark(k, a1, a2, a3, a5);
        break;
      case 7:
        d.S_EntDim(k, a1, a2, a3, a4, a5, a6, a7);
        break;
      case 9:
        d.S_EntSolid2(k, a1, a2, a3, a8, a5);
        break;
      case 10:
        d.S_EntSolid3(k, a1, a2, a3, a8);
        break;
      case 11:
        d.S_EntSolid4(k, a1, a2, a3, a8);
        break;
      case 12:
        d.S_EntSolidC(k, a1, a2, a3, a8);
        break;
      case 13:
        d.S_EntSolidD(k, a1, a2, a3, a8, a5);
        break;
      case 14:
        d.S_EntSolidO(k, a1, a2, a3, a8);
        break;
      case 15:
        d.S_EntSolidG(k, a1, a2, a3, a8);
        break;
      default:
        break;
    }
  }
  // The oracle runs n full scans of the index, which is why the random drawings cap curve numbers
  // at 1000 rather than INT_MAX.
  for (int crv = 1; !stopped && crv <= n; ++crv) {
    if (EscapePressed()) {
      stopped = true;
      break;
    }
    // Each curve starts with no group open.
    cn = 0;
    for (int p = 0; p < d.EntN; ++p) {
      const TJwwEntLine* l = lineAt(p);
      if (l == nullptr || l->CrvNo != crv) continue;
      // Finds the next position holding a line of the same curve, skipping other entries.
      int q = p + 1;
      while (q < d.EntN && !(lineAt(q) != nullptr && lineAt(q)->CrvNo == crv)) ++q;
      // j is q - 1, so the successor j + 1 is that next line and the group stays open across
      // entries in between. When there is none, EntN + 1 puts the successor past the end and the
      // group closes.
      d.S_EntLine(d.EntNo[static_cast<size_t>(p)].no, q < d.EntN ? q - 1 : d.EntN + 1, cn, a1, a2,
                  a3, a4, a5);
    }
  }
  // After a stop the buffer is dropped, but the closing layer lines are still written.
  if (stopped) d.StopJwwGaibu();
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

// A drawing of every kind with few distinct attribute values, so that both
// repeated and changed attributes occur, polylines spread through the index,
// zero-length lines and index entries that name nothing.
class RandomDrawing {
 public:
  explicit RandomDrawing(uint32_t seed) : rng_(seed) {}

  // Zusun is on half the time, WidF two times in three, and the current layers fall in 0-2. Up to
  // 399 entities follow. Picks 15 to 19 of 20 all fall to the default branch, so a quarter of the
  // entities are lines.
  void Fill(TJGdata& d) {
    d.Zusun = Pick(2) == 0;
    d.WidF = Pick(3) != 0;
    d.CurLGrp = Pick(3);
    d.CurLay = Pick(3);
    Drawing w(d);
    const int count = Pick(400);
    for (int e = 0; e < count; ++e) {
      const TJwwEntAttr a = Attr();
      const double x = Pick(5);
      const double y = Pick(5);
      switch (Pick(20)) {
        case 0:
          w.Add(TJwwEntCircle{.att = a, .cx = x, .cy = y, .cr = 1.0 * Pick(3)});
          break;
        case 1:
          w.Add(TJwwEntArc{
              .att = a, .cx = x, .cy = y, .cr = 2, .sa = 0, .ea = 90, .he = 0.5, .ka = 0});
          break;
        case 2:
          w.Add(TJwwEntText{.att = a,
                            .no = Pick(10),
                            .cc = Pick(3),
                            .cn = Pick(4),
                            .mw = 2,
                            .mh = 2,
                            .md = 0,
                            .x1 = x,
                            .y1 = y,
                            .x2 = 1,
                            .y2 = 0,
                            .fo = Pick(2) ? u"F" : u"G",
                            .st = u"t"});
          break;
        case 3:
          w.Add(TJwwEntPnt{.att = a, .px = x, .py = y});
          break;
        case 4:
          w.Add(TJwwEntMark{.att = a, .px = x, .py = y, .bai = 1, .ang = 0, .cod = 2});
          break;
        case 5: {
          // The dimension's line gets its own random attributes, and its text string is either
          // empty or "12".
          TJwwEntDim dim{.att = a, .lin = {}, .txt = {}};
          dim.lin = TJwwEntLine{.att = Attr(), .CrvNo = 0, .x1 = 0, .y1 = 0, .x2 = x, .y2 = y};
          dim.txt = TJwwEntText{.att = a,
                                .no = 2,
                                .cc = Pick(2),
                                .cn = Pick(3),
                                .mw = 2,
                                .mh = 2,
                                .md = 0,
                                .x1 = 0,
                                .y1 = 0,
                                .x2 = 1,
                                .y2 = 0,
                                .fo = u"F",
                                .st = Pick(2) ? u"" : u"12"};
          w.Add(dim);
          break;
        }
        case 6:
          w.Add(TJwwEntBlk{.att = a, .px = x, .py = y, .nam = u"b"});
          break;
        case 7:
          w.Add(TJwwEntSld2{.att = a, .Color = Rgb(), .x1 = 0, .y1 = 0, .x2 = x, .y2 = y});
          break;
        case 8:
          w.Add(TJwwEntSld3{
              .att = a, .Color = Rgb(), .x1 = 0, .y1 = 0, .x2 = 9, .y2 = 0, .x3 = x, .y3 = 9});
          break;
        case 9:
          w.Add(TJwwEntSld4{.att = a,
                            .Color = Rgb(),
                            .x1 = 0,
                            .y1 = 0,
                            .x2 = 9,
                            .y2 = 0,
                            .x3 = 9,
                            .y3 = 9,
                            .x4 = x,
                            .y4 = y});
          break;
        case 10:
          w.AddSc(Circular(a));
          break;
        case 11:
          w.AddSe(Circular(a));
          break;
        case 12:
          w.AddSo(Ring(a));
          break;
        case 13:
          w.AddSg(Ring(a));
          break;
        case 14:
          // List index 100000 names nothing, whether the kind is line or the unknown 99.
          w.Entry(Pick(2) ? kEntLine : 99, 100000);
          break;
        default: {
          // A far curve number now and then: the grouped pass must not walk
          // every number up to it for its output.
          const int crv = Pick(100) == 0 ? 1000 : std::max(0, Pick(16) - 4);
          w.Add(
              TJwwEntLine{.att = a, .CrvNo = crv, .x1 = x, .y1 = y, .x2 = Pick(5) * 1.0, .y2 = 0});
        }
      }
    }
  }

 private:
  // Maps the engine's output into 0 to n - 1 by remainder, so n must be positive.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  // RGB values are only 0, 100 or 200, so equal values repeat often.
  int Rgb() { return Pick(3) * 100; }
  TJwwEntAttr Attr() {
    // Colour 10 is one of three choices, so the RGB paths of "lc10" are hit often. A quarter of
    // the records carry a flag word from 0 to 31.
    const int cols[] = {1, 2, 10};
    return TJwwEntAttr{.IPNo = 0,
                       .LGrp = Pick(2),
                       .Lay = Pick(2),
                       .Col = cols[Pick(3)],
                       .Ltp = 1 + Pick(2),
                       .Wid = Pick(2),
                       .Attr = Pick(4) == 0 ? Pick(32) : 0};
  }
  TJwwEntSldC Circular(const TJwwEntAttr& a) {
    return TJwwEntSldC{.att = a,
                       .Color = Rgb(),
                       .cx = 0,
                       .cy = 0,
                       .cr = 3,
                       .he = 1,
                       .ka = 0,
                       .sa = 0,
                       .da = 360,
                       .fl = Pick(2) * 100};
  }
  TJwwEntSldD Ring(const TJwwEntAttr& a) {
    return TJwwEntSldD{.att = a,
                       .Color = Rgb(),
                       .cx = 0,
                       .cy = 0,
                       .cr = 3,
                       .he = 1,
                       .ka = 0,
                       .sa = 0,
                       .da = 360,
                       .ri = 1};
  }

  std::mt19937 rng_;
};

// The three override sets are none, every argument set including an out-of-range layer 16, and
// colour 10 with RGB 255.
TEST(EntityReemission, EntAllpMatchesTheLiteralPassOnRandomDrawings) {
  const std::vector<std::vector<int>> overrides = {{-1, -1, -1, -1, -1, -1, -1, -1},
                                                   {0, 16, 3, 2, 1, 4, 5, 7},
                                                   {-1, -1, 10, -1, -1, -1, -1, 255}};
  int grouped = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    for (const auto& o : overrides) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", a3 " << o[2]);
      TJGdata fast;
      TJGdata literal;
      // The same seed fills both drawings identically. Fill runs before S_Init because it sets
      // Zusun and the current layers, which S_Init keeps.
      RandomDrawing(seed).Fill(fast);
      RandomDrawing(seed).Fill(literal);
      fast.S_Init();
      literal.S_Init();
      fast.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
      LiteralEntAllp(literal, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
      const std::vector<Text> lines = BufferLines(fast);
      // ASSERT stops at the first differing drawing, so the trace names one seed and override set.
      ASSERT_EQ(lines, BufferLines(literal));
      grouped += static_cast<int>(std::count(lines.begin(), lines.end(), Text(u"pl")));
    }
  }
  // Across the 300 runs, more than 1000 "pl" lines show that the random drawings actually reached
  // the grouped pass.
  EXPECT_GT(grouped, 1000);  // the drawings did exercise the grouped pass
}

}  // namespace
}  // namespace k524
