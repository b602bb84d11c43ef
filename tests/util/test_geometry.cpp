// Rotations, angles, distances, point tolerances, circumradius and the
// ellipse angle/radius helpers, checked through invariants and hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "util/geometry.h"

namespace k524 {
namespace {

using LD = long double;
constexpr double kPi = std::numbers::pi;
constexpr double kPi15 = 3.14159265358979;  // the program's π for degrees
constexpr double kTurn15 = 6.28318530717958;

struct Rng {
  std::mt19937_64 g{20240615};
  double U(double lo, double hi) { return lo + (hi - lo) * double(g() >> 11) * 0x1p-53; }
};

TEST(Rotate, TurningByAAndBackReturnsThePoint) {
  Rng rng;
  for (int i = 0; i < 500; ++i) {
    const double x = rng.U(-1e3, 1e3), y = rng.U(-1e3, 1e3);
    const double cx = rng.U(-1e3, 1e3), cy = rng.U(-1e3, 1e3), a = rng.U(-10, 10);
    double ox, oy, bx, by;
    RotatePoint(x, y, cx, cy, a, ox, oy);
    RotatePoint(ox, oy, cx, cy, -a, bx, by);
    EXPECT_NEAR(bx, x, 1e-11);
    EXPECT_NEAR(by, y, 1e-11);
    // A turn keeps the distance from the centre.
    EXPECT_NEAR(std::hypot(ox - cx, oy - cy), std::hypot(x - cx, y - cy), 1e-11);
    EXPECT_EQ(ox, RotateX(x, y, cx, cy, a));
    EXPECT_EQ(oy, RotateY(x, y, cx, cy, a));
  }
}

TEST(Rotate, QuarterTurnIsCounterClockwise) {
  double ox, oy;
  RotatePoint(3, 1, 1, 1, kPi / 2, ox, oy);  // (2, 0) from the centre becomes (0, 2)
  EXPECT_NEAR(ox, 1, 1e-15);
  EXPECT_NEAR(oy, 3, 1e-15);
}

TEST(Rotate, OutputsMayAliasInputs) {
  double x = 2, y = 0;
  RotatePoint(x, y, 0, 0, kPi / 2, x, y);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
}

TEST(Rotate, DegreesUseFifteenDigitPi) {
  // Half a turn in degrees is 3.14159265358979 rad, 3.2e-15 short of π, so
  // (1, 0) lands that far above the axis (full π would give 1.2e-16).
  double ox, oy;
  RotatePointDeg(1, 0, 0, 0, 180, ox, oy);
  EXPECT_NEAR(ox, -1, 1e-15);
  EXPECT_GT(oy, 3.0e-15);
  EXPECT_LT(oy, 3.5e-15);
  RotatePointDeg(5, 7, 1, 2, 37.5, ox, oy);
  double rx, ry;
  RotatePoint(5, 7, 1, 2, 37.5 * (kPi15 / 180), rx, ry);
  EXPECT_EQ(ox, rx);
  EXPECT_EQ(oy, ry);
}

TEST(VectorAngle, AxisDirectionsAndDocumentedNearMisses) {
  EXPECT_EQ(VectorAngle(0, 0), 0);
  EXPECT_EQ(VectorAngle(1, 0), 0);
  EXPECT_DOUBLE_EQ(VectorAngle(0, 1), kPi / 2);
  EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), kPi);
  // Downward uses the 15-digit full turn: a little less than 3π/2.
  const double down = VectorAngle(0, -1);
  EXPECT_DOUBLE_EQ(down, kTurn15 - kPi / 2);
  EXPECT_GT(3 * kPi / 2 - down, 5e-15);
  EXPECT_LT(3 * kPi / 2 - down, 8e-15);
  EXPECT_DOUBLE_EQ(VectorAngle(1, -1), kTurn15 - kPi / 4);
  EXPECT_DOUBLE_EQ(VectorAngle(-1, -1), kTurn15 - 3 * kPi / 4);
}

