// Line/line, line/circle and circle/circle intersections: hand-worked cases at
// the grid boundaries and random cases checked by substituting the points back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "util/geometry.h"

namespace k524 {
namespace {

using LD = long double;
constexpr double kUntouched = 777;

struct Rng {
  std::mt19937_64 g{77031};
  double U(double lo, double hi) { return lo + (hi - lo) * double(g() >> 11) * 0x1p-53; }
};

// Distance of (px, py) from the infinite line through p1, p2.
double LineDist(double x1, double y1, double x2, double y2, double px, double py) {
  const LD dx = LD(x2) - x1, dy = LD(y2) - y1;
  return double(std::fabs(dx * (LD(py) - y1) - dy * (LD(px) - x1)) / std::sqrt(dx * dx + dy * dy));
}

double Dist(double x1, double y1, double x2, double y2) {
  return double(std::hypot(LD(x2) - x1, LD(y2) - y1));
}

struct LineCase {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
  int result;
  double x, y;  // expected crossing, kUntouched when parallel
  double tol = 1e-12;
};

TEST(LineCross, HandWorkedCases) {
  const LineCase cases[] = {
      {"X inside", 0, 0, 2, 2, 0, 2, 2, 0, kCrossInside, 1, 1},
      {"crossing beyond both", 0, 0, 1, 1, 3, 0, 4, -1, kCrossOutside, 1.5, 1.5},
      {"1e-9 beyond an end counts inside", 0, 0, 1, 0, 1 + 1e-9, -1, 1 + 1e-9, 1, kCrossInside,
       1 + 1e-9, 0},
      {"1e-7 beyond an end is outside", 0, 0, 1, 0, 1 + 1e-7, -1, 1 + 1e-7, 1, kCrossOutside,
       1 + 1e-7, 0},
      {"first vertical", 2, -5, 2, 5, 0, 0, 4, 2, kCrossInside, 2, 1},
      {"second vertical", 0, 0, 4, 2, 2, -5, 2, 5, kCrossInside, 2, 1},
      // x1 − x2 = 3e-9 lies on the grid's zero: the line is taken as vertical at x1.
      {"nearly vertical snaps to x1", 5, 0, 5 + 3e-9, 10, 0, 1, 10, 1, kCrossInside, 5, 1},
      {"parallel", 0, 0, 1, 1, 0, 1, 1, 2, kLinesParallel, kUntouched, kUntouched},
      {"both vertical", 0, 0, 0, 1, 1, 0, 1, 1, kLinesParallel, kUntouched, kUntouched},
      {"same line", 0, 0, 1, 2, 2, 4, 3, 6, kLinesParallel, kUntouched, kUntouched},
      // Slopes 1 and 1 + 1.2e-8: (mA − mB)/1e-8 + 0.5 = −0.7 truncates to 0.
      {"slopes 1.2e-8 apart, negative side", 0, 0, 1, 1, 0, 5, 1, 6 + 1.2e-8, kLinesParallel,
       kUntouched, kUntouched},
      // The same gap the other way gives 1.7, truncated to 1: they meet far off.
      {"slopes 1.2e-8 apart, positive side", 0, 0, 1, 1, 0, 5, 1, 6 - 1.2e-8, kCrossOutside,
       5 / 1.2e-8, 5 / 1.2e-8, 1e3},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    double x = kUntouched, y = kUntouched;
    EXPECT_EQ(LineCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.result);
    const double tol = c.result == kLinesParallel ? 0 : c.tol;
    EXPECT_NEAR(x, c.x, tol);
    EXPECT_NEAR(y, c.y, tol);
  }
}

TEST(LineCross, RandomSegmentsAgreeWithParametricSolution) {
  Rng rng;
  int inside = 0, outside = 0;
  for (int i = 0; i < 2000; ++i) {
    double p[8];
    for (double& v : p) v = rng.U(-100, 100);
    const LD dx1 = LD(p[2]) - p[0], dy1 = LD(p[3]) - p[1];
    const LD dx2 = LD(p[6]) - p[4], dy2 = LD(p[7]) - p[5];
    const LD det = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(det) < 1 || std::fabs(dx1) < 1e-3 || std::fabs(dx2) < 1e-3) continue;
    // p1 + s·d1 = p3 + u·d2 by Cramer's rule.
    const LD ex = LD(p[4]) - p[0], ey = LD(p[5]) - p[1];
    const LD s = (ex * dy2 - ey * dx2) / det, u = (ex * dy1 - ey * dx1) / det;
    const auto nearEnd = [](LD v) { return std::fabs(v) < 1e-6 || std::fabs(v - 1) < 1e-6; };
    if (nearEnd(s) || nearEnd(u)) continue;
    const bool want = s >= 0 && s <= 1 && u >= 0 && u <= 1;
    const double wx = double(p[0] + s * dx1), wy = double(p[1] + s * dy1);
    double x = kUntouched, y = kUntouched;
    const int got = LineCross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], x, y);
    ASSERT_EQ(got, want ? kCrossInside : kCrossOutside) << i;
    const double scale = 1 + std::fabs(wx) + std::fabs(wy);
    EXPECT_NEAR(x, wx, 1e-9 * scale);
    EXPECT_NEAR(y, wy, 1e-9 * scale);
    // The crossing lies on both lines.
    EXPECT_LT(LineDist(p[0], p[1], p[2], p[3], x, y), 1e-9 * scale);
    EXPECT_LT(LineDist(p[4], p[5], p[6], p[7], x, y), 1e-9 * scale);
    (want ? inside : outside)++;
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

struct CircleCase {
  const char* name;
  double x1, y1, x2, y2, cx, cy, r;
  int count;
  double ax, ay, bx, by;
};

TEST(LineCircleCross, HandWorkedCases) {
  const double s = std::sqrt(0.75);
  const CircleCase cases[] = {
      {"secant", 0, 3.5, 5, 3.5, 2, 3, 1, kTwoCrosses, 2 + s, 3.5, 2 - s, 3.5},
      {"secant, reversed line", 5, 3.5, 0, 3.5, 2, 3, 1, kTwoCrosses, 2 - s, 3.5, 2 + s, 3.5},
      {"tangent", 0, 4, 5, 4, 2, 3, 1, kTouching, 2, 4, 2, 4},
      // r² − e² ≈ −2e-11: on the grid's zero, still one point at the foot.
      {"1e-11 outside is tangent", 0, 4 + 1e-11, 5, 4 + 1e-11, 2, 3, 1, kTouching, 2, 4 + 1e-11, 2,
       4 + 1e-11},
      {"2e-10 outside misses", 0, 4 + 2e-10, 5, 4 + 2e-10, 2, 3, 1, kNoCross, kUntouched,
       kUntouched, kUntouched, kUntouched},
      {"1e-11 inside is tangent", 0, 4 - 1e-11, 5, 4 - 1e-11, 2, 3, 1, kTouching, 2, 4 - 1e-11, 2,
       4 - 1e-11},
      {"1e-10 inside cuts twice", 0, 4 - 1e-10, 5, 4 - 1e-10, 2, 3, 1, kTwoCrosses,
       2 + std::sqrt(2e-10), 4 - 1e-10, 2 - std::sqrt(2e-10), 4 - 1e-10},
      {"vertical line", 1, -10, 1, 10, 0, 0, 2, kTwoCrosses, 1, std::sqrt(3.0), 1, -std::sqrt(3.0)},
      // (r² − e²)/1e-10 is 1e18 here, far beyond any 32-bit integer.
      {"large circle through its centre", -2e4, 0, 2e4, 0, 0, 0, 1e4, kTwoCrosses, 1e4, 0, -1e4, 0},
      {"far miss", 0, 100, 1, 100, 0, 0, 1, kNoCross, kUntouched, kUntouched, kUntouched,
       kUntouched},
      // A leftward line tangent to a circle of radius 1100: the turn by π
      // leaves the distance 4.9e-13 too large, r² − e² ≈ −1.1e-9, beyond the
      // grid; within 1e-11 of the numbers' size it touches.
      {"tangent by rounding at real size", 4000, 2100, 0, 2100, 0, 1000, 1100, kTouching, 0, 2100,
       0, 2100},
      {"1e-6 outside at real size misses", 4000, 2100 + 1e-6, 0, 2100 + 1e-6, 0, 1000, 1100,
       kNoCross, kUntouched, kUntouched, kUntouched, kUntouched},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.name);
    double ax = kUntouched, ay = kUntouched, bx = kUntouched, by = kUntouched;
    EXPECT_EQ(LineCircleCross(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r, ax, ay, bx, by), c.count);
    const double tol = c.count == kNoCross ? 0 : 1e-12 * (1 + c.r);
    EXPECT_NEAR(ax, c.ax, tol);
    EXPECT_NEAR(ay, c.ay, tol);
    EXPECT_NEAR(bx, c.bx, tol);
    EXPECT_NEAR(by, c.by, tol);
  }
}

