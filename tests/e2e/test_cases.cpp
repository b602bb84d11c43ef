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