TEST(VectorAngle, SnapsNearZeroAndIgnoresTinyVectors) {
  EXPECT_EQ(VectorAngle(1, -1e-11), 0);  // would be just under a full turn
  EXPECT_EQ(VectorAngle(1, 1e-11), 0);
  EXPECT_EQ(VectorAngle(-1e-15, -1e-15), 0);  // shorter than 1e-14 on both axes
  EXPECT_NEAR(VectorAngle(1, 2e-10), 2e-10, 1e-24);
  EXPECT_DOUBLE_EQ(VectorAngle(1, -2e-10), kTurn15 - 2e-10);
  EXPECT_NEAR(VectorAngle(1e-13, 1e-13), kPi / 4, 1e-15);  // short but not below the limit
}

TEST(VectorAngle, NegativeZeroLeftwardIsPi) {
  // A leftward vector whose y came out as −0 still points at π, not at
  // −π + full turn.
  EXPECT_DOUBLE_EQ(VectorAngle(-1, -0.0), kPi);
}

TEST(VectorAngle, RandomDirectionsAreReproducedInRange) {
  Rng rng;
  for (int i = 0; i < 1000; ++i) {
    const double dx = rng.U(-100, 100), dy = rng.U(-100, 100);
    const double a = VectorAngle(dx, dy);
    ASSERT_GE(a, 0);
    ASSERT_LT(a, kTurn15);
    const double len = std::hypot(dx, dy);
    EXPECT_NEAR(len * std::cos(a), dx, 1e-11 * len);
    EXPECT_NEAR(len * std::sin(a), dy, 1e-11 * len);
  }
}

TEST(VectorAngleDeg, NinetyIsNotExactlyNinety) {
  const double v = VectorAngleDeg(0, 1);
  EXPECT_NE(v, 90);
  EXPECT_NEAR(v - 90, 8.5e-14, 1.5e-14);
  EXPECT_EQ(VectorAngleDeg(1, 0), 0);
  EXPECT_NEAR(VectorAngleDeg(-1, 0), 180, 1e-12);
  EXPECT_NEAR(VectorAngleDeg(1, -1), 315, 1e-12);
}

TEST(Distance, PointDistanceAndPointLineDistance) {
  EXPECT_EQ(PointDistance(-1, -1, 2, 3), 5);
  EXPECT_EQ(PointDistance(2, 3, -1, -1), 5);
  EXPECT_EQ(PointDistance(7, 7, 7, 7), 0);
  Rng rng;
  for (int i = 0; i < 500; ++i) {
    const double x1 = rng.U(-100, 100), y1 = rng.U(-100, 100);
    const double x2 = rng.U(-100, 100), y2 = rng.U(-100, 100);
    const double px = rng.U(-100, 100), py = rng.U(-100, 100);
    // Oracle: |cross product| / length, in long double.
    const LD dx = LD(x2) - x1, dy = LD(y2) - y1;
    const LD want =
        std::fabs(dx * (LD(py) - y1) - dy * (LD(px) - x1)) / std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(PointLineDistance(x1, y1, x2, y2, px, py), double(want), 1e-11);
  }
  // The line is infinite: a point beyond the segment's end still measures
  // its distance across.
  EXPECT_NEAR(PointLineDistance(0, 0, 1, 0, 50, -3), 3, 1e-14);
}

TEST(Tolerance, NearlyEqualAndSamePointAreInclusiveAt1e10) {
  EXPECT_TRUE(NearlyEqual(0, 1e-10));
  EXPECT_TRUE(NearlyEqual(0, -1e-10));
  EXPECT_FALSE(NearlyEqual(0, 1.001e-10));
  EXPECT_TRUE(SamePoint(0, 0, 1e-10, -1e-10));
  EXPECT_FALSE(SamePoint(0, 0, 1.001e-10, 0));
  EXPECT_FALSE(SamePoint(0, 0, 0, -1.001e-10));
}