TEST(LineCircleCross, RandomPointsLieOnBothFigures) {
  Rng rng;
  int two = 0, none = 0;
  for (int i = 0; i < 2000; ++i) {
    const double scale = i % 2 ? 10 : 1e4;
    const double x1 = rng.U(-scale, scale), y1 = rng.U(-scale, scale);
    const double x2 = rng.U(-scale, scale), y2 = rng.U(-scale, scale);
    const double cx = rng.U(-scale, scale), cy = rng.U(-scale, scale), r = rng.U(0, scale);
    const double e = LineDist(x1, y1, x2, y2, cx, cy);
    if (std::fabs(e - r) < 1e-6 * scale) continue;
    double ax = kUntouched, ay = kUntouched, bx = kUntouched, by = kUntouched;
    const int n = LineCircleCross(x1, y1, x2, y2, cx, cy, r, ax, ay, bx, by);
    if (e > r) {
      ASSERT_EQ(n, kNoCross) << i;
      EXPECT_EQ(ax, kUntouched);
      EXPECT_EQ(by, kUntouched);
      ++none;
      continue;
    }
    ASSERT_EQ(n, kTwoCrosses) << i;
    const double tol = 1e-11 * scale;
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      EXPECT_NEAR(Dist(px, py, cx, cy), r, tol);
      EXPECT_LT(LineDist(x1, y1, x2, y2, px, py), tol);
    }
    // a lies further along the line's direction than b.
    EXPECT_GT((ax - bx) * (x2 - x1) + (ay - by) * (y2 - y1), 0);
    ++two;
  }
  EXPECT_GT(two, 200);
  EXPECT_GT(none, 200);
}

