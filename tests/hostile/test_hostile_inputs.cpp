// The program on hostile but plausible exchange files: degenerate figures,
// extreme coordinates, dense and huge selections, odd encodings. Whatever
// the input, it ends in bounded time and leaves a file the host can read.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "hostile_support.h"

namespace k524::hostile {
namespace {

// Joins the parts with single spaces and no space at either end; for example {"0","9","10","15"}
// becomes "0 9 10 15". A part is preceded by a space only once the string built so far is
// non-empty.
std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : " ") + p;
  return s;
}

// Each case holds a name, the exchange file's text and host settings; {} leaves the settings at
// their defaults. The figures hit zero, negative or full-turn values that geometry code often
// divides by or loops on.
TEST(HostileInputs, DegenerateFigures) {
  const Case cases[] = {
      {"zero-length lines", WithHeader({"hp1 5 5", "hp2 6 6", "5 5 5 5", "0 0 0 0"}), {}},
      {"zero-length line in a chain",
       WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 0", "10 0 10 10"}),
       {}},
      {"zero radius circle", WithHeader({"hp1 0 0", "hp2 1 1", "ci 0 0 0"}), {}},
      {"negative radius circle", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 -10"}), {}},
      {"arc of flatness 0", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 90 0 0"}), {}},
      {"arc of negative flatness", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 90 -1 0"}), {}},
      {"closed arc of flatness 0", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 360 0 0"}), {}},
      {"closed arc of negative flatness",
       WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 360 -0.5 30"}),
       {}},
      {"arc of span 0", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 30 30 1 0"}), {}},
      {"arc of span 360", WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 360 1 0"}), {}},
      {"arc of span 720 and -360",
       WithHeader({"hp1 10 0", "hp2 20 0", "ci 0 0 10 0 720 1 0", "ci 0 0 5 360 0 1 0"}),
       {}},
      {"arc of radius 0 in a chain",
       WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "ci 10 0 0 0 90 1 0", "10 0 10 10"}),
       {}},
      {"all points equal",
       WithHeader({"hp1 3 3", "hp2 3 3", "3 3 3 3", "3 3 3 3", "ci 3 3 0 0 90 1 0", "ci 3 3 0"}),
       {}},
      {"side point on the chain", WithHeader({"hp1 0 0", "hp2 5 0", "0 0 10 0", "10 0 10 10"}), {}},
      {"no indicated points", WithHeader({"0 0 10 0", "10 0 10 10", "ci 50 50 5"}), {}},
      {"interval 0", WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 10"}),
       HostSettings{.dist = "0", .cnt = "4"}},
      {"negative interval", WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 10"}),
       HostSettings{.dist = "-25"}},
      {"back and forth on one line",
       WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 0 0", "0 0 10 0"}),
       {}},
      {"hairpin of arcs",
       WithHeader({"hp1 10 0", "hp2 0 0", "ci 0 0 10 0 180 1 0", "ci 0 0 10 180 0 1 0",
                   "ci 0 0 10 0 180 1 0"}),
       {}},
  };
  // Cases go through ExpectReadableOutcome one at a time, so one degenerate figure cannot hide
  // another.
  for (const Case& c : cases) ExpectReadableOutcome(c);
}

// The values sit near the ends of the double range, where sums, products and squared lengths can
// overflow to infinity or underflow to zero.
TEST(HostileInputs, HugeAndTinyCoordinates) {
  const Case cases[] = {
      {"coordinates of 1e300",
       WithHeader({"hp1 1e300 1e300", "hp2 0 0", "1e300 1e300 -1e300 1e300",
                   "-1e300 1e300 -1e300 -1e300"}),
       {}},
      {"interval of 1e300 on a small chain",
       WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 10", "ci 10 20 10 270 360 1 0"}),
       HostSettings{.dist = "1e300", .cnt = "5"}},
      {"circle of radius 1e300",
       WithHeader({"hp1 1e300 0", "hp2 2e300 0", "ci 0 0 1e300", "ci 0 0 1e300 0 90 0.5 45"}),
       HostSettings{.dist = "1e299"}},
      {"circle of radius 1e308 outward",
       WithHeader({"hp1 1e308 0", "hp2 -1e308 1e308", "ci 0 0 1e308"}),
       HostSettings{.dist = "1e308", .cnt = "2"}},
      {"coordinates of 1e-300",
       WithHeader({"hp1 0 0", "hp2 0 1e-300", "1e-300 0 2e-300 0", "2e-300 0 2e-300 1e-300"}),
       HostSettings{.dist = "1e-300"}},
      {"circle of radius 1e-300", WithHeader({"hp1 0 0", "hp2 1 0", "ci 0 0 1e-300"}), {}},
      {"arc of radius 1e-300 and flatness 1e300",
       WithHeader({"hp1 0 0", "hp2 1 0", "ci 0 0 1e-300 0 90 1e300 0", "0 0 1 1"}),
       {}},
      {"indicated points far away",
       WithHeader({"hp1 1e300 -1e300", "hp2 -1e300 1e300", "0 0 10 0", "10 0 10 10", "10 10 0 10",
                   "0 10 0 0"}),
       {}},
      {"interval too large for a real", WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0"}),
       HostSettings{.dist = "1e308", .cnt = "5"}},
      {"scale 0 with the paper flag",
       Lines({"bz", "hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "lg0", "ly0", "hp1 0 0", "hp2 0 1",
              "0 0 10 0"}),
       {}},
  };
  for (const Case& c : cases) ExpectReadableOutcome(c);
}

// Lines that reach the largest real have no finite offset: rather than copies
// at "NAN", the run refuses and the host gets the empty answer.
TEST(HostileInputs, LinesAtTheLargestRealsDrawNothingAndFail) {
  // The first segment runs from minus to plus the largest finite double, so its length alone is
  // not a finite number.
  const std::string input =
      WithHeader({"hp1 -1.7976931348623157e308 0", "hp2 0 1",
                  "-1.7976931348623157e308 0 1.7976931348623157e308 0",
                  "1.7976931348623157e308 0 1.7976931348623157e308 1.7976931348623157e308"});
  // Both run modes must refuse the same way.
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(std::string("run mode ") + mode);
    // Each mode gets a fresh folder, so the second run never reads the first run's answer.
    test::TempDir dir;
    HostRun o = RunAsHost(dir, input, {}, mode);
    EXPECT_EQ(o.exitCode, 1);
    // The whole answer must be exactly "hq" and a line end: no figure line may be written before
    // the failure.
    EXPECT_EQ(o.output, "hq\r\n");
  }
}

TEST(HostileInputs, ACopyWhoseTextWouldReadBackInfiniteDrawsNothingAndFails) {
  // The copy's end stays at the largest real, whose 15-digit text reads back
  // as infinite: the run refuses instead of writing it.
  test::TempDir dir;
  // A single vertical segment reaching the largest real, with the side point at (10, 0) and one
  // copy at interval 10.
  HostRun o = RunAsHost(dir, WithHeader({"hp1 0 0", "hp2 10 0", "0 0 0 1.7976931348623157e308"}),
                        HostSettings{.dist = "10", .cnt = "1"}, "1");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.output, "hq\r\n");
}

TEST(HostileInputs, ARunThatCannotComputeItsIntervalDrawsNothingAndFails) {
  // 5 × 1e308 is beyond the largest real: the run refuses and the host gets
  // the empty answer rather than copies at infinity.
  test::TempDir dir;
  HostRun o = RunAsHost(dir, WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0"}),
                        HostSettings{.dist = "1e308", .cnt = "5"}, "1");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.output, "hq\r\n");
}

TEST(HostileInputs, EveryElementTouchingEveryOther) {
  // A star: 60 lines and 20 arcs all through the origin.
  std::vector<std::string> star{"hp1 0 0", "hp2 1 3"};
  // Sixty directions 6° apart cover 0° to 354°; for example, i = 15 gives 90°, a line from the
  // origin to roughly (0, 100).
  for (int i = 0; i < 60; ++i) {
    const double a = i * 6.0 * std::numbers::pi / 180.0;
    std::ostringstream l;
    // With 15 significant digits, cos of 90° is written as a tiny non-zero number rather than 0,
    // so near-axis lines are slightly off the axis.
    l.precision(15);
    l << "0 0 " << 100 * std::cos(a) << " " << 100 * std::sin(a);
    star.push_back(l.str());
  }
  // Each arc has centre (50, 0) and radius 50, so its start at 180° lies on the origin; the end
  // angles run from 190 to 285 in steps of 5.
  for (int i = 0; i < 20; ++i)
    star.push_back("ci 50 0 50 180 " + std::to_string(190 + i * 5) + " 1 0");
  // A complete graph on 8 points: every pair joined.
  std::vector<std::string> complete{"hp1 0 0", "hp2 5 5"};
  // Point i is (i*10 % 30, i*i % 17); for example, i = 3 gives (0, 9) and i = 7 gives (10, 15).
  // The eight points are distinct, and the 28 pairs each give one segment.
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j)
      complete.push_back(Join({std::to_string(i * 10 % 30), std::to_string(i * i % 17),
                               std::to_string(j * 10 % 30), std::to_string(j * j % 17)}));
  // Overlapping copies: the same square drawn five times.
  std::vector<std::string> copies{"hp1 0 0", "hp2 5 5"};
  // Five passes over the same four sides give 20 segments, each lying exactly on top of four
  // others.
  for (int k = 0; k < 5; ++k)
    for (const char* l : {"0 0 10 0", "10 0 10 10", "10 10 0 10", "0 10 0 0"}) copies.push_back(l);
  const Case cases[] = {{"star", WithHeader(star), HostSettings{.cnt = "4"}},
                        {"complete graph", WithHeader(complete), HostSettings{.cnt = "4"}},
                        {"overlapping copies", WithHeader(copies), HostSettings{.cnt = "4"}}};
  for (const Case& c : cases) ExpectReadableOutcome(c);
}

