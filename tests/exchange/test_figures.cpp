// Figure commands: calls and the exact lines they buffer, including the
// degenerate figures that must write nothing.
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

// Checks each figure command of TJGdata against the exact lines it leaves in the send buffer.
// RunSequences takes tables in which each case has a name, a lambda driving one TJGdata, and the
// expected lines in order. Numbers are written with up to fifteen significant digits and a capital
// E for exponents. Degenerate figures must write nothing: coinciding ends, radii or flatness of
// size at most 1e-10, blank text, a zero text direction, and collapsed solids. Polyline segments
// stay queued until S_PLineReset, and attributes already sent are not repeated.
TEST(FigureCommands, StraightLines) {
  // clang-format off
  RunSequences({
      {"no key, single blanks", [](TJGdata& d) { d.S_Line(1.5, -2, 3, 4); }, {u"1.5 -2 3 4"}},
      {"a point is dropped", [](TJGdata& d) { d.S_Line(0, 0, 0, 0); }, {}},
      {"ends closer than 1e-10 on both axes are dropped",
       [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 5e-11); d.S_Line(7, 7, 7 - 5e-11, 7); }, {}},
      {"exactly 1e-10 apart is a line",
       [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); d.S_Line(0, 0, 0, -1e-10); },
       {u"0 0 1E-10 0", u"0 0 0 -1E-10"}},
      {"close on one axis only is a line", [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 1); },
       {u"0 0 5E-11 1"}},
      {"fifteen significant digits",
       [](TJGdata& d) { d.S_Line(1.0 / 3, 2.0 / 3, 7306.10278372591, -1e15); },
       {u"0.333333333333333 0.666666666666667 7306.10278372591 -1E15"}},
  });
  // clang-format on
}

