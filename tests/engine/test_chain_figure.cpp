// Closed chains as figures: the winding number of points inside, outside
// and in notches and bulges, the enclosed area, and the distance of a point
// to lines, circular and elliptic arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/chain_figure.h"
#include "engine/engine_types.h"
#include "util/fmath.h"
#include "util/geometry.h"

namespace k524::engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Builds an ordered chain element by element, as the run collects and orders it.
class ChainOf {
 public:
  ChainOf& Line(double x1, double y1, double x2, double y2) {
    const int n = static_cast<int>(chain_.pts.size() / 2);
    chain_.pts.push_back({x1, y1, 0, 0, n, true});
    chain_.pts.push_back({x2, y2, 0, 1, n, true});
    return *this;
  }
  // The arc from parameter angle sa to ea (counter-clockwise), entered at
  // ea when `backwards`.
  ChainOf& Arc(double cx, double cy, double r, double he, double ka, double sa, double ea,
               bool backwards = false) {
    const int n = static_cast<int>(chain_.arcs.size());
    chain_.arcs.push_back({cx, cy, r, he, sa, ea, ka, n});
    TPntField a = End(chain_.arcs.back(), sa, 0, n), b = End(chain_.arcs.back(), ea, 1, n);
    if (backwards) std::swap(a, b);
    chain_.pts.push_back(a);
    chain_.pts.push_back(b);
    return *this;
  }
  const TChain& Get() const { return chain_; }

 private:
  static TPntField End(const TArcField& a, double t, int t2, int n) {
    const double s = DegToRad(t);
    double x = 0, y = 0;
    RotatePointDeg(a.cx + a.cr * Cos(s), a.cy + a.cr * a.he * Sin(s), a.cx, a.cy, a.ka, x, y);
    return {x, y, 1, t2, n, true};
  }
  TChain chain_;
};

// Square 0..10 counter-clockwise, and the same clockwise starting elsewhere.
TChain Square(bool ccw) {
  ChainOf c;
  if (ccw)
    return c.Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Line(0, 10, 0, 0).Get();
  return c.Line(10, 10, 10, 0).Line(10, 0, 0, 0).Line(0, 0, 0, 10).Line(0, 10, 10, 10).Get();
}

// An L: 0..20 x 0..10 with 10..20 x 10..20 on top, clockwise; its notch
// 0..10 x 10..20 lies outside.
TChain LShape() {
  return ChainOf()
      .Line(0, 0, 0, 10)
      .Line(0, 10, 10, 10)
      .Line(10, 10, 10, 20)
      .Line(10, 20, 20, 20)
      .Line(20, 20, 20, 0)
      .Line(20, 0, 0, 0)
      .Get();
}

// A D: the floor and the upper half circle of r 10; counter-clockwise the
// floor runs left to right, clockwise the arc comes first, entered at its end.
TChain DShape(bool ccw) {
  if (ccw) return ChainOf().Line(-10, 0, 10, 0).Arc(0, 0, 10, 1, 0, 0, 180).Get();
  return ChainOf().Arc(0, 0, 10, 1, 0, 0, 180, true).Line(10, 0, -10, 0).Get();
}

// A bay: the square with half an ellipse (semi-axes 2 and 6, tilted 90
// degrees so its long axis points right) bulging out of its right wall.
TChain BayShape() {
  return ChainOf()
      .Line(0, 0, 10, 0)
      .Line(10, 0, 10, 3)
      .Arc(10, 5, 2, 3, 90, 180, 360)
      .Line(10, 7, 10, 10)
      .Line(10, 10, 0, 10)
      .Line(0, 10, 0, 0)
      .Get();
}