TEST(Tolerance, SamePointTolByDigits) {
  struct Case {
    int digits;
    double tol;
  };
  const Case cases[] = {{0, 1},      {1, 0.1},    {2, 0.01},   {3, 1e-3},   {4, 1e-4},
                        {5, 1e-5},   {6, 1e-6},   {7, 1e-7},   {8, 1e-8},   {9, 1e-9},
                        {10, 1e-10}, {11, 1e-11}, {12, 1e-12}, {13, 1e-13}, {14, 1e-14},
                        {15, 1e-10}, {20, 1e-10}, {-1, 1e-10}, {-7, 1e-10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_TRUE(SamePointTol(c.digits, 0, 0, c.tol, -c.tol));
    EXPECT_FALSE(SamePointTol(c.digits, 0, 0, c.tol * 1.001, 0));
    EXPECT_FALSE(SamePointTol(c.digits, 0, 0, 0, -c.tol * 1.001));
  }
}

TEST(Tolerance, SamePointAtGrowsOnlyFarFromTheOrigin) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    bool same;
  };
  const double ulp1e6 = std::nextafter(1e6, 2e6) - 1e6;  // 1.16e-10, above 1e-10
  const Case cases[] = {
      {"1e-10 apart near the origin", 0, 2, 1e-10, 2, true},
      {"2e-10 apart near the origin", 1, 2, 1 + 2e-10, 2, false},
      {"2e-10 apart at 2e4: still 1e-10", 2e4, 2, 2e4 + 2e-10, 2, false},
      // An arc's end computed from its centre and the line's end drawn to it
      // differ by a unit in the last place at a million millimetres.
      {"one unit apart at 1e6", 1e6, -7e5, 1e6 + ulp1e6, -7e5, true},
      {"sixteen units apart at 1e6", 1e6, -7e5, 1e6, -7e5 - 16 * ulp1e6 * 0.6, true},
      {"1e-8 apart at 1e6", 1e6, -7e5, 1e6 + 1e-8, -7e5, false},
      // Never more than 1e-7, however far out.
      {"2e-7 apart at 1e12", 1e12, 0, 1e12, 2e-7, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SamePointAt(c.x1, c.y1, c.x2, c.y2), c.same) << c.name;
    EXPECT_EQ(SamePointAt(c.x2, c.y2, c.x1, c.y1), c.same) << c.name;
  }
  EXPECT_FALSE(SamePoint(1e6, -7e5, 1e6 + ulp1e6, -7e5));
}

TEST(CircumRadius, KnownTriangles) {
  double r = -1;
  EXPECT_TRUE(CircumRadius(0, 0, 4, 0, 0, 3, r));  // right triangle: half the hypotenuse
  EXPECT_NEAR(r, 2.5, 1e-14);
  EXPECT_TRUE(CircumRadius(10, 10, 11, 10, 10.5, 10 + std::sqrt(0.75), r));  // equilateral
  EXPECT_NEAR(r, 1 / std::sqrt(3.0), 1e-12);
}

TEST(CircumRadius, DegenerateTrianglesGiveFalseAndZero) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3;
  };
  const Case cases[] = {
      {"collinear", 0, 0, 1, 1, 3, 3},
      {"collinear, middle last", 0, 0, 4, 0, 2, 0},
      {"nearly collinear", 0, 0, 10, 0, 5, 1e-11},
      {"two coincide", 1, 2, 1, 2, 5, 9},
      {"all coincide", 3, 3, 3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double r = 123;
    EXPECT_FALSE(CircumRadius(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, r));
    EXPECT_EQ(r, 0);
  }
}