// S_PLineSet queues segments and S_PLine writes the queue. A single segment goes out bare, while
// two or more are wrapped in pl and #. The wrapping depends on how many segments were queued, so
// two degenerate segments still leave pl and # with nothing between them.
TEST(FigureCommands, PolylineGroups) {
  // clang-format off
  RunSequences({
      {"explicit group lines", [](TJGdata& d) { d.S_PLineStart(); d.S_PLineEnd(); }, {u"pl", u"#"}},
      {"no segments", [](TJGdata& d) { d.S_PLine(); }, {}},
      {"one segment has no group",
       [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLine(); }, {u"0 0 1 0"}},
      {"two segments in order",
       [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLineSet(1, 0, 1, 2); d.S_PLine(); },
       {u"pl", u"0 0 1 0", u"1 0 1 2", u"#"}},
      {"degenerate segments leave the group lines",
       [](TJGdata& d) { d.S_PLineSet(1, 1, 1, 1); d.S_PLineSet(2, 2, 2, 2); d.S_PLine(); },
       {u"pl", u"#"}},
      {"written again until reset",
       [](TJGdata& d) {
         // Trace: both S_PLine calls write the same queue of two. S_PLineReset empties it, so the
         // third call writes nothing. The segment queued afterwards is alone and therefore written
         // bare.
         d.S_PLineSet(0, 0, 1, 0); d.S_PLineSet(1, 0, 2, 0);
         d.S_PLine(); d.S_PLine(); d.S_PLineReset(); d.S_PLine();
         d.S_PLineSet(5, 5, 6, 6); d.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 2 0", u"#", u"pl", u"0 0 1 0", u"1 0 2 0", u"#", u"5 5 6 6"}},
  });
  // clang-format on
}

TEST(FigureCommands, PointsCirclesArcs) {
  // clang-format off
  RunSequences({
      {"point", [](TJGdata& d) { d.S_Ten(1, -2.5); d.S_Ten(0, 0); }, {u"pt 1 -2.5", u"pt 0 0"}},
      {"marked point clamps code and scale",
       [](TJGdata& d) {
         // S_Mark keeps codes -7, 0, 3 and 11 but writes -3 for 12 and for -8. A scale of size at
         // most 1e-10 (0, 1e-10, -1e-10) becomes 1, while 2e-10 and -2 are written as given.
         d.S_Mark(1, 2, 0, 45, 12); d.S_Mark(0, 0, 2.5, 0, -7); d.S_Mark(0, 0, 1e-10, 0, 11);
         d.S_Mark(0, 0, -1e-10, 0, -8); d.S_Mark(0, 0, 2e-10, 0, 0); d.S_Mark(0, 0, -2, 90, 3);
       },
       {u"pt 1 2 1 45 -3", u"pt 0 0 2.5 0 -7", u"pt 0 0 1 0 11", u"pt 0 0 1 0 -3",
        u"pt 0 0 2E-10 0 0", u"pt 0 0 -2 90 3"}},
      {"circle", [](TJGdata& d) { d.S_Circle(1, 2, 3); d.S_Circle(0, 0, 2e-10); },
       {u"ci 1 2 3", u"ci 0 0 2E-10"}},
      {"circle without radius",
       [](TJGdata& d) { d.S_Circle(1, 2, 1e-10); d.S_Circle(1, 2, -5); d.S_Circle(1, 2, 0); }, {}},
      {"arc keeps a negative flatness",
       [](TJGdata& d) { d.S_Arc(1, 2, 3, 0, 90, 1, 30); d.S_Arc(0, 0, 1, 0, 360, -0.5, -15.25); },
       {u"ci 1 2 3 0 90 1 30", u"ci 0 0 1 0 360 -0.5 -15.25"}},
      {"arc without radius or flatness",
       [](TJGdata& d) {
         // Every one of these arcs is dropped: flatness 0 or of size 1e-10, a radius of 1e-10, or
         // a negative radius. The flatness -0.5 in the case above, by contrast, is written.
         d.S_Arc(0, 0, 1, 0, 90, 0, 0); d.S_Arc(0, 0, 1, 0, 90, 1e-10, 0);
         d.S_Arc(0, 0, 1, 0, 90, -1e-10, 0); d.S_Arc(0, 0, 1e-10, 0, 90, 1, 0);
         d.S_Arc(0, 0, -1, 0, 90, 1, 0);
       },
       {}},
  });
  // clang-format on
}

TEST(FigureCommands, Texts) {
  // clang-format off
  RunSequences({
      {"keys by number, others ch",
       [](TJGdata& d) {
         // Numbers 0 to 9 select ch, cv, cs, cr, co, cp, ct, ck, cz and c2 in turn, while 10 and
         // -1 fall back to ch. Each text follows a single double quote.
         for (int no : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1}) d.S_Text(no, 1, 2, 1, 0, u"a");
       },
       {u"ch 1 2 1 0 \"a", u"cv 1 2 1 0 \"a", u"cs 1 2 1 0 \"a", u"cr 1 2 1 0 \"a",
        u"co 1 2 1 0 \"a", u"cp 1 2 1 0 \"a", u"ct 1 2 1 0 \"a", u"ck 1 2 1 0 \"a",
        u"cz 1 2 1 0 \"a", u"c2 1 2 1 0 \"a", u"ch 1 2 1 0 \"a", u"ch 1 2 1 0 \"a"}},
      {"text kept as given, blanks and quotes included",
       [](TJGdata& d) {
         d.S_Text(0, 0, 0, 0.5, -0.5, u" A"); d.S_Text(1, 0, 0, 0, 1, u"寸法 \"x\"");
       },
       {u"ch 0 0 0.5 -0.5 \" A", u"cv 0 0 0 1 \"寸法 \"x\""}},
      {"blank texts write nothing",
       [](TJGdata& d) {
         // A text made only of blanks, U+3000, tab or CR counts as empty and writes nothing.
         d.S_Text(0, 0, 0, 1, 0, u" \u3000"); d.S_Text(0, 0, 0, 1, 0, u"");
         d.S_Text(0, 0, 0, 1, 0, u"\t\r");
       },
       {}},
      {"a zero direction writes nothing",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 0, u"a"); d.S_Text(0, 0, 0, 1e-10, -1e-10, u"a"); },
       {}},
      {"a direction on one axis is enough", [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 2e-10, u"a"); },
       {u"ch 0 0 0 2E-10 \"a"}},
  });
  // clang-format on
}