struct TwoCircleCase {
  const char* name;
  double x1, y1, r1, x2, y2, r2;
  int count;
  double ax, ay, bx, by;
};

TEST(CircleCircleCross, HandWorkedCases) {
  const double h = std::sqrt(0.75) * 1000;
  const TwoCircleCase cases[] = {
      // a lies left of the direction from centre 2 to centre 1.
      {"crossing", 0, 0, 5, 8, 0, 5, kTwoCrosses, 4, -3, 4, 3},
      {"crossing, swapped", 8, 0, 5, 0, 0, 5, kTwoCrosses, 4, 3, 4, -3},
      {"touching outside", 0, 0, 1, 2, 0, 1, kTouching, 1, 0, 1, 0},
      {"touching inside", 0, 0, 2, 1, 0, 1, kTouching, 2, 0, 2, 0},
      // (r1 + r2 − D)/1e-8 is 1e11 here: no 32-bit integer holds it.
      {"large circles", 0, 0, 1000, 1000, 0, 1000, kTwoCrosses, 500, -h, 500, h},
      // 1e-9 apart rounds to touching; 2e-8 apart does not.
      {"1e-9 apart touches", 0, 0, 1, 2 + 1e-9, 0, 1, kTouching, 1, 0, 1, 0},
      {"2e-8 apart", 0, 0, 1, 2 + 2e-8, 0, 1, kNoCross, kUntouched, kUntouched, kUntouched,
       kUntouched},
      {"apart", 0, 0, 1, 3, 0, 1, kNoCross, kUntouched, kUntouched, kUntouched, kUntouched},
      {"one inside the other", 0, 0, 1, 0.5, 0, 0.4, kNoCross, kUntouched, kUntouched, kUntouched,
       kUntouched},
      {"concentric", 1, 1, 2, 1, 1, 2, kNoCross, kUntouched, kUntouched, kUntouched, kUntouched},
  };
  for (const TwoCircleCase& c : cases) {
    SCOPED_TRACE(c.name);
    double ax = kUntouched, ay = kUntouched, bx = kUntouched, by = kUntouched;
    EXPECT_EQ(CircleCircleCross(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, ax, ay, bx, by), c.count);
    const double tol = c.count == kNoCross ? 0 : 1e-11 * (1 + c.r1);
    EXPECT_NEAR(ax, c.ax, tol);
    EXPECT_NEAR(ay, c.ay, tol);
    EXPECT_NEAR(bx, c.bx, tol);
    EXPECT_NEAR(by, c.by, tol);
  }
}

