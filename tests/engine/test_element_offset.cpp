// Element offsets and the nearest-intersection helpers, checked against
// geometry worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/element_offset.h"

namespace k524 {
namespace {

constexpr double kTol = 1e-9;

struct ArcOut {
  double cx, cy, r, ch, ka, sx, sy, ex, ey, vx, vy;
};

ArcOut Offset(double o, double cx, double cy, double r, double ch, double sa, double ea, double ka,
              double x0, double y0, double x1, double y1) {
  ArcOut a{};
  OffsetArc(o, cx, cy, r, ch, sa, ea, ka, x0, y0, x1, y1, a.cx, a.cy, a.r, a.ch, a.ka, a.sx, a.sy,
            a.ex, a.ey, a.vx, a.vy);
  return a;
}

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

TEST(OffsetArc, RadiusFlatnessAndSideOfTheOffset) {
  const double q = std::sqrt(0.5) * 10;  // 45 degrees on radius 10
  struct Case {
    const char* name;
    double o, ch, sa, ea, ka, x0, y0, x1, y1;
    double r, flat;
  };
  const std::vector<Case> cases = {
      // Quarter circle 0..90 run counter-clockwise: left is the inside.
      {"ccw, left is inward", 1, 1, 0, 90, 0, 10, 0, 0, 10, 9, 1},
      {"ccw, right is outward", -1, 1, 0, 90, 0, 10, 0, 0, 10, 11, 1},
      {"cw, left is outward", 1, 1, 0, 90, 0, 0, 10, 10, 0, 11, 1},
      {"arc over the 0 degree line", -2, 1, 315, 45, 0, q, -q, q, q, 12, 1},
      // Flatness 0.5: the second semi-axis 5 moves by the same 2 as the radius.
      {"ellipse outward", -2, 0.5, 0, 90, 0, 10, 0, 0, 5, 12, 7.0 / 12.0},
      {"ellipse inward", 2, 0.5, 0, 90, 0, 10, 0, 0, 5, 8, 3.0 / 8.0},
  };
  for (const auto& c : cases) {
    const ArcOut a =
        Offset(c.o, 3, 4, 10, c.ch, c.sa, c.ea, c.ka, c.x0 + 3, c.y0 + 4, c.x1 + 3, c.y1 + 4);
    EXPECT_NEAR(a.r, c.r, kTol) << c.name;
    EXPECT_NEAR(a.ch, c.flat, kTol) << c.name;
    EXPECT_EQ(a.cx, 3) << c.name;  // centre and tilt stay
    EXPECT_EQ(a.cy, 4) << c.name;
    EXPECT_EQ(a.ka, c.ka) << c.name;
    // S and Ee lie |o| away from the element's ends.
    EXPECT_NEAR(Dist(a.sx, a.sy, c.x0 + 3, c.y0 + 4), std::fabs(c.o), kTol) << c.name;
    EXPECT_NEAR(Dist(a.ex, a.ey, c.x1 + 3, c.y1 + 4), std::fabs(c.o), kTol) << c.name;
  }
}

TEST(OffsetArc, TentativeEndsLieOnTheChordNormals) {
  // Quarter circle, middle M at 45 degrees; chord P0-M has direction 112.5
  // degrees, so S lies at 202.5 degrees from P0; Ee mirrors it.
  const ArcOut a = Offset(1, 0, 0, 10, 1, 0, 90, 0, 10, 0, 0, 10);
  const double n = 202.5 * std::acos(-1.0) / 180.0;
  EXPECT_NEAR(a.sx, 10 + std::cos(n), kTol);
  EXPECT_NEAR(a.sy, std::sin(n), kTol);
  EXPECT_NEAR(a.ex, a.sy, kTol);  // symmetric about the 45 degree line
  EXPECT_NEAR(a.ey, a.sx, kTol);
  // The apex of the two offset chords lies on the symmetry line, 1 / cos(22.5)
  // inside the middle M.
  const double m = 10 * std::sqrt(0.5) - std::sqrt(0.5) / std::cos(22.5 * std::acos(-1.0) / 180);
  EXPECT_NEAR(a.vx, m, kTol);
  EXPECT_NEAR(a.vy, m, kTol);
}

TEST(OffsetArc, InwardPastTheCentreKeepsATinyRadius) {
  // Radius 10 inward by 15: raised to 1e-10, or set to it when the centre is passed.
  const ArcOut a = Offset(15, 0, 0, 10, 1, 0, 90, 0, 10, 0, 0, 10);
  EXPECT_EQ(a.r, 1e-10);
  EXPECT_NEAR(a.ch, 1, kTol);
  const ArcOut half = Offset(15, 0, 0, 10, 1, 0, 180, 0, 10, 0, -10, 0);
  EXPECT_EQ(half.r, 1e-10);
}

TEST(OffsetArc, KeepsItsRadiusWhereverTheChordLies) {
  // A half circle of radius 1000 whose chord runs from (3500, 4000) to
  // (1500, 4000): its direction is 180 + 2e-13 degrees, reduced to about 0,
  // while the offset chord's comes out just under 180. Measured against
  // opposite normals, the apex seemed to have passed the centre and the
  // radius fell to 1e-10. Turned by a quarter and mirrored, the same.
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    double turn, o, r;
  };
  const std::vector<Case> cases = {
      {"inward, chord leftward", 0, 120, 880},    {"outward, chord leftward", 0, -120, 1120},
      {"inward, chord downward", 90, 120, 880},   {"inward, chord rightward", 180, 120, 880},
      {"outward, chord upward", 270, -120, 1120},
  };
  for (const Case& c : cases) {
    const double t = c.turn * pi / 180;
    const double x0 = 2500 + 1000 * std::cos(t), y0 = 4000 + 1000 * std::sin(t);
    const double x1 = 2500 - 1000 * std::cos(t), y1 = 4000 - 1000 * std::sin(t);
    const ArcOut a = Offset(c.o, 2500, 4000, 1000, 1, c.turn, c.turn + 180, 0, x0, y0, x1, y1);
    EXPECT_NEAR(a.r, c.r, kTol) << c.name;
    EXPECT_NEAR(a.ch, 1, kTol) << c.name;
  }
}

TEST(OffsetArc, ArcOfNearlyAFullTurnOffsetInwardsKeepsItsRadius) {
  // 350 degrees: the chords from the ends to the middle are nearly
  // diameters, their offsets meet beyond the far chord although the radius
  // stays 900.
  const double pi = std::acos(-1.0);
  const double sa = 5, ea = 355;
  const ArcOut a = Offset(100, 0, 0, 1000, 1, sa, ea, 0, 1000 * std::cos(sa * pi / 180),
                          1000 * std::sin(sa * pi / 180), 1000 * std::cos(ea * pi / 180),
                          1000 * std::sin(ea * pi / 180));
  EXPECT_NEAR(a.r, 900, kTol);
  // Past the centre it still shrinks to nothing.
  const ArcOut past = Offset(1500, 0, 0, 1000, 1, sa, ea, 0, 1000 * std::cos(sa * pi / 180),
                             1000 * std::sin(sa * pi / 180), 1000 * std::cos(ea * pi / 180),
                             1000 * std::sin(ea * pi / 180));
  EXPECT_EQ(past.r, 1e-10);
}

TEST(OffsetArc, TiltIsInDegrees) {
  // Ellipse 10 x 5 turned by 90 degrees: its parameter 0 point is (0, 10).
  const ArcOut a = Offset(-1, 0, 0, 10, 0.5, 0, 90, 90, 0, 10, -5, 0);
  EXPECT_NEAR(a.r, 11, kTol);
  EXPECT_EQ(a.ka, 90);
  EXPECT_NEAR(Dist(a.sx, a.sy, 0, 10), 1, kTol);
  EXPECT_GT(a.sy, 10 - kTol);  // moved away from the centre
  // The offset keeps the tilt as written: 123.456 through radians and back
  // would come out as 123.45600000000002.
  const double t = 123.456 * std::numbers::pi / 180;
  const ArcOut b = Offset(1, 0, 0, 10, 1, 0, 90, 123.456, 10 * std::cos(t), 10 * std::sin(t),
                          -10 * std::sin(t), 10 * std::cos(t));
  EXPECT_EQ(b.ka, 123.456);
  EXPECT_NEAR(b.r, 9, kTol);
}

TEST(NearestCrossing, LineWithEllipse) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, r, ch, ka, rx, ry;
    bool found;
    double x, y;
  };
  const std::vector<Case> cases = {
      {"nearer to the first", 0, 0, 1, 0, 5, 1, 0, 4, 1, true, 5, 0},
      {"nearer to the second", 0, 0, 1, 0, 5, 1, 0, -4, 0, true, -5, 0},
      {"equal distances take the second", 0, 0, 1, 0, 5, 1, 0, 0, 3, true, -5, 0},
      {"tangent", -1, 5, 1, 5, 5, 1, 0, 9, 9, true, 0, 5},
      {"missed", 0, 10, 1, 10, 5, 1, 0, 7, 8, false, 7, 8},
      // 10 x 5 ellipse tilted by 90 degrees: 5 along x, 10 along y.
      {"tilted, along x", 0, 0, 1, 0, 10, 0.5, 90, 9, 0, true, 5, 0},
      {"tilted, along y", 0, 0, 0, 1, 10, 0.5, 90, 0, -9, true, 0, -10},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(LineEllipseNearest(c.x1, c.y1, c.x2, c.y2, 0, 0, c.r, c.ch, c.ka, c.rx, c.ry, x, y),
              c.found)
        << c.name;
    EXPECT_NEAR(x, c.x, 1e-7) << c.name;
    EXPECT_NEAR(y, c.y, 1e-7) << c.name;
  }
}