// S_Dim writes msg, the measured line, and a cs text placed by the four numbers before the string.
TEST(FigureCommands, Dimensions) {
  // clang-format off
  RunSequences({
      {"given text",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"12"); },
       {u"msg", u"0 0 3 4", u"cs 1 1 1 0 \"12"}},
      {"blank text shows the length",
       [](TJGdata& d) {
         // A blank text is replaced by the length: (0,0) to (3,4) or to (-3,-4) gives sqrt(9 + 16)
         // = 5. Longer results are rounded to ten decimals, so sqrt(2) gives 1.4142135624.
         d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); d.S_Dim(0, 0, -3, -4, 0, 0, 0, 1, u" \u3000");
       },
       {u"msg", u"0 0 3 4", u"cs 1 1 1 0 \"5", u"msg", u"0 0 -3 -4", u"cs 0 0 0 1 \"5"}},
      {"the length is rounded to 1e-10",
       [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); d.S_Dim(0, 0, 0.1, 0.2, 0, 0, 1, 0, u""); },
       {u"msg", u"0 0 1 1", u"cs 0 0 1 0 \"1.4142135624", u"msg", u"0 0 0.1 0.2",
        u"cs 0 0 1 0 \"0.2236067977"}},
      {"a point or a zero text vector writes none of the three lines",
       [](TJGdata& d) {
         // A point line such as (1,1)-(1,1), or a text direction with both components of size at
         // most 1e-10, drops all three lines together.
         d.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"x"); d.S_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"x");
         d.S_Dim(0, 0, 1, 0, 0, 0, 1e-10, 1e-10, u"x");
       },
       {}},
  });
  // clang-format on
}

