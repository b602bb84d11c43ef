// End-to-end tests of k524-view, the SVG stand-in for the host's drawing area:
// arcs bend counter-clockwise, tilted ellipses lean the right way, y points up.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace k524 {
namespace {

namespace fs = test::fs;

struct PagePt {
  double x, y;
};

struct SvgPath {
  std::string stroke;
  bool dashed = false;
  std::vector<PagePt> pts;
};

// Made absolute because the viewer is run with the temporary directory as its working directory.
fs::path ViewerPath() { return fs::absolute(test::BinaryDir() / "tools" / "k524-view"); }

// Renders the exchange file made of `lines` and returns the SVG text.
std::string Render(const std::vector<std::string>& lines, int* exitCode = nullptr) {
  // Each call gets its own directory, so one render never sees another's files; an empty string
  // comes back when no SVG was written, which parses to no paths.
  test::TempDir dir;
  test::WriteBytes(dir / "JWC_TEMP.TXT", test::CrLf(lines));
  const int rc = test::RunProgram(ViewerPath(), {"JWC_TEMP.TXT", "-o", "out.svg"}, dir.path());
  if (exitCode) *exitCode = rc;
  return fs::exists(dir / "out.svg") ? test::ReadBytes(dir / "out.svg") : std::string();
}

std::vector<SvgPath> StrokedPaths(const std::string& svg) {
  std::vector<SvgPath> paths;
  // Only self-closing paths whose `d` is followed directly by a lowercase six-digit stroke colour
  // are collected; group 3 holds the remaining attributes, searched for a dash array.
  const std::regex path("<path d=\"([^\"]*)\" stroke=\"(#[0-9a-f]{6})\"([^>]*)/>");
  // Reads only M and L commands with plain decimal numbers, in path order.
  const std::regex point("[ML](-?[0-9.]+) (-?[0-9.]+)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator();
       ++it) {
    SvgPath p;
    const std::string d = (*it)[1];
    p.stroke = (*it)[2];
    p.dashed = std::string((*it)[3]).find("stroke-dasharray") != std::string::npos;
    for (auto pt = std::sregex_iterator(d.begin(), d.end(), point); pt != std::sregex_iterator();
         ++pt) {
      p.pts.push_back({std::stod((*pt)[1]), std::stod((*pt)[2])});
    }
    paths.push_back(std::move(p));
  }
  return paths;
}

// SetUp asserts that the viewer exists, so a missing build fails with a hint instead of as empty
// output in every test.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "k524-view is a Linux developer tool";
#endif
    ASSERT_TRUE(fs::exists(ViewerPath())) << "build the k524-view target first";
  }
};

// A frame from (-20, -20) to (20, 20) fixes the page: 1000 px over 40 units,
// 24 px margin, so drawing (x, y) is page ((x + 20) * 25 + 24, (20 - y) * 25 + 24).
const std::vector<std::string> kFrame = {"lc2", "-20 -20 20 -20", "20 -20 20 20", "20 20 -20 20",
                                         "-20 20 -20 -20"};
// Inverts the frame's mapping: page (24, 24) gives drawing (-20, 20), and page (524, 524) gives
// (0, 0).
PagePt ToDrawing(const PagePt& p) { return {(p.x - 24) / 25 - 20, 20 - (p.y - 24) / 25}; }

