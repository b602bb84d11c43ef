// OffsetRun as the processing run calls it: what is sent for host-style
// selections, in circle mode and chain mode, run modes 1 and 2; and the
// processing run around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/offset_run.h"
#include "platform/platform.h"

namespace k524 {
namespace {

using Lines = std::vector<std::string>;

// Host attributes every case starts from: group 3 (scale 50), colour 2, type 1.
const char* kHeader =
    "hs 1 1 1 50 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "lg3\nly0\nlc2\nlt1\n";

TOneLineTable Settings(double dist, int cnt, bool zusu = false) {
  TOneLineTable pa;
  pa.dist = dist;
  pa.cnt = cnt;
  pa.zusu = zusu;
  return pa;
}

TOneLineTable BothSides(double dist, int cnt) {
  TOneLineTable pa = Settings(dist, cnt);
  pa.both = true;
  return pa;
}

Lines Sent(const TJGdata& jg) {
  Lines out;
  for (const Text& line : jg.MemLines()) out.push_back(platform::ToUtf8(line));
  EXPECT_EQ(out.size(), static_cast<size_t>(jg.t_MemN));
  return out;
}

// Reads the selection as the host writes it, resets the writer as run control
// does, runs the engine and returns what it sent.
Lines RunEngine(const std::string& selection, const TOneLineTable& pa, int mode = 1) {
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8(std::string(kHeader) + selection));
  jg.S_Init();
  OffsetRun(jg, pa, mode);
  return Sent(jg);
}

struct Case {
  const char* name;
  std::string selection;
  TOneLineTable pa;
  int mode;
  Lines expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(RunEngine(c.selection, c.pa, c.mode), c.expected) << c.name;
}

TEST(OffsetRun, ChoosingCircleOrChainMode) {
  RunCases({
      {"empty selection sends nothing", "hp1 0 0\nhp2 1 1\n", Settings(1, 3), 1, {}},
      {"only the nearest circle is offset",
       "ci 0 0 10\nci 100 0 10\nhp1 95 0\nhp2 150 0\n",
       Settings(2, 2),
       1,
       {"lc2", "lt1", "ci 100 0 12", "ci 100 0 14"}},
      {"a circle selected with lines produces nothing",
       "ci 0 0 10\n20 0 30 0\nhp1 21 0\nhp2 25 5\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "20 1 30 1"}},
      {"equally far from a line end and a circle: chain mode",
       "ci 0 0 10\n20 0 30 0\nhp1 15 0\nhp2 25 5\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "20 1 30 1"}},
      {"a circle strictly nearer wins",
       "ci 0 0 10\n20 0 30 0\nhp1 14 0\nhp2 30 0\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "ci 0 0 11"}},
      {"cnt 0 sends nothing, not even attributes",
       "ci 0 0 10\nhp1 10 0\nhp2 20 0\n",
       Settings(1, 0),
       1,
       {}},
      // A single line entered exactly in its middle starts at its first point.
      {"tie on a single line keeps the first point",
       "100 100 110 100\nhp1 105 100\nhp2 105 101\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "100 101 110 101"}},
      {"no second indicated point: the side point is the origin",
       "100 10 200 10\nhp1 100 10\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "100 9 200 9"}},
  });
}

TEST(OffsetRun, CircleMode) {
  RunCases({
      {"inward past the centre draws nothing for those copies",
       "ci 0 0 10\nhp1 10 0\nhp2 1 0\n",
       Settings(4, 3),
       1,
       {"lc2", "lt1", "ci 0 0 6", "ci 0 0 2"}},
      {"a radius of exactly 0 is skipped",
       "ci 0 0 10\nhp1 10 0\nhp2 1 0\n",
       Settings(5, 2),
       1,
       {"lc2", "lt1", "ci 0 0 5"}},
      // Flatness (5 - 10) / 12 + 1 = 7/12; the tilt goes to radians and back.
      {"closed ellipse outward",
       "ci 0 0 10 0 360 0.5 30\nhp1 10 0\nhp2 50 0\n",
       Settings(2, 1),
       1,
       {"lc2", "lt1", "ci 0 0 12 0 360 0.583333333333333 30"}},
      {"closed arc by a span of 360",
       "ci 5 5 10 10 370 1 0\nhp1 15 5\nhp2 50 5\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "ci 5 5 11 0 360 1 0"}},
      {"closed arc by a span of -360",
       "ci 5 5 10 90 -270 1 0\nhp1 15 5\nhp2 50 5\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "ci 5 5 11 0 360 1 0"}},
      {"run mode 2: the first copy passes through the side point",
       "ci 0 0 10\nhp1 10 0\nhp2 0 15\n",
       Settings(99, 2),
       2,
       {"lc2", "lt1", "ci 0 0 15", "ci 0 0 20"}},
      {"run mode 2 inside",
       "ci 0 0 10\nhp1 10 0\nhp2 0 4\n",
       Settings(99, 2),
       2,
       {"lc2", "lt1", "ci 0 0 4"}},
  });
}

TEST(OffsetRun, IntervalInPaperAndRealMillimetres) {
  // Current layer group 3 has the scale 50.
  const std::string line = "100 0 200 0\nhp1 100 0\nhp2 150 10\n";
  RunCases({
      {"real mm", line, Settings(2, 1), 1, {"lc2", "lt1", "100 2 200 2"}},
      {"paper mm", line, Settings(2, 1, true), 1, {"lc2", "lt1", "100 100 200 100"}},
      {"drawing in paper units, real mm",
       "bz\n" + line,
       Settings(2, 1),
       1,
       {"lc2", "lt1", "100 0.04 200 0.04"}},
      {"drawing in paper units, paper mm",
       "bz\n" + line,
       Settings(2, 1, true),
       1,
       {"lc2", "lt1", "100 2 200 2"}},
      {"run mode 2 ignores dist and scale",
       "bz\n" + line,
       Settings(2, 2, true),
       2,
       {"lc2", "lt1", "100 10 200 10", "100 20 200 20"}},
      {"run mode 2, side point on the right",
       "100 0 200 0\nhp1 100 0\nhp2 150 -3\n",
       Settings(2, 1),
       2,
       {"lc2", "lt1", "100 -3 200 -3"}},
  });
}

TEST(OffsetRun, AttributesOncePerRepetitionBeforeTheFigures) {
  TOneLineTable pa = Settings(1, 2);
  pa.col = 3;   // colour list position 3: colour 3
  pa.ltp = 10;  // line-type list position 10: random line 1, code 11
  pa.wid = 13;
  // The widths reach the host only when its own file carried one.
  EXPECT_EQ(RunEngine("lw0\n100 0 200 0\nhp1 100 0\nhp2 150 10\n", pa),
            (Lines{"lc3", "lt11", "lw13", "100 1 200 1", "100 2 200 2"}));
  EXPECT_EQ(RunEngine("100 0 200 0\nhp1 100 0\nhp2 150 10\n", pa),
            (Lines{"lc3", "lt11", "100 1 200 1", "100 2 200 2"}));
}

TEST(OffsetRun, RunModeTwoWithAnArcFirst) {
  // Quarter arc of radius 10 entered at its sa end; the side point 12 from the
  // centre: offsets of 2, 4 outward.
  const Lines out = RunEngine("ci 0 0 10 0 90 1 0\nhp1 10 0\nhp2 0 12\n", Settings(99, 2), 2);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2].rfind("ci 0 0 12 ", 0), 0u) << out[2];
  EXPECT_EQ(out[3].rfind("ci 0 0 14 ", 0), 0u) << out[3];
}

// Only the chain linked to the start element is offset, in its direction
// and on its side when open; a closed one inwards exactly when the side
// point lies inside it, and in run mode 2 through the side point wherever
// it lies. The room 60 x 40 is listed clockwise from its left wall.
TEST(OffsetRun, TheChainThroughTheStartPointAndItsSide) {
  const std::string room = "0 0 0 40\n0 40 60 40\n60 40 60 0\n60 0 0 0\n";
  RunCases({
      {"room, side point below it: outside",
       room + "hp1 0 0\nhp2 30 -10\n",
       Settings(2, 1),
       1,
       {"lc2", "lt1", "-2 -2 -2 42", "-2 42 62 42", "62 42 62 -2", "62 -2 -2 -2"}},
      // Entered along the top wall: counter-clockwise, inside on the left.
      {"room, side point inside beside the far wall: inside",
       room + "hp1 60 40\nhp2 57 20\n",
       Settings(2, 1),
       1,
       {"lc2", "lt1", "58 38 2 38", "2 38 2 2", "2 2 58 2", "58 2 58 38"}},
      {"room in run mode 2, side point inside 3 from the top wall",
       room + "hp1 0 0\nhp2 20 37\n",
       Settings(99, 2),
       2,
       {"lc2", "lt1", "3 3 3 37", "3 37 57 37", "57 37 57 3", "57 3 3 3", "6 6 6 34", "6 34 54 34",
        "54 34 54 6", "54 6 6 6"}},
      {"room with 両側 in run mode 2, side point outside 5 beyond the far wall",
       room + "hp1 0 0\nhp2 65 20\n",
       BothSides(99, 1),
       2,
       // The distance to the right wall as the line rule measures it.
       {"lc2", "lt1", "-5.00000000000013 -5.00000000000013 -5.00000000000013 45.0000000000001",
        "-5.00000000000013 45.0000000000001 65.0000000000001 45.0000000000001",
        "65.0000000000001 45.0000000000001 65.0000000000001 -5.00000000000013",
        "65.0000000000001 -5.00000000000013 -5.00000000000013 -5.00000000000013",
        "5.00000000000013 5.00000000000013 5.00000000000013 34.9999999999999",
        "5.00000000000013 34.9999999999999 54.9999999999999 34.9999999999999",
        "54.9999999999999 34.9999999999999 54.9999999999999 5.00000000000013",
        "54.9999999999999 5.00000000000013 5.00000000000013 5.00000000000013"}},
      // Entered at the corner along the bottom line: the chain runs down the
      // right line first, in the bottom line's direction, 3 below it.
      {"open chain entered at its corner, run mode 2",
       "0 0 10 0\n10 0 10 10\nhp1 10 0\nhp2 5 -3\n",
       Settings(99, 1),
       2,
       {"lc2", "lt1", "13 9.99999999999998 13 -3", "13 -3 -5.51091059616309E-16 -3"}},
      {"a line and a separate line: only the one at the start point",
       "0 0 50 0\n0 30 50 30\nhp1 50 0\nhp2 25 -5\n",
       Settings(1, 1),
       1,
       {"lc2", "lt1", "50 -1 -1.83697019872103E-16 -1"}},
  });
}

// 両側: the side point's copies as without it, then the same copies on the
// other side; attributes are sent only where they change.
TEST(OffsetRun, BothSides) {
  RunCases({
      {"line, run mode 1",
       "100 0 200 0\nhp1 100 0\nhp2 150 10\n",
       BothSides(1, 2),
       1,
       {"lc2", "lt1", "100 1 200 1", "100 2 200 2", "100 -1 200 -1", "100 -2 200 -2"}},
      {"line, side point on the right",
       "100 0 200 0\nhp1 100 0\nhp2 150 -10\n",
       BothSides(1, 1),
       1,
       {"lc2", "lt1", "100 -1 200 -1", "100 1 200 1"}},
      {"line, run mode 2: the side point's distance on both sides",
       "100 0 200 0\nhp1 100 0\nhp2 150 -3\n",
       BothSides(99, 2),
       2,
       {"lc2", "lt1", "100 -3 200 -3", "100 -6 200 -6", "100 3 200 3", "100 6 200 6"}},
      {"circle outward first, then inward; copies reaching the centre skipped",
       "ci 0 0 10\nhp1 10 0\nhp2 20 0\n",
       BothSides(4, 3),
       1,
       {"lc2", "lt1", "ci 0 0 14", "ci 0 0 18", "ci 0 0 22", "ci 0 0 6", "ci 0 0 2"}},
      {"circle inward first",
       "ci 0 0 10\nhp1 10 0\nhp2 1 0\n",
       BothSides(4, 3),
       1,
       {"lc2", "lt1", "ci 0 0 6", "ci 0 0 2", "ci 0 0 14", "ci 0 0 18", "ci 0 0 22"}},
      {"circle, run mode 2 inside",
       "ci 0 0 10\nhp1 10 0\nhp2 0 4\n",
       BothSides(99, 2),
       2,
       {"lc2", "lt1", "ci 0 0 4", "ci 0 0 16", "ci 0 0 22"}},
      // Flatness (5 - 10) / 8 + 1 = 0.375 for the inner copy.
      {"closed ellipse",
       "ci 0 0 10 0 360 0.5 30\nhp1 10 0\nhp2 50 0\n",
       BothSides(2, 1),
       1,
       {"lc2", "lt1", "ci 0 0 12 0 360 0.583333333333333 30", "ci 0 0 8 0 360 0.375 30"}},
      {"cnt 0 sends nothing", "100 0 200 0\nhp1 100 0\nhp2 150 10\n", BothSides(1, 0), 1, {}},
  });
}

TEST(OffsetRun, BothSidesOffKeepsTheOutputOfOneSide) {
  // With 両側 on, the first side's lines are exactly the run without it.
  const std::string selections[] = {
      "100 0 200 0\n200 0 200 100\n200 100 100 100\nhp1 100 0\nhp2 150 10\n",
      "ci 0 0 10 0 90 1 0\n0 10 -50 10\nhp1 10 0\nhp2 0 12\n",
      "ci 0 0 10 0 360 0.5 30\nhp1 10 0\nhp2 1 0\n",
  };
  for (const std::string& sel : selections) {
    for (int mode : {1, 2}) {
      const Lines one = RunEngine(sel, Settings(2, 3), mode);
      const Lines both = RunEngine(sel, BothSides(2, 3), mode);
      ASSERT_GT(both.size(), one.size()) << sel << " mode " << mode;
      EXPECT_EQ(Lines(both.begin(), both.begin() + static_cast<long>(one.size())), one)
          << sel << " mode " << mode;
    }
  }
}

TEST(OffsetRun, BothSidesSendsChangedAttributesOnce) {
  TOneLineTable pa = BothSides(1, 1);
  pa.col = 3;
  pa.ltp = 10;
  pa.wid = 13;
  EXPECT_EQ(RunEngine("lw0\n100 0 200 0\nhp1 100 0\nhp2 150 10\n", pa),
            (Lines{"lc3", "lt11", "lw13", "100 1 200 1", "100 -1 200 -1"}));
}

TOneLineTable Steps(std::vector<double> steps, int cnt, bool zusu = false) {
  TOneLineTable pa = Settings(steps.front(), cnt, zusu);
  pa.steps = std::move(steps);
  return pa;
}

TOneLineTable WithCaps(TOneLineTable pa) {
  pa.both = true;
  pa.caps = true;
  return pa;
}

// Copy k at the sum of the first k steps, the list repeating; paper mm on
// every step; run mode 2 keeps the side point's equal steps.
TEST(OffsetRun, IntervalPerCopy) {
  const std::string line = "100 0 200 0\nhp1 100 0\nhp2 150 10\n";
  RunCases({
      {"the list repeats",
       line,
       Steps({2, 0.5}, 5),
       1,
       {"lc2", "lt1", "100 2 200 2", "100 2.5 200 2.5", "100 4.5 200 4.5", "100 5 200 5",
        "100 7 200 7"}},
      {"three steps, two copies",
       line,
       Steps({1, 2, 4}, 2),
       1,
       {"lc2", "lt1", "100 1 200 1", "100 3 200 3"}},
      {"paper mm at the scale 50",
       line,
       Steps({2, 0.5}, 2, true),
       1,
       {"lc2", "lt1", "100 100 200 100", "100 125 200 125"}},
      {"negative steps lie on the other side",
       line,
       Steps({-1, -2}, 2),
       1,
       {"lc2", "lt1", "100 -1 200 -1", "100 -3 200 -3"}},
      {"run mode 2: equal steps through the side point",
       line,
       Steps({2, 0.5}, 2),
       2,
       {"lc2", "lt1", "100 10 200 10", "100 20 200 20"}},
      {"both sides take the same steps",
       line,
       [] {
         TOneLineTable pa = Steps({2, 0.5}, 2);
         pa.both = true;
         return pa;
       }(),
       1,
       {"lc2", "lt1", "100 2 200 2", "100 2.5 200 2.5", "100 -2 200 -2", "100 -2.5 200 -2.5"}},
      {"circle",
       "ci 0 0 10\nhp1 10 0\nhp2 20 0\n",
       Steps({3, 1}, 3),
       1,
       {"lc2", "lt1", "ci 0 0 13", "ci 0 0 14", "ci 0 0 17"}},
  });
}

// 留線: one line across each end of an open chain, after the copies, from
// the outermost copy on the side point's side to that on the other.
TEST(OffsetRun, EndCaps) {
  const std::string u = "200 0 200 100\n200 100 100 100\n100 0 200 0\nhp1 100 0\nhp2 150 10\n";
  const Lines uBoth = {"lc2",
                       "lt1",
                       "100 1 199 1",
                       "199 1 199 99",
                       "199 99 100 99",
                       "100 2 198 2",
                       "198 2 198 98",
                       "198 98 100 98",
                       "100 -1 201 -1",
                       "201 -1 201 101",
                       "201 101 100 101",
                       "100 -2 202 -2",
                       "202 -2 202 102",
                       "202 102 100 102"};
  Lines uCaps = uBoth;
  uCaps.insert(uCaps.end(), {"100 2 100 -2", "100 98 100 102"});
  RunCases({
      {"open chain", u, WithCaps(Settings(1, 2)), 1, uCaps},
      {"without 両側, none", u,
       [] {
         TOneLineTable pa = Settings(1, 2);
         pa.caps = true;
         return pa;
       }(),
       1, Lines(uBoth.begin(), uBoth.begin() + 8)},
      {"run mode 2",
       "100 0 200 0\nhp1 100 0\nhp2 150 -3\n",
       WithCaps(Settings(99, 2)),
       2,
       {"lc2", "lt1", "100 -3 200 -3", "100 -6 200 -6", "100 3 200 3", "100 6 200 6",
        "100 -6 100 6", "200 -6 200 6"}},
      {"with steps",
       "100 0 200 0\nhp1 100 0\nhp2 150 10\n",
       WithCaps(Steps({2, 0.5}, 3)),
       1,
       {"lc2", "lt1", "100 2 200 2", "100 2.5 200 2.5", "100 4.5 200 4.5", "100 -2 200 -2",
        "100 -2.5 200 -2.5", "100 -4.5 200 -4.5", "100 4.5 100 -4.5", "200 4.5 200 -4.5"}},
      {"closed chain: none",
       "100 0 200 0\n200 0 200 100\n200 100 100 100\n100 100 100 0\nhp1 100 0\nhp2 150 10\n",
       WithCaps(Settings(1, 1)),
       1,
       {"lc2", "lt1", "101 1 199 1", "199 1 199 99", "199 99 101 99", "101 99 101 1",
        "99 -1 201 -1", "201 -1 201 101", "201 101 99 101", "99 101 99 -1"}},
      {"circle: none",
       "ci 0 0 10\nhp1 10 0\nhp2 20 0\n",
       WithCaps(Settings(1, 1)),
       1,
       {"lc2", "lt1", "ci 0 0 11", "ci 0 0 9"}},
      {"count 0: none", "100 0 200 0\nhp1 100 0\nhp2 150 10\n", WithCaps(Settings(1, 0)), 1, {}},
  });
}

TEST(OffsetRun, EndCapAtAnArcJoinsTheDrawnArcEnds) {
  // Quarter arc of radius 10 from (10, 0) to (0, 10), copies 2 outside and
  // inside: each cap runs from an end of the arc of radius 12 to the
  // matching end of the arc of radius 8.
  const Lines out = RunEngine("ci 0 0 10 0 90 1 0\nhp1 10 0\nhp2 0 12\n", WithCaps(Settings(2, 1)));
  ASSERT_EQ(out.size(), 6u);
  auto arcEnds = [](const std::string& ci, double& r, double& sa, double& ea) {
    ASSERT_EQ(std::sscanf(ci.c_str(), "ci 0 0 %lf %lf %lf 1 0", &r, &sa, &ea), 3) << ci;
  };
  double r[2], sa[2], ea[2];
  arcEnds(out[2], r[0], sa[0], ea[0]);
  arcEnds(out[3], r[1], sa[1], ea[1]);
  for (int e = 0; e < 2; ++e) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(out[4 + e].c_str(), "%lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4)
        << out[4 + e];
    const double a0 = (e == 0 ? sa[0] : ea[0]) * std::numbers::pi / 180,
                 a1 = (e == 0 ? sa[1] : ea[1]) * std::numbers::pi / 180;
    EXPECT_NEAR(x1, r[0] * std::cos(a0), 1e-9) << out[4 + e];
    EXPECT_NEAR(y1, r[0] * std::sin(a0), 1e-9) << out[4 + e];
    EXPECT_NEAR(x2, r[1] * std::cos(a1), 1e-9) << out[4 + e];
    EXPECT_NEAR(y2, r[1] * std::sin(a1), 1e-9) << out[4 + e];
  }
}

// 元の線と同じ: each element's copy in the colour, type and width the host
// sent with it; only changes are written.
TEST(OffsetRun, CopiesInTheSourcesOwnAttributes) {
  TOneLineTable own = Settings(1, 2);
  own.col = kSameAsSource;
  own.ltp = kSameAsSource;
  own.wid = kWidthSameAsSource;
  const std::string l =
      "lw0\nlc3\n100 0 200 0\nlc4\nlt2\nlw25\n200 0 200 100\nhp1 100 0\nhp2 150 10\n";
  EXPECT_EQ(RunEngine(l, own),
            (Lines{"lc3", "lt1", "lw0", "100 1 199 1", "lc4", "lt2", "lw25", "199 1 199 100", "lc3",
                   "lt1", "lw0", "100 2 198 2", "lc4", "lt2", "lw25", "198 2 198 100"}));
  // Only the colour follows the source; type and width are the settings'.
  TOneLineTable colour = Settings(1, 1);
  colour.col = kSameAsSource;
  colour.ltp = 3;
  colour.wid = 13;
  EXPECT_EQ(RunEngine(l, colour),
            (Lines{"lc3", "lt3", "lw13", "100 1 199 1", "lc4", "199 1 199 100"}));
  // A circle in its own colour; caps in the colour of the element at their end.
  EXPECT_EQ(RunEngine("lc5\nci 0 0 10\nhp1 10 0\nhp2 20 0\n", own),
            (Lines{"lc5", "lt1", "ci 0 0 11", "ci 0 0 12"}));
  TOneLineTable caps = WithCaps(Settings(1, 1));
  caps.col = kSameAsSource;
  EXPECT_EQ(RunEngine(l, caps), (Lines{"lc3", "lt1", "lw0", "100 1 199 1", "lc4", "199 1 199 100",
                                       "lc3", "100 -1 201 -1", "lc4", "201 -1 201 100", "lc3",
                                       "100 1 100 -1", "lc4", "199 100 201 100"}));
}

class EscapeHeld : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetEscapeKeyForTesting(platform::KeyOverride::Held); }
  void TearDown() override { platform::SetEscapeKeyForTesting(platform::KeyOverride::None); }
};

TEST_F(EscapeHeld, StopsChainModeBeforeTheFirstRepetition) {
  EXPECT_EQ(RunEngine("100 0 200 0\n200 0 200 100\nhp1 100 0\nhp2 150 10\n", Settings(1, 5)),
            Lines{});
}

TEST_F(EscapeHeld, StopsBothSidesOfChainMode) {
  EXPECT_EQ(RunEngine("100 0 200 0\nhp1 100 0\nhp2 150 10\n", BothSides(1, 5)), Lines{});
}

TEST_F(EscapeHeld, StopsChainModeAtTheLargestCountThatFits) {
  // The interval check before the first repetition must not walk the count.
  EXPECT_EQ(RunEngine("100 0 200 0\n200 0 200 100\nhp1 100 0\nhp2 150 10\n", Settings(1, 5000000)),
            Lines{});
}

TEST_F(EscapeHeld, StopsCircleModeBeforeTheFirstRepetition) {
  EXPECT_EQ(RunEngine("ci 0 0 10\nhp1 10 0\nhp2 20 0\n", Settings(1, 1)), Lines{});
  EXPECT_EQ(RunEngine("ci 0 0 10\nhp1 10 0\nhp2 20 0\n", BothSides(1, 5)), Lines{});
}

// The bound on the answer is checked before anything is sent. With Escape
// held a run that fits sends nothing either, so the counts at the very edge
// are checked without making ten million figures.
TEST_F(EscapeHeld, AnswersBeyondTheBoundAreRefusedWithTheCountThatFits) {
  const int most = std::numeric_limits<int>::max();
  const std::string wall = "0 0 100 0\n100 0 100 100\n100 100 0 100\nhp1 0 0\nhp2 50 10\n";
  const std::string circle = "ci 0 0 10\nhp1 10 0\nhp2 20 0\n";
  const std::string inward = "ci 0 0 10\nhp1 10 0\nhp2 1 0\n";
  struct BoundCase {
    const char* name;
    std::string selection;
    TOneLineTable pa;
    int64_t fits;  // -1: not refused
  };
  const BoundCase cases[] = {
      {"3 lines, the largest count", wall, Settings(1, most), 3333333},
      {"3 lines, the count that fits", wall, Settings(1, 3333333), -1},
      {"3 lines, one more", wall, Settings(1, 3333334), 3333333},
      {"3 lines on both sides, the count that fits", wall, BothSides(1, 1666666), -1},
      {"3 lines on both sides, one more", wall, BothSides(1, 1666667), 1666666},
      {"circle outwards, the largest count", circle, Settings(1, most), 10000000},
      {"circle outwards, the count that fits", circle, Settings(1, 10000000), -1},
      {"circle outwards, one more", circle, Settings(1, 10000001), 10000000},
      // Inwards only 9 circles are drawn, whatever the count.
      {"circle inwards, the largest count", inward, Settings(1, most), -1},
      {"circle on both sides, 9 inside and the rest outside", circle, BothSides(1, 9999991), -1},
      {"circle on both sides, one more", circle, BothSides(1, 9999992), 5000000},
  };
  for (const BoundCase& c : cases) {
    int64_t fits = -1;
    Lines sent;
    try {
      sent = RunEngine(c.selection, c.pa);
    } catch (const OffsetRunError& e) {
      EXPECT_EQ(e.reason, OffsetFailure::TooManyFigures) << c.name;
      fits = e.fittingCount;
    }
    EXPECT_EQ(fits, c.fits) << c.name;
    EXPECT_EQ(sent, Lines{}) << c.name;
  }
}

// The processing run: the layer lines first (bz for a drawing in paper
// units), then in run mode 1 or 2 exactly what the engine sends; an empty
// selection is told unless the count is 0, and a refusal is returned with
// nothing of the copies sent.
TEST(OffsetRun, ProcessingRunSendsLayerLinesThenTheEngines) {
  const std::string line = "100 0 200 0\nhp1 100 0\nhp2 150 10\n";
  const std::string scaleZero = "hs 1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1\nbz\n";
  struct ProcessingCase {
    const char* name;
    std::string selection;
    int cnt, mode;
    Lines layers;
    bool copies, nothingSelected;
    std::optional<OffsetFailure> refused;
  } cases[] = {
      {"mode 1", line, 2, 1, {"lg3", "ly0"}, true, false, {}},
      {"mode 2", line, 2, 2, {"lg3", "ly0"}, true, false, {}},
      {"paper units", "bz\n" + line, 2, 1, {"bz", "lg3", "ly0"}, true, false, {}},
      {"settings only", line, 2, 0, {"lg3", "ly0"}, false, false, {}},
      {"empty selection", "hp1 0 0\nhp2 1 1\n", 2, 1, {"lg3", "ly0"}, false, true, {}},
      {"empty selection, count 0", "hp1 0 0\nhp2 1 1\n", 0, 1, {"lg3", "ly0"}, false, false, {}},
      {"scale 0",
       scaleZero + line,
       2,
       1,
       {"bz", "lg3", "ly0"},
       false,
       false,
       OffsetFailure::IntervalNotFinite},
  };
  for (const ProcessingCase& c : cases) {
    TJGdata jg;
    jg.ReadTempText(platform::FromUtf8(std::string(kHeader) + c.selection));
    jg.S_Init();
    const RunOutcome run = RunProcessing(jg, Settings(5, c.cnt), c.mode);
    Lines expected = c.layers;
    if (c.copies) {
      const Lines copies = RunEngine(c.selection, Settings(5, c.cnt), c.mode);
      ASSERT_FALSE(copies.empty()) << c.name;
      expected.insert(expected.end(), copies.begin(), copies.end());
    }
    EXPECT_EQ(Sent(jg), expected) << c.name;
    EXPECT_EQ(run.sentBefore, static_cast<int>(c.layers.size())) << c.name;
    EXPECT_EQ(run.nothingSelected, c.nothingSelected) << c.name;
    EXPECT_EQ(run.refused ? std::optional(run.refused->reason) : std::nullopt, c.refused) << c.name;
  }
}

TEST(OffsetRun, IntervalAtInfinityDrawsNothing) {
  // Layer group 3 with a scale of 0 in a drawing kept in paper units.
  const std::string zero = "hs 1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1\nbz\n";
  for (const std::string sel :
       {"100 0 200 0\nhp1 100 0\nhp2 150 10\n", "ci 0 0 10\nhp1 10 0\nhp2 20 0\n"}) {
    TJGdata jg;
    jg.ReadTempText(platform::FromUtf8(std::string(kHeader) + zero + sel));
    jg.S_Init();
    const int before = jg.t_MemN;
    EXPECT_THROW(OffsetRun(jg, Settings(1, 3), 1), std::runtime_error) << sel;
    EXPECT_EQ(jg.t_MemN, before) << sel;
    // Run mode 2 does not use the scale and still draws.
    OffsetRun(jg, Settings(1, 1), 2);
    EXPECT_GT(jg.t_MemN, before) << sel;
  }
}

TEST(OffsetRun, LargestCountInwardEndsWithTheLastDrawableCircle) {
  const int most = std::numeric_limits<int>::max();
  RunCases({
      {"circle of radius 10, interval 1",
       "ci 0 0 10\nhp1 10 0\nhp2 1 0\n",
       Settings(1, most),
       1,
       {"lc2", "lt1", "ci 0 0 9", "ci 0 0 8", "ci 0 0 7", "ci 0 0 6", "ci 0 0 5", "ci 0 0 4",
        "ci 0 0 3", "ci 0 0 2", "ci 0 0 1"}},
      // Semi-axes 10 and 5: the copy at 4 inward keeps 6 and 1; at 8 the
      // smaller one would be negative, so the copies stop there.
      {"closed ellipse",
       "ci 0 0 10 0 360 0.5 0\nhp1 10 0\nhp2 1 0\n",
       Settings(4, most),
       1,
       {"lc2", "lt1", "ci 0 0 6 0 360 0.166666666666667 0"}},
      {"closed tilted ellipse whose second semi-axis is the larger",
       "ci 0 0 4 0 360 2.5 30\nhp1 0 0\nhp2 1 0\n",
       Settings(1.5, most),
       1,
       {"lc2", "lt1", "ci 0 0 2.5 0 360 3.4 30", "ci 0 0 1 0 360 7 30"}},
      {"run mode 2 inside",
       "ci 0 0 10\nhp1 10 0\nhp2 0 4\n",
       Settings(99, most),
       2,
       {"lc2", "lt1", "ci 0 0 4"}},
      {"nothing drawable at all: the attributes once",
       "ci 0 0 10\nhp1 10 0\nhp2 1 0\n",
       Settings(20, most),
       1,
       {"lc2", "lt1"}},
  });
}

TEST(OffsetRun, LargestCountWithAnIntervalThatOverflowsIsRefused) {
  for (const std::string sel :
       {"ci 0 0 10\nhp1 10 0\nhp2 1 0\n", "100 0 200 0\nhp1 100 0\nhp2 150 10\n"}) {
    EXPECT_THROW(RunEngine(sel, Settings(1e300, std::numeric_limits<int>::max())),
                 std::runtime_error)
        << sel;
  }
}

// The interval is checked once, at the last repetition. Against a check of
// every repetition, on scales and intervals at the edges of the reals.
TEST(OffsetRun, CheckAtTheLastRepetitionAgreesWithACheckOfEach) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double dists[] = {0, 1, -1, 2.5e-320, 1e308, -1e308, 6e307, inf, -inf, nan};
  const double scales[] = {0, 1, 50, 4e-324, 1e-300, 1e300, 1.7e308, inf, nan};
  int refused = 0, cases = 0;
  for (double dist : dists)
    for (double scale : scales)
      for (bool zusun : {false, true})
        for (bool zusu : {false, true})
          for (int cnt : {1, 2, 3, 5}) {
            bool anyInfinite = false;
            for (int k = 1; k <= cnt; ++k) {
              double o = k * dist;
              if (zusun) o = o / scale;
              if (zusu) o = o * scale;
              anyInfinite = anyInfinite || !std::isfinite(o);
            }
            TJGdata jg;
            jg.ReadTempText(
                platform::FromUtf8(std::string(kHeader) + "100 0 200 0\nhp1 100 0\nhp2 150 10\n"));
            jg.LGrpScale[3] = scale;
            jg.Zusun = zusun;
            jg.S_Init();
            bool threw = false;
            try {
              OffsetRun(jg, Settings(dist, cnt, zusu), 1);
            } catch (const OffsetRunError& e) {
              // Copies at distance 0 are refused for a reason of their own.
              threw = e.reason == OffsetFailure::IntervalNotFinite;
            }
            EXPECT_EQ(threw, anyInfinite) << "dist " << dist << " scale " << scale << " bz "
                                          << zusun << " paper mm " << zusu << " count " << cnt;
            refused += threw;
            ++cases;
          }
  // Both outcomes are well represented.
  EXPECT_GT(refused, cases / 5);
  EXPECT_LT(refused, cases - cases / 5);
}

}  // namespace
}  // namespace k524

namespace k524 {
namespace {

TEST(OffsetRun, CopiesOnTheSelectionItselfAreRefusedBeforeAnythingIsSent) {
  struct ZeroCase {
    const char* name;
    std::string selection;
    TOneLineTable pa;
    int mode;
    bool refused;
  };
  const std::string chain = "100 0 200 0\n200 0 200 100\n";
  const std::string arcChain = "ci 0 0 10 0 90 1 0\n";
  const ZeroCase cases[] = {
      {"mode 1, interval 0, chain", chain + "hp1 100 0\nhp2 150 10\n", Settings(0, 3), 1, true},
      {"mode 1, interval 0, circle", "ci 0 0 10\nhp1 10 0\nhp2 20 0\n", Settings(0, 1), 1, true},
      {"mode 1, interval 0 in paper mm", chain + "hp1 100 0\nhp2 150 10\n", Settings(0, 2, true), 1,
       true},
      {"mode 1, negative zero", chain + "hp1 100 0\nhp2 150 10\n", Settings(-0.0, 1), 1, true},
      {"mode 1, a count of 0 stays silent", chain + "hp1 100 0\nhp2 150 10\n", Settings(0, 0), 1,
       false},
      {"mode 1, a tiny interval whose last copy still lies on the selection",
       chain + "hp1 100 0\nhp2 150 10\n", Settings(1e-13, 3), 1, true},
      {"mode 1, a small interval is a real one", chain + "hp1 100 0\nhp2 150 10\n",
       Settings(1e-6, 1), 1, false},
      {"mode 2, side point on the first line", chain + "hp1 100 0\nhp2 150 0\n", Settings(5, 2), 2,
       true},
      {"mode 2, side point on the line's extension", chain + "hp1 100 0\nhp2 300 0\n",
       Settings(5, 2), 2, true},
      {"mode 2, side point on the circle", "ci 0 0 10\nhp1 10 0\nhp2 0 10\n", Settings(5, 1), 2,
       true},
      {"mode 2, side point on the first arc", arcChain + "hp1 10 0\nhp2 0 10\n", Settings(5, 1), 2,
       true},
      {"mode 2, side point off the chain", chain + "hp1 100 0\nhp2 150 10\n", Settings(0, 2), 2,
       false},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.ReadTempText(platform::FromUtf8(std::string(kHeader) + c.selection));
    jg.S_Init();
    const int before = jg.t_MemN;
    if (c.refused) {
      try {
        OffsetRun(jg, c.pa, c.mode);
        ADD_FAILURE() << "the run was not refused";
      } catch (const OffsetRunError& e) {
        EXPECT_EQ(e.reason, OffsetFailure::ZeroInterval);
      }
      EXPECT_EQ(jg.t_MemN, before) << "nothing sent";
    } else {
      EXPECT_NO_THROW(OffsetRun(jg, c.pa, c.mode));
      if (c.pa.cnt == 0) {
        EXPECT_EQ(jg.t_MemN, before);
      } else {
        EXPECT_GT(jg.t_MemN, before);
      }
    }
  }
}

}  // namespace
}  // namespace k524