TEST(CircleCircleCross, RandomPointsLieOnBothCircles) {
  Rng rng;
  int two = 0, none = 0;
  for (int i = 0; i < 2000; ++i) {
    const double scale = i % 2 ? 10 : 1e4;
    const double x1 = rng.U(-scale, scale), y1 = rng.U(-scale, scale), r1 = rng.U(0, scale);
    const double x2 = rng.U(-scale, scale), y2 = rng.U(-scale, scale), r2 = rng.U(0, scale);
    const double d = Dist(x1, y1, x2, y2);
    const double margin = 1e-3 * scale;
    if (std::fabs(d - (r1 + r2)) < margin || std::fabs(d - std::fabs(r1 - r2)) < margin) continue;
    const bool crosses = d < r1 + r2 && d > std::fabs(r1 - r2);
    double ax = kUntouched, ay = kUntouched, bx = kUntouched, by = kUntouched;
    const int n = CircleCircleCross(x1, y1, r1, x2, y2, r2, ax, ay, bx, by);
    if (!crosses) {
      ASSERT_EQ(n, kNoCross) << i;
      EXPECT_EQ(ax, kUntouched);
      EXPECT_EQ(by, kUntouched);
      ++none;
      continue;
    }
    ASSERT_EQ(n, kTwoCrosses) << i;
    // The half chord h comes from Heron's area A and the chord's foot from
    // m² = r1² − h², both cut to the 1e-8 grid first; near a small A or m
    // that grid dominates the error, elsewhere rounding does.
    const LD ss = (LD(r1) + r2 + d) / 2;
    const LD area = ss * (ss - r1) * (ss - r2) * (ss - d);
    const LD hh = 2 * std::sqrt(area) / d, m = std::sqrt(std::fabs(LD(r1) * r1 - hh * hh));
    const LD dh = 1e-8L / (d * std::sqrt(area)), dm2 = 1e-8L + 2 * hh * dh;
    const double tol = double(2 * (dh + dm2 / (m + std::sqrt(dm2)))) + 1e-11 * scale;
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      EXPECT_NEAR(Dist(px, py, x1, y1), r1, tol) << i;
      EXPECT_NEAR(Dist(px, py, x2, y2), r2, tol) << i;
    }
    // a left of centre 2 -> centre 1, b right of it.
    const double cross_a = (x1 - x2) * (ay - y2) - (y1 - y2) * (ax - x2);
    const double cross_b = (x1 - x2) * (by - y2) - (y1 - y2) * (bx - x2);
    EXPECT_GT(cross_a, 0);
    EXPECT_LT(cross_b, 0);
    ++two;
  }
  EXPECT_GT(two, 200);
  EXPECT_GT(none, 200);
}

}  // namespace
}  // namespace k524