// The frame's four lines come first, so they are paths 0 to 3 and the figure under test is
// paths[4].
std::vector<std::string> Framed(std::vector<std::string> lines) {
  std::vector<std::string> all = kFrame;
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

TEST_F(ViewTest, ArcRunsCounterClockwiseFromStartToEnd) {
  struct Case {
    std::string line;
    double sa, ea;  // degrees, the arc's own range
  };
  // Ends are given above the start so the range rises: 90 to 0 becomes 90 to 360, and 300 to 30
  // becomes 300 to 390.
  const Case cases[] = {
      {"ci 0 0 10 0 90 1 0", 0, 90},
      {"ci 0 0 10 90 0 1 0", 90, 360},  // across 0 degrees: three quarters
      {"ci 0 0 10 300 30 1 0", 300, 390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto paths = StrokedPaths(Render(Framed({"lc3", c.line})));
    ASSERT_EQ(paths.size(), 5u);
    const SvgPath& arc = paths[4];
    EXPECT_EQ(arc.stroke, "#00c000");
    ASSERT_GE(arc.pts.size(), 3u);
    const double pi = std::acos(-1.0);
    const PagePt first = ToDrawing(arc.pts.front()), last = ToDrawing(arc.pts.back());
    EXPECT_NEAR(first.x, 10 * std::cos(c.sa * pi / 180), 1e-3);
    EXPECT_NEAR(first.y, 10 * std::sin(c.sa * pi / 180), 1e-3);
    EXPECT_NEAR(last.x, 10 * std::cos(c.ea * pi / 180), 1e-3);
    EXPECT_NEAR(last.y, 10 * std::sin(c.ea * pi / 180), 1e-3);
    // Every point on the circle, with angles rising within the arc's range.
    double previous = -1;
    for (const PagePt& p : arc.pts) {
      const PagePt d = ToDrawing(p);
      EXPECT_NEAR(std::hypot(d.x, d.y), 10.0, 1e-3);
      // atan2 yields -180 to 180; adding 360 until the angle reaches the start brings it into the
      // range, e.g. a point at 15 degrees in the 300 to 390 case becomes 375.
      double a = std::atan2(d.y, d.x) * 180 / pi;
      while (a < c.sa - 0.5) a += 360;
      EXPECT_LE(a, c.ea + 0.5);
      // The 1e-6 slack allows equal neighbouring angles but no step backwards.
      EXPECT_GE(a, previous - 1e-6);
      previous = a;
    }
  }
}

TEST_F(ViewTest, TiltedEllipseLeansByItsTilt) {
  // Radius 16 with 0.25 gives a minor semi-axis of 4, tilted by 30 degrees, as the check below
  // assumes.
  const auto paths = StrokedPaths(Render(Framed({"lc9", "ci 0 0 16 0 360 0.25 30"})));
  ASSERT_EQ(paths.size(), 5u);
  const SvgPath& e = paths[4];
  EXPECT_EQ(e.stroke, "#ff80ff");
  ASSERT_GE(e.pts.size(), 100u);
  const double k = std::acos(-1.0) / 6;  // 30 degrees
  PagePt far{0, 0};
  for (const PagePt& p : e.pts) {
    const PagePt d = ToDrawing(p);
    // In the ellipse's own frame: (u / 16)^2 + (v / 4)^2 = 1.
    const double u = d.x * std::cos(k) + d.y * std::sin(k);
    const double v = -d.x * std::sin(k) + d.y * std::cos(k);
    EXPECT_NEAR(std::hypot(u / 16, v / 4), 1.0, 1e-3);
    // The point farthest from the centre is an end of the major axis.
    if (std::hypot(d.x, d.y) > std::hypot(far.x, far.y)) far = d;
  }
  // The far ends of the major axis lie up-right and down-left.
  EXPECT_GT(far.x * far.y, 0);
}

TEST_F(ViewTest, YPointsUpAndLineTypesDash) {
  // No frame here, so the three figures are paths 0 to 2 and only relative page positions are
  // checked.
  const auto paths = StrokedPaths(Render({"lc108", "lt1", "0 0 0 10", "lc102", "lt2", "0 0 10 0",
                                          "lt5", "pl", "0 5 5 5", "5 5 5 8", "#"}));
  ASSERT_EQ(paths.size(), 3u);
  const SvgPath& up = paths[0];
  EXPECT_EQ(up.stroke, "#000000");
  EXPECT_FALSE(up.dashed);
  ASSERT_EQ(up.pts.size(), 2u);
  // Page y shrinks as drawing y grows from 0 to 10.
  EXPECT_LT(up.pts[1].y, up.pts[0].y);  // drawn upwards on the page
  EXPECT_EQ(paths[1].stroke, "#ff0000");
  EXPECT_TRUE(paths[1].dashed);
  EXPECT_EQ(paths[2].pts.size(), 3u);  // the polyline group is one path
  EXPECT_TRUE(paths[2].dashed);
}

TEST_F(ViewTest, OutputFilesOfTheProgramAndEmptyFilesRender) {
  int rc = -1;
  // Group and layer lines produce no path, so only the line and the circle are stroked.
  const std::string svg = Render({"lg0", "ly0", "lc3", "lt1", "1 1 5 1", "ci 0 0 2"}, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(StrokedPaths(svg).size(), 2u);
  // A file holding only "hq" still yields a complete SVG document with no stroked paths.
  const std::string empty = Render({"hq"}, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(empty.find("</svg>"), std::string::npos);
  EXPECT_TRUE(StrokedPaths(empty).empty());
}

TEST_F(ViewTest, TextIsEscapedAndAMissingFileFails) {
  // The text runs from the first quote to the end of the line, so its later quote is content and
  // must come out escaped.
  const std::string svg = Render({"ch 0 0 10 0 \"a<b & \"c\""});
  EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos);
  test::TempDir dir;
  EXPECT_NE(test::RunProgram(ViewerPath(), {"none.txt", "-o", "out.svg"}, dir.path()), 0);
  EXPECT_FALSE(fs::exists(dir / "out.svg"));
}

}  // namespace
}  // namespace k524