TEST(ChainFigure, WindingInsideOutsideNotchesAndBulges) {
  const TChain ccw = Square(true), cw = Square(false), l = LShape();
  const TChain dccw = DShape(true), dcw = DShape(false), bay = BayShape();
  struct Case {
    const char* name;
    const TChain* chain;
    double x, y;
    int winding;
  };
  const std::vector<Case> cases = {
      {"square ccw, inside", &ccw, 5, 5, 1},
      {"square ccw, outside", &ccw, 15, 5, 0},
      {"square ccw, level with a corner", &ccw, -5, 10, 0},
      {"square ccw, level with a corner inside", &ccw, 5, 0.5, 1},
      {"square cw, inside", &cw, 9.99, 0.01, -1},
      {"square cw, beyond the far wall", &cw, -1, 5, 0},
      {"l, in the body", &l, 15, 15, -1},
      {"l, in the notch", &l, 5, 15, 0},
      {"l, level with the notch's corner", &l, 5, 10.0000001, 0},
      {"d, in the bulge above the chord", &dccw, 0, 9.9, 1},
      {"d, just outside the bulge", &dccw, 7.1, 7.1, 0},
      {"d, below the floor", &dccw, 0, -0.1, 0},
      {"d clockwise, in the bulge", &dcw, -6, 7.9, -1},
      {"d clockwise, outside", &dcw, 0, 10.1, 0},
      {"bay, in the ellipse's tip", &bay, 15.9, 5, 1},
      {"bay, beyond the tip", &bay, 16.1, 5, 0},
      {"bay, beside the ellipse", &bay, 11, 2.5, 0},
      {"bay, in the room", &bay, 9, 5, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ChainWinding(*c.chain, c.x, c.y), c.winding) << c.name;
}

TEST(ChainFigure, SignedAreaOfLinesAndArcs) {
  EXPECT_DOUBLE_EQ(ChainSignedArea(Square(true)), 100);
  EXPECT_DOUBLE_EQ(ChainSignedArea(Square(false)), -100);
  EXPECT_DOUBLE_EQ(ChainSignedArea(LShape()), -300);
  EXPECT_NEAR(ChainSignedArea(DShape(true)), 50 * kPi, 1e-12);
  EXPECT_NEAR(ChainSignedArea(DShape(false)), -50 * kPi, 1e-12);
  // The square with half an ellipse of semi-axes 2 and 6 added.
  EXPECT_NEAR(ChainSignedArea(BayShape()), 100 + 6 * kPi, 1e-12);
}

TEST(ChainFigure, SideFlagGoesInwardExactlyWhenThePointIsInside) {
  // Left of the chain is inside for a counter-clockwise one.
  EXPECT_TRUE(ClosedChainSideFlag(Square(true), 5, 5));
  EXPECT_FALSE(ClosedChainSideFlag(Square(true), 5, -5));
  EXPECT_FALSE(ClosedChainSideFlag(Square(false), 5, 5));
  EXPECT_TRUE(ClosedChainSideFlag(Square(false), 5, -5));
  EXPECT_TRUE(ClosedChainSideFlag(LShape(), 5, 15));  // the notch: outside
  EXPECT_FALSE(ClosedChainSideFlag(LShape(), 5, 5));
  // Out and back along one line: no area, the first line's rule.
  const TChain flat = ChainOf().Line(0, 0, 10, 0).Line(10, 0, 0, 0).Get();
  EXPECT_TRUE(ClosedChainSideFlag(flat, 5, 1));
  EXPECT_FALSE(ClosedChainSideFlag(flat, 5, -1));
}

// The distance from samples a thousandth of a degree apart.
double SampledArcDistance(double cx, double cy, double r, double he, double ka, double sa,
                          double ea, double px, double py) {
  double best = 1e300;
  for (double t = sa; t <= ea; t += 0.001) {
    const double s = t * kPi / 180, k = ka * kPi / 180;
    const double u = r * std::cos(s), v = r * he * std::sin(s);
    const double x = cx + u * std::cos(k) - v * std::sin(k),
                 y = cy + u * std::sin(k) + v * std::cos(k);
    best = std::min(best, std::hypot(x - px, y - py));
  }
  return best;
}

TEST(ChainFigure, DistanceToTheNearestPointOfTheChain) {
  const TChain bay = BayShape(), d = DShape(false);
  EXPECT_DOUBLE_EQ(ChainDistance(Square(true), 5, 9), 1);
  EXPECT_DOUBLE_EQ(ChainDistance(Square(true), 13, 14), 5);        // beyond a corner
  EXPECT_DOUBLE_EQ(ChainDistance(Square(false), 5, -2), 2);        // outside, below
  EXPECT_NEAR(ChainDistance(d, 0, 4), 4, 1e-12);                   // the floor
  EXPECT_NEAR(ChainDistance(d, 3, 4), 4, 1e-12);                   // the floor, nearer than the arc
  EXPECT_NEAR(ChainDistance(d, 0, 12), 2, 1e-12);                  // the arc
  EXPECT_NEAR(ChainDistance(d, 12, -1), std::hypot(2, 1), 1e-12);  // its end
  for (const double px : {11.0, 13.5, 15.0, 17.0}) {
    for (const double py : {4.0, 5.0, 6.5, 8.0}) {
      // The arc, or the right wall's two pieces beside it.
      const double walls = std::min(std::hypot(px - 10, std::max(0.0, py - 3)),
                                    std::hypot(px - 10, std::max(0.0, 7 - py)));
      const double want = std::min(SampledArcDistance(10, 5, 2, 3, 90, 180, 360, px, py), walls);
      EXPECT_NEAR(ChainDistance(bay, px, py), want, 1e-6) << px << " " << py;
    }
  }
}

}  // namespace
}  // namespace k524::engine