TEST(HostileInputs, HundredThousandRandomSegments) {
  // The fixed seed makes the 100,000 segments the same on every run, so a slow or failing run can
  // be repeated.
  std::mt19937 gen(524);
  std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
  std::vector<std::string> body{"hp1 0 0", "hp2 10 10"};
  // Linked end to end from the start point: only what is linked is offset.
  double x = 0, y = 0;
  // Each segment starts at the previous end, so all of them form one chain from the start point
  // (0, 0).
  for (int i = 0; i < 100000; ++i) {
    const double nx = coord(gen), ny = coord(gen);
    std::ostringstream l;
    // Ten significant digits are used for both ends, so the written start of each segment matches
    // the written end of the one before it.
    l.precision(10);
    l << x << " " << y << " " << nx << " " << ny;
    body.push_back(l.str());
    x = nx, y = ny;
  }
  test::TempDir dir;
  // The clock starts after the input is built, so the timing covers only the run itself.
  const auto started = std::chrono::steady_clock::now();
  // A 300-second limit replaces the default, to allow for the size of the input.
  HostRun o =
      RunAsHost(dir, WithHeader(body), HostSettings{.cnt = "2"}, "1", std::chrono::seconds(300));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(o.exitCode, 0);
  // An empty string from CheckWrittenFile means the answer passed its grammar check.
  EXPECT_EQ(grammar::CheckWrittenFile(o.output), "");
  // Two copies of a chain of 100,000 segments and their joints, of which
  // crossing removal takes at most every second entry.
  EXPECT_GT(std::count(o.output.begin(), o.output.end(), '\n'), 200000 / 2);
  // The elapsed whole seconds go into the test report as a property, for tracking speed without
  // failing the test.
  RecordProperty("seconds",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(took).count()));
}