TEST(CircumRadius, RandomTrianglesMatchSidesOverFourArea) {
  Rng rng;
  int checked = 0;
  for (int i = 0; i < 500; ++i) {
    const double x[3] = {rng.U(-50, 50), rng.U(-50, 50), rng.U(-50, 50)};
    const double y[3] = {rng.U(-50, 50), rng.U(-50, 50), rng.U(-50, 50)};
    const LD area2 =
        std::fabs((LD(x[1]) - x[0]) * (LD(y[2]) - y[0]) - (LD(x[2]) - x[0]) * (LD(y[1]) - y[0]));
    if (area2 < 10) continue;  // keep clear of near-collinear triangles
    auto side = [&](int a, int b) { return std::hypot(LD(x[a]) - x[b], LD(y[a]) - y[b]); };
    const LD want = side(0, 1) * side(1, 2) * side(2, 0) / (2 * area2);
    double r = 0;
    ASSERT_TRUE(CircumRadius(x[0], y[0], x[1], y[1], x[2], y[2], r));
    EXPECT_NEAR(r, double(want), 1e-9 * double(want));
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

// Point of the ellipse at parameter t (radians), tilt in degrees, long double.
void EllipseAt(LD t, LD cx, LD cy, LD r, LD ch, LD kaDeg, double& x, double& y) {
  const LD ka = kaDeg * std::numbers::pi_v<LD> / 180;
  const LD u = r * std::cos(t), v = r * ch * std::sin(t);
  x = double(cx + u * std::cos(ka) - v * std::sin(ka));
  y = double(cy + u * std::sin(ka) + v * std::cos(ka));
}

TEST(EllipseAngleAndRadius, RecoverTheParameterAndRadiusOfPointsOnTheEllipse) {
  Rng rng;
  for (int i = 0; i < 500; ++i) {
    const double cx = rng.U(-100, 100), cy = rng.U(-100, 100), r = rng.U(0.5, 50);
    const double ch = rng.U(0.1, 3), kaDeg = rng.U(-360, 360), tDeg = rng.U(0, 359.9);
    double x, y;
    EllipseAt(LD(tDeg) * std::numbers::pi_v<LD> / 180, cx, cy, r, ch, kaDeg, x, y);
    // Compared across the 0/360 seam.
    const double got = EllipseAngleDeg(x, y, cx, cy, r, ch, kaDeg);
    EXPECT_NEAR(std::remainder(got - tDeg, 360.0), 0, 1e-8);
    EXPECT_GE(got, 0);
    EXPECT_LT(got, 360);
    EXPECT_NEAR(EllipseRadiusDeg(x, y, cx, cy, r, ch, kaDeg), r, 1e-10 * r / std::min(ch, 1.0));
    EXPECT_NEAR(EllipseRadius(x, y, cx, cy, r, ch, kaDeg * kPi / 180), r,
                1e-10 * r / std::min(ch, 1.0));
    // Half way to the centre lies inside, half as far again outside.
    const double mx = (x + cx) / 2, my = (y + cy) / 2;
    EXPECT_NEAR(EllipseRadiusDeg(mx, my, cx, cy, r, ch, kaDeg), r / 2,
                1e-10 * r / std::min(ch, 1.0));
  }
}

TEST(EllipseAngleAndRadius, DegenerateFlatness) {
  // Flatness 0 or below: the angle is taken on a circle.
  EXPECT_EQ(EllipseAngleDeg(1, 1, 0, 0, 5, 0, 0), VectorAngleDeg(1, 1));
  EXPECT_EQ(EllipseAngleDeg(2, 7, 1, 1, 5, -2, 30), EllipseAngleDeg(2, 7, 1, 1, 5, 1, 30));
  EXPECT_NEAR(EllipseAngleDeg(0, 3, 0, 0, 5, 0, 0), 90, 1e-12);
  // The radius divides by 1e-10 instead.
  EXPECT_NEAR(EllipseRadius(0, 1e-10, 0, 0, 5, 0, 0), 1, 1e-15);
  EXPECT_NEAR(EllipseRadius(3, 4e-10, 0, 0, 5, 0, 0), 5, 1e-14);
  EXPECT_NEAR(EllipseRadius(3, 4e-10, 0, 0, 5, -1, 0), 5, 1e-14);
  EXPECT_NEAR(EllipseRadiusDeg(3, 4e-10, 0, 0, 5, 0, 0), 5, 1e-14);
}

}  // namespace
}  // namespace k524
