// Whole processing runs compared byte for byte with expected files
// (tests/e2e/cases/<name>.txt and <name>.expected.txt): most worked out by
// hand, the rest recorded from the Linux program once their drawings had
// been checked (marked below).
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace k524::e2e {
namespace {

struct Case {
  const char* name;
  int mode;
  HostSettings settings;
  int exitCode;
  const char* input = nullptr;  // the input of another case; none: <name>.txt
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostRun : public ::testing::TestWithParam<Case> {};

TEST_P(HostRun, RewritesTheExchangeFileAsExpected) {
  const Case& c = GetParam();
  const fs::path dir = test::SourceDir() / "tests" / "e2e" / "cases";
  const std::string input =
      test::ReadBytes(dir / (std::string(c.input ? c.input : c.name) + ".txt"));
  const std::string expected = test::ReadBytes(dir / (std::string(c.name) + ".expected.txt"));
  const auto r = RunAsHost(input, c.settings, c.mode);
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.output, expected);
  if (HasFailure()) {
    ADD_FAILURE() << "kept in " << KeepFailure(c.name, input, r.output, expected).string();
  }
}

const Case kCases[] = {
    {"circle-outward", 1, {.dist = 2, .cnt = 3}, 0},
    // The third copy would have a negative radius: nothing for it.
    {"circle-inward-past-centre", 1, {.dist = 4, .cnt = 3}, 0},
    {"ellipse-closed", 1, {.dist = 2, .col = 3, .ltp = 2, .cnt = 2}, 0},
    // Open U given out of order; the copies lie inside, 10 apart.
    {"chain-open", 1, {.dist = 10, .cnt = 2}, 0},
    {"chain-closed", 1, {.dist = 10, .cnt = 2}, 0},
    // Run mode 2: the first copy passes through the side point 5 away.
    {"chain-mode2", 2, {.dist = 999, .cnt = 2}, 0},
    {"cnt-zero", 1, {.dist = 10, .cnt = 0}, 0},
    {"paper-mm", 1, {.dist = 2, .zusu = true, .cnt = 1}, 0},
    {"paper-drawing-real-mm", 1, {.dist = 2, .cnt = 1}, 0},
    {"paper-drawing-paper-mm", 1, {.dist = 2, .zusu = true, .cnt = 1}, 0},
    // A layer group with the scale 0 would put the copies at infinity: the
    // run draws nothing at all and says so.
    {"scale-zero", 1, {.dist = 2, .cnt = 1}, 1},
    {"utf8-bom", 1, {.dist = 2, .cnt = 1}, 0},
    // Line, tilted elliptic arc, line, circular arc, line: too many digits to
    // work out by hand. Recorded from the Linux program, so that the Windows
    // program is held to the same bytes; test_geometry checks such chains.
    {"recorded-mixed-arcs", 1, {.dist = 6, .cnt = 3}, 0},
    // 両側: the same copies as above, then as many on the other side.
    {"chain-open-both", 1, {.dist = 10, .cnt = 2, .both = true}, 0, "chain-open"},
    {"chain-closed-both", 1, {.dist = 10, .cnt = 2, .both = true}, 0, "chain-closed"},
    {"chain-mode2-both", 2, {.dist = 999, .cnt = 2, .both = true}, 0, "chain-mode2"},
    // Inward first: 6, 2 and nothing for -2; then 14, 18, 22 outward.
    {"circle-inward-both", 1, {.dist = 4, .cnt = 3, .both = true}, 0, "circle-inward-past-centre"},
    {"ellipse-closed-both",
     1,
     {.dist = 2, .col = 3, .ltp = 2, .cnt = 2, .both = true},
     0,
     "ellipse-closed"},
    // Everyday drawings whose joints sit on tangents and half-circle chords,
    // recorded once their drawings had been checked: a running track offset
    // outwards meets its bends at the tangent points (no joint arcs); a
    // room turned 2 degrees keeps its tangent fillet as one arc from 272 to
    // 2 degrees; the semicircular bay of a closed room offset inwards keeps
    // its arc (radius 880, then 760), cut by the offset walls.
    {"stadium-closed-out", 1, {.dist = 100, .cnt = 3}, 0},
    {"room-fillet-rotated-2deg", 1, {.dist = 150, .cnt = 2}, 0},
    {"room-bay-closed-in", 1, {.dist = 120, .cnt = 2}, 0},
    // Drawings as the host writes them (15 significant digits, Shift-JIS).
    // A line, an arc of r 326 and a line 1.9e6 from the origin: the arc's
    // ends computed from its written centre miss the written line ends by
    // 7e-9 and 8.6e-9, rounding alone, so the chain holds: line, arc r 276
    // over the arc's own span, line.
    {"host-digits-far-from-origin", 1, {.dist = 50, .cnt = 1}, 0},
    // A road: straight, curve of r 439.695 m, straight. The arc's end lies
    // 1.6e-10 off the written line end; the copies meet at the tangent
    // points, the curve at r - 1000 on the side point's side.
    {"road-curve-large-radius", 1, {.dist = 1000, .cnt = 1}, 0},
    // Lines tangent to a 2000 x 1000 elliptic arc. Outward the joint arcs
    // round the tangent points the short way (16 and 19 degrees); inward the
    // line's copy runs on to its crossing with the shrunk ellipse beyond the
    // tangent point, over the ellipse's bulge towards the source.
    {"ellipse-tangent-outer", 1, {.dist = 100, .cnt = 2}, 0},
    {"ellipse-tangent-inner", 1, {.dist = 100, .cnt = 2}, 0},
    // A 5 mm detail 4.3e6 from the origin, offset 0.05 to the inside of its
    // arc: r 1.148 over the arc's own span.
    {"small-detail-far-from-origin", 1, {.dist = 0.05, .cnt = 1}, 0},
    // A closed tilted ellipse with semi-axes 1515 and 643 offset 1030 inward:
    // its smaller semi-axis would be negative, so no copy (only attributes).
    {"ellipse-circle-mode-past-minor-axis", 1, {.dist = 1030, .cnt = 2}, 0},
    // A wall line with its finishes: steps 150 and 12.5 over four copies
    // (150, 162.5, 312.5, 325) on both sides, closed across each end from
    // the outermost copy on one side to that on the other.
    {"wall-steps-both-caps",
     1,
     {.dist = 150, .cnt = 4, .both = true, .steps = "150 12.5", .caps = true},
     0,
     "wall-line"},
    // Each line's copies in its own colour, line type and width; only the
    // changes are written.
    {"l-three-colours-own-attributes",
     1,
     {.dist = 10, .col = -1, .ltp = -1, .wid = -2, .cnt = 2},
     0,
     "l-three-colours"},
    // Radii 110, 115, 125 outside, then 90, 85, 75 inside; no caps round a circle.
    {"circle-steps-both",
     1,
     {.dist = 10, .cnt = 3, .both = true, .steps = "10 5", .caps = true},
     0,
     "circle-r100"},
    // An arc of r 10 written with tilt 180, then a line: the joint arc at
    // its end turns the 130 degrees that the same arc written untilted gets
    // (320 to 90), not the 230 the other way round.
    {"tilted-arc-joint", 1, {.dist = 3, .cnt = 1}, 0},
    {"tilted-arc-joint-untilted-twin", 1, {.dist = 3, .cnt = 1}, 0},
    // One arc of r 10 over 0 to 349 degrees, the side point at its centre:
    // inside (r 8, r 9) over the arc's own span, not outside or a sliver.
    {"near-full-arc-inward", 1, {.dist = 2, .cnt = 1}, 0},
    {"near-full-arc-inward-1", 1, {.dist = 1, .cnt = 1}, 0},
    // Two lines and an arc of 316 degrees, none touching another: only the
    // line whose end is nearest to the start point is offset, six times, with
    // no connector to anything (test_offset_copy joins the three as the
    // ordering lists them).
    {"near-full-arc-crossed-by-line", 1, {.dist = 4, .cnt = 6}, 0},
    // Range selections (host-written): only the chain linked to the start
    // element is offset, and a closed one to the side point's side. A closed
    // room whose left wall the host wrote first, the side point below it:
    // two copies outside, 150 and 300 from it.
    {"room-side-point-outside", 1, {.dist = 150, .cnt = 2}, 0},
    // The same room caught with a furniture line inside it, side point
    // inside: two closed copies inside; nothing for the furniture line.
    {"room-with-stray-line", 1, {.dist = 150, .cnt = 2}, 0},
    // Two separate walls: the copy of the lower one, through whose end the
    // start point was indicated, and nothing across the gap.
    {"two-separate-walls", 1, {.dist = 200, .cnt = 1}, 0},
    // A room 6000 x 4000 offset inward at 450: copies 1 to 4 fit; 5 and 6
    // would be the room turned inside out, so nothing is drawn for them.
    {"room-too-many-copies", 1, {.dist = 450, .cnt = 6}, 0},
    // A room with an alcove 400 wide, offset 300 inward: the copy passes
    // straight below the alcove; the loop into it, nearer than 300 to its
    // walls, is cut away.
    {"narrow-alcove", 1, {.dist = 300, .cnt = 1}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace k524::e2e