TEST(HostileInputs, OddFilesAndEncodings) {
  // A minimal valid chain, shared by the encoding cases so that only the encoding differs.
  const std::string chain = WithHeader({"hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 10"});
  // Turns ASCII text into UTF-16 with the matching byte-order mark. Each byte is paired with a
  // zero byte, which is only correct for ASCII; for example, "hq" little-endian becomes FF FE 68
  // 00 71 00.
  auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
      // The zero byte comes first for big-endian and second for little-endian.
      out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
  };
  // The cases cover files with no content, partial multi-byte characters, embedded NULs, lone CR
  // line ends and an overlong line. Only the BOM marks the UTF-8 case.
  const Case cases[] = {
      {"only blank lines", "\r\n\r\n   \r\n\t\r\n\n\r", {}},
      {"empty file", "", {}},
      {"UTF-16 little-endian", utf16(chain, false), {}},
      {"UTF-16 big-endian", utf16(chain, true), {}},
      {"UTF-16 with an odd last byte", utf16(chain, false) + "0", {}},
      {"truncated Shift-JIS character at the end", chain + "0 0 5 5\x82", {}},
      {"truncated UTF-8 character at the end", "\xEF\xBB\xBF" + chain + "0 0 5 5\xE3\x81", {}},
      {"NUL bytes and binary noise", chain + std::string("\0\0\xFF\xFE\x01 0 0\0 1 1", 13), {}},
      {"lone CR line ends", "hq\rhp1 0 0\rhp2 0 1\r0 0 10 0\r10 0 10 10", {}},
      {"no line end at all", "0 0 10 0", {}},
      {"a line of 1000 fields",
       WithHeader({"hp1 0 0", std::string(4000, '1') + "0 0 1 1",
                   [] {
                     // Builds 1000 fields of "1", each followed by a space, trailing space
                     // included: 2000 characters in all.
                     std::string s;
                     for (int i = 0; i < 1000; ++i) s += "1 ";
                     return s;
                   }()}),
       {}},
  };
  // Every case must still end with a file the host can read, whatever was wrong with its input.
  for (const Case& c : cases) ExpectReadableOutcome(c);
}

}  // namespace
}  // namespace k524::hostile