// S_Solid4 drops the solid when opposite corners meet (P3 = P1 or P4 = P2). Otherwise it leaves
// out a corner equal to an adjacent one and writes the other three in order. Three equal corners
// also write nothing.
TEST(FigureCommands, Solids) {
  // Corners A(0,0) B(1,0) C(1,1) D(0,1).
  // clang-format off
  RunSequences({
      {"two and three points",
       [](TJGdata& d) { d.S_Solid2(0, 0, 1, 1); d.S_Solid3(0, 0, 1, 0, 0, 1); },
       {u"sl 0 0 1 1", u"sl 0 0 1 0 0 1"}},
      {"coinciding points drop two and three point solids",
       [](TJGdata& d) {
         d.S_Solid2(1, 1, 1, 1); d.S_Solid3(0, 0, 0, 0, 1, 1); d.S_Solid3(0, 0, 1, 1, 1, 1);
         d.S_Solid3(0, 0, 1, 1, 0, 0);
       },
       {}},
      {"quadrilateral", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 0 1 1 0 1"}},
      {"P2 = P1 keeps P1 P3 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 1 0 1"}},
      {"P3 = P1 is dropped", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
      {"P4 = P1 keeps P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       {u"sl 0 0 1 0 1 1"}},
      {"P3 = P2 keeps P1 P2 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); },
       {u"sl 0 0 1 0 0 1"}},
      {"P4 = P2 is dropped", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
      {"P4 = P3 keeps P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"three coinciding corners",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 0, 0, 1, 1); d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 0); },
       {}},
  });
  // clang-format on
}

TEST(FigureCommands, CircularSolids) {
  // clang-format off
  RunSequences({
      {"sc codes",
       [](TJGdata& d) {
         // sc writes codes -1, 0, 5 and 100 and drops 1, -2 and 4.
         for (int cod : {-1, 0, 5, 100, 1, -2, 4}) d.S_SolidC(1, 2, 3, 0.5, 10, 0, 90, cod);
       },
       {u"sc 1 2 3 0.5 10 0 90 -1", u"sc 1 2 3 0.5 10 0 90 0", u"sc 1 2 3 0.5 10 0 90 5",
        u"sc 1 2 3 0.5 10 0 90 100"}},
      {"se codes",
       [](TJGdata& d) {
         for (int cod : {0, 100, 5, -1}) d.S_SolidD(1, 2, 3, 1, 0, 0, 360, cod);
       },
       {u"se 1 2 3 1 0 0 360 0", u"se 1 2 3 1 0 0 360 100"}},
      {"rings need 1e-10 < ri < r - 1e-10",
       [](TJGdata& d) {
         // With r = 2, ri 0.5 and 2e-10 pass. Ri 2.0 is not below r - 1e-10, and 0 and 1e-10 are
         // not above 1e-10, so those write nothing for so and sg alike.
         for (double ri : {0.5, 2.0, 0.0, 1e-10, 2e-10}) {
           d.S_SolidO(0, 0, 2, 1, 0, 0, 360, ri);
           d.S_SolidG(0, 0, 2, 1, 0, 0, 360, ri);
         }
       },
       {u"so 0 0 2 1 0 0 360 0.5", u"sg 0 0 2 1 0 0 360 0.5", u"so 0 0 2 1 0 0 360 2E-10",
        u"sg 0 0 2 1 0 0 360 2E-10"}},
      {"no radius or flatness",
       [](TJGdata& d) {
         // A radius or flatness of size at most 1e-10, or a negative radius, drops sc, se, so and
         // sg. The so call is dropped for its zero flatness even though its ri of 0.5 lies inside
         // the ring range.
         d.S_SolidC(0, 0, 1e-10, 1, 0, 0, 90, 0); d.S_SolidC(0, 0, 1, 1e-10, 0, 0, 90, 0);
         d.S_SolidD(0, 0, -1, 1, 0, 0, 90, 0); d.S_SolidD(0, 0, 1, -1e-10, 0, 0, 90, 0);
         d.S_SolidO(0, 0, 1, 0, 0, 0, 90, 0.5); d.S_SolidG(0, 0, 1e-10, 1, 0, 0, 90, 5e-11);
       },
       {}},
      {"negative flatness is kept", [](TJGdata& d) { d.S_SolidC(0, 0, 1, -0.5, 0, 0, 90, 0); },
       {u"sc 0 0 1 -0.5 0 0 90 0"}},
  });
  // clang-format on
}

// h# is followed directly by the comment with no blank, and an empty comment still writes h#.
TEST(FigureCommands, CommentAreaAndAttributes) {
  // clang-format off
  RunSequences({
      {"comment directly after the key",
       [](TJGdata& d) { d.S_Comment(u"連続複線 ok"); d.S_Comment(u""); },
       {u"h#連続複線 ok", u"h#"}},
      {"area writes back the host's rectangle",
       [](TJGdata& d) {
         d.AreaX1 = 7306.10278372591; d.AreaY1 = -2989.07922912206; d.AreaX2 = 1; d.AreaY2 = 0.5;
         d.S_Area();
       },
       {u"hn 7306.10278372591 -2989.07922912206 1 0.5"}},
      {"figures leave the sent attributes alone",
       [](TJGdata& d) {
         // The first S_Col sends lc3. The line and circle after it do not make that colour stale,
         // so the second S_Col(3, 0) writes nothing.
         d.S_Col(3, 0); d.S_Line(0, 0, 1, 1); d.S_Circle(0, 0, 1); d.S_Col(3, 0);
       },
       {u"lc3", u"0 0 1 1", u"ci 0 0 1"}},
  });
  // clang-format on
}

}  // namespace
}  // namespace k524