TEST(NearestCrossing, EllipseWithEllipse) {
  // Ellipse 10 x 5 and circle 6 about the origin meet where x^2 = 44/3.
  const double ex = std::sqrt(44.0 / 3.0), ey = std::sqrt(36.0 - 44.0 / 3.0);
  struct Case {
    const char* name;
    double cx1, r1, ch1, ka1, cx2, r2, rx, ry;
    bool found;
    double x, y;
  };
  const std::vector<Case> cases = {
      {"two circles", 0, 5, 1, 0, 6, 5, 3, 10, true, 3, 4},
      {"two circles, lower point", 0, 5, 1, 0, 6, 5, 3, -10, true, 3, -4},
      {"circles apart", 0, 5, 1, 0, 20, 5, 1, 2, false, 1, 2},
      {"ellipse and circle", 0, 10, 0.5, 0, 0, 6, 10, 10, true, ex, ey},
      {"ellipse and circle, other quadrant", 0, 10, 0.5, 0, 0, 6, -10, -1, true, -ex, -ey},
      {"tilt in degrees", 0, 10, 0.5, 90, 0, 6, 10, 10, true, ey, ex},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(
        EllipseEllipseNearest(c.cx1, 0, c.r1, c.ch1, c.ka1, c.cx2, 0, c.r2, 1, 0, c.rx, c.ry, x, y),
        c.found)
        << c.name;
    EXPECT_NEAR(x, c.x, 1e-6) << c.name;
    EXPECT_NEAR(y, c.y, 1e-6) << c.name;
  }
}

TEST(ElementOffset, LineMovesAlongItsLeftNormal) {
  const TChain chain{{{1, 1, 0, 0, 0, true}, {4, 5, 0, 1, 0, true}}, {}};
  const auto off = engine::OffsetElement(chain.pts[0], chain.pts[1], chain,
                                         5);  // 3-4-5 line, left normal (-0.8, 0.6)
  EXPECT_FALSE(off.arc);
  EXPECT_NEAR(off.s.x, 1 - 4, kTol);
  EXPECT_NEAR(off.s.y, 1 + 3, kTol);
  EXPECT_NEAR(off.e.x, 4 - 4, kTol);
  EXPECT_NEAR(off.e.y, 5 + 3, kTol);
}

}  // namespace
}  // namespace k524
