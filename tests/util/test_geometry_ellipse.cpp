// Line/ellipse and ellipse/ellipse intersections and the ellipse gap, checked
// against the implicit equation and an independent long double root finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "util/geometry.h"

namespace k524 {
namespace {

using LD = long double;
constexpr double kPi = std::numbers::pi;
constexpr LD kPiL = std::numbers::pi_v<LD>;

struct Rng {
  std::mt19937_64 g{5242024};
  double U(double lo, double hi) { return lo + (hi - lo) * double(g() >> 11) * 0x1p-53; }
};

struct Ell {
  double cx, cy, r, ch, ka;
};

struct Pt {
  LD x, y;
};

Pt At(const Ell& e, LD t) {
  const LD u = e.r * std::cos(t), v = LD(e.r) * e.ch * std::sin(t);
  const LD c = std::cos(LD(e.ka)), s = std::sin(LD(e.ka));
  return {e.cx + u * c - v * s, e.cy + u * s + v * c};
}

// (x, y) in the ellipse's own axes.
Pt Local(const Ell& e, LD x, LD y) {
  const LD dx = x - e.cx, dy = y - e.cy, c = std::cos(LD(e.ka)), s = std::sin(LD(e.ka));
  return {c * dx + s * dy, -s * dx + c * dy};
}

// The point's radius in the frame where the ellipse is a circle of radius r.
LD ScaledRadius(const Ell& e, LD x, LD y) {
  const Pt p = Local(e, x, y);
  return std::hypot(p.x, p.y / e.ch);
}

LD LineDist(double x1, double y1, double x2, double y2, LD px, LD py) {
  const LD dx = LD(x2) - x1, dy = LD(y2) - y1;
  return std::fabs(dx * (py - y1) - dy * (px - x1)) / std::sqrt(dx * dx + dy * dy);
}

TEST(LineEllipseCross, RandomPointsLieOnBothFigures) {
  Rng rng;
  int two = 0, none = 0;
  for (int i = 0; i < 2000; ++i) {
    const double scale = i % 2 ? 1 : 100;
    const Ell e{rng.U(-50, 50) * scale, rng.U(-50, 50) * scale, rng.U(0.5, 30) * scale,
                rng.U(0.1, 3), rng.U(-4, 4)};
    const double x1 = e.cx + rng.U(-40, 40) * scale, y1 = e.cy + rng.U(-40, 40) * scale;
    const double x2 = e.cx + rng.U(-40, 40) * scale, y2 = e.cy + rng.U(-40, 40) * scale;
    // Oracle: the line's distance from the centre where the ellipse is a circle.
    const Pt p1 = Local(e, x1, y1), p2 = Local(e, x2, y2);
    const LD u1 = p1.x, v1 = p1.y / e.ch, u2 = p2.x, v2 = p2.y / e.ch;
    const LD dist = std::fabs(u1 * v2 - u2 * v1) / std::hypot(u2 - u1, v2 - v1);
    if (std::fabs(dist - e.r) < 1e-6 * e.r) continue;
    double ax, ay, bx, by;
    const int n = LineEllipseCross(x1, y1, x2, y2, e.cx, e.cy, e.r, e.ch, e.ka, ax, ay, bx, by);
    const double tol = 1e-11 * 100 * scale;
    if (dist > e.r) {
      ASSERT_EQ(n, kNoCross) << i;
      // The line's own points come back, through the frame and out again.
      EXPECT_NEAR(ax, x1, tol);
      EXPECT_NEAR(ay, y1, tol);
      EXPECT_NEAR(bx, x2, tol);
      EXPECT_NEAR(by, y2, tol);
      ++none;
      continue;
    }
    ASSERT_EQ(n, kTwoCrosses) << i;
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      EXPECT_NEAR(double(ScaledRadius(e, px, py)), e.r, tol / std::min(e.ch, 1.0)) << i;
      EXPECT_LT(double(LineDist(x1, y1, x2, y2, px, py)), tol) << i;
    }
    EXPECT_GT((ax - bx) * (x2 - x1) + (ay - by) * (y2 - y1), 0) << i;
    ++two;
  }
  EXPECT_GT(two, 200);
  EXPECT_GT(none, 200);
}

TEST(LineEllipseCross, Tangents) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    Ell e;
    double x, y;
  };
  const Case cases[] = {
      {"flat ellipse, top", -5, 3, 5, 3, {1, 2, 2, 0.5, 0}, 1, 3},
      {"upright ellipse, side", 2, -5, 2, 5, {1, 2, 2, 0.5, kPi / 2}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ax, ay, bx, by;
    EXPECT_EQ(LineEllipseCross(c.x1, c.y1, c.x2, c.y2, c.e.cx, c.e.cy, c.e.r, c.e.ch, c.e.ka, ax,
                               ay, bx, by),
              kTouching);
    EXPECT_NEAR(ax, c.x, 1e-12);
    EXPECT_NEAR(ay, c.y, 1e-12);
    EXPECT_NEAR(bx, c.x, 1e-12);
    EXPECT_NEAR(by, c.y, 1e-12);
  }
}

TEST(LineEllipseCross, DegenerateEllipsesReturnTheLineUnchanged) {
  struct Case {
    const char* name;
    double r, ch;
  };
  const Case cases[] = {
      {"zero radius", 0, 0.5},
      {"radius below 1e-10", 5e-11, 0.5},
      {"flatness 0", 3, 0},
      {"flatness -0", 3, -0.0},
      {"flatness whose quotient overflows", 3, 1e-320},
      {"flatness not a number", 3, std::numeric_limits<double>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ax = 0, ay = 0, bx = 0, by = 0;
    EXPECT_EQ(LineEllipseCross(-1, 0.5, 4, 1.5, 1, 1, c.r, c.ch, 0.3, ax, ay, bx, by), kNoCross);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(ay, 0.5);
    EXPECT_EQ(bx, 4);
    EXPECT_EQ(by, 1.5);
  }
  // Tiny but divisible: the circle frame is enormous and the line misses.
  double ax, ay, bx, by;
  EXPECT_EQ(LineEllipseCross(-1, 0.5, 4, 1.5, 1, 1, 3, 1e-300, 0.3, ax, ay, bx, by), kNoCross);
  EXPECT_NEAR(ax, -1, 1e-12);
  EXPECT_NEAR(by, 1.5, 1e-12);
}

TEST(EllipseGap, CirclesGiveTheRadialDistance) {
  Rng rng;
  for (int i = 0; i < 500; ++i) {
    const Ell e1{rng.U(-10, 10), rng.U(-10, 10), rng.U(0.5, 8), rng.U(0.2, 2), rng.U(-4, 4)};
    const Ell e2{rng.U(-10, 10), rng.U(-10, 10), rng.U(0.5, 8), 1, rng.U(-4, 4)};
    const double t = rng.U(-7, 7);
    const Pt p = At(e1, t);
    const LD want = std::fabs(std::hypot(p.x - e2.cx, p.y - e2.cy) - e2.r);
    EXPECT_NEAR(EllipseGap(t, e1.cx, e1.cy, e1.r, e1.ch, e1.ka, e2.cx, e2.cy, e2.r, e2.ch, e2.ka),
                double(want), 1e-12);
  }
}

TEST(EllipseGap, ZeroOnTheSameEllipseDescribedTheOtherWay) {
  // (r, ch, ka) and (r·ch, 1/ch, ka + π/2) are the same figure.
  Rng rng;
  for (int i = 0; i < 200; ++i) {
    const Ell e{rng.U(-10, 10), rng.U(-10, 10), rng.U(0.5, 8), rng.U(0.2, 2), rng.U(-3, 3)};
    const Ell o{e.cx, e.cy, e.r * e.ch, 1 / e.ch, e.ka + kPi / 2};
    const double t = rng.U(0, 7);
    EXPECT_NEAR(EllipseGap(t, e.cx, e.cy, e.r, e.ch, e.ka, o.cx, o.cy, o.r, o.ch, o.ka), 0, 1e-12);
    // A larger copy of the second ellipse leaves a gap.
    EXPECT_GT(EllipseGap(t, e.cx, e.cy, e.r, e.ch, e.ka, o.cx, o.cy, o.r * 1.01, o.ch, o.ka),
              1e-3 * o.r);
  }
}

struct Found {
  int n;
  std::vector<Pt> pts;
  double all[8];
};

Found Cross(const Ell& a, const Ell& b) {
  Found f{};
  double* o = f.all;
  std::fill(o, o + 8, 99.0);  // must all be overwritten
  f.n = EllipseEllipseCross(a.cx, a.cy, a.r, a.ch, a.ka, b.cx, b.cy, b.r, b.ch, b.ka, o[0], o[1],
                            o[2], o[3], o[4], o[5], o[6], o[7]);
  for (int k = 0; k < f.n && k < 4; ++k) f.pts.push_back({o[2 * k], o[2 * k + 1]});
  return f;
}

// Every expected point is found within tol, the counts agree and unused
// outputs are 0.
void ExpectSamePoints(const Found& f, const std::vector<Pt>& want, double tol) {
  ASSERT_EQ(f.n, int(want.size()));
  for (const Pt& w : want) {
    LD best = 1e300;
    for (const Pt& p : f.pts) best = std::min(best, std::hypot(p.x - w.x, p.y - w.y));
    EXPECT_LT(double(best), tol) << "missing (" << double(w.x) << ", " << double(w.y) << ")";
  }
  for (int k = 2 * f.n; k < 8; ++k) EXPECT_EQ(f.all[k], 0) << k;
}

TEST(EllipseEllipseCross, HandWorkedPairs) {
  const LD q = 2 / std::sqrt(LD(5)), e = 2 / std::sqrt(LD(3)), f = std::sqrt(LD(2) / 3);
  struct Case {
    const char* name;
    Ell a, b;
    std::vector<Pt> want;
  };
  const std::vector<Case> cases = {
      {"equal concentric circles", {0, 0, 1, 1, 0}, {0, 0, 1, 1, 0}, {}},
      {"concentric circles", {3, 4, 1, 1, 0}, {3, 4, 2, 1, 0.7}, {}},
      {"equal concentric ellipses, tilt 2π apart",
       {1, 1, 2, 0.5, 0.3},
       {1, 1, 2, 0.5, 0.3 + 2 * kPi},
       {}},
      {"equal concentric ellipses, tilt 4π apart",
       {1, 1, 2, 0.5, -0.3},
       {1, 1, 2, 0.5, -0.3 + 4 * kPi},
       {}},
      {"apart", {0, 0, 1, 0.5, 0.3}, {10, 0, 2, 0.5, 0}, {}},
      {"small inside large", {0, 0, 10, 0.5, 0}, {1, 0, 1, 1, 0}, {}},
      {"large around small, given second", {1, 0, 1, 1, 0}, {0, 0, 10, 0.5, 0}, {}},
      {"crossing circles", {0, 0, 5, 1, 0}, {8, 0, 5, 1, 0}, {{4, 3}, {4, -3}}},
      {"ellipse and itself turned a quarter",
       {0, 0, 2, 0.5, 0},
       {0, 0, 2, 0.5, kPi / 2},
       {{q, q}, {-q, q}, {-q, -q}, {q, -q}}},
      {"ellipse and circle touching", {0, 0, 2, 0.5, 0}, {0, 2, 1, 1, 0}, {{0, 1}}},
      {"ellipse and concentric circle",
       {0, 0, 2, 0.5, 0},
       {0, 0, std::sqrt(2.0), 1, 0},
       {{e, f}, {-e, f}, {-e, -f}, {e, -f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSamePoints(Cross(c.a, c.b), c.want, 1e-7);
    ExpectSamePoints(Cross(c.b, c.a), c.want, 1e-7);
  }
}

// The engine takes the points in the order found. With crossings found at
// full depth that is the order of the larger ellipse's parameter, starting
// from its first coarse sample at 0°, which also catches a crossing just
// below 360° (it lies in the valley around the 0° sample).
TEST(EllipseEllipseCross, PointsComeInSearchOrder) {
  const LD q = 2 / std::sqrt(LD(5));
  {
    SCOPED_TRACE("quarter-turned ellipse: 63°, 117°, 243°, 297°");
    const Found f = Cross({0, 0, 2, 0.5, 0}, {0, 0, 2, 0.5, kPi / 2});
    const std::vector<Pt> want = {{q, q}, {-q, q}, {-q, -q}, {q, -q}};
    ASSERT_EQ(f.n, 4);
    for (int k = 0; k < 4; ++k) {
      EXPECT_LT(double(std::hypot(f.pts[k].x - want[k].x, f.pts[k].y - want[k].y)), 1e-7) << k;
    }
  }
  {
    SCOPED_TRACE("equal circles crossing at 358.5° and 60° of the first");
    const LD mid = 29.25L * kPiL / 180, half = 30.75L * kPiL / 180, d = 10 * std::cos(half);
    const Found f =
        Cross({0, 0, 5, 1, 0}, {double(d * std::cos(mid)), double(d * std::sin(mid)), 5, 1, 0});
    ASSERT_EQ(f.n, 2);
    const LD t0 = -1.5L * kPiL / 180, t1 = 60 * kPiL / 180;
    EXPECT_NEAR(double(f.pts[0].x), double(5 * std::cos(t0)), 1e-7);
    EXPECT_NEAR(double(f.pts[0].y), double(5 * std::sin(t0)), 1e-7);
    EXPECT_NEAR(double(f.pts[1].x), double(5 * std::cos(t1)), 1e-7);
    EXPECT_NEAR(double(f.pts[1].y), double(5 * std::sin(t1)), 1e-7);
  }
}

// Independent solver: scan ellipse a's parameter densely and bisect on
// ellipse b's implicit equation, in long double. Returns false when the pair
// is not a clean transversal case: crossings closer than 15° on a's
// parameter (the search under test scans in 5° steps, so closer pairs are
// beyond its resolution), a shallow crossing, or a near touch elsewhere.
class Solver {
 public:
  Solver(const Ell& a, const Ell& b)
      : a_(a),
        b_(b),
        ca_(std::cos(LD(a.ka))),
        sa_(std::sin(LD(a.ka))),
        cb_(std::cos(LD(b.ka))),
        sb_(std::sin(LD(b.ka))) {}

  bool Solve(std::vector<Pt>& pts) const {
    constexpr int kN = 3600;
    std::vector<LD> roots;
    LD prev = G(0);
    for (int i = 1; i <= kN; ++i) {
      LD lo = 2 * kPiL * (i - 1) / kN, hi = 2 * kPiL * i / kN;
      const LD cur = G(hi);
      if ((prev < 0) != (cur < 0)) {
        LD flo = prev;
        for (int k = 0; k < 80; ++k) {
          const LD mid = (lo + hi) / 2, fm = G(mid);
          if ((fm < 0) == (flo < 0)) {
            lo = mid;
            flo = fm;
          } else {
            hi = mid;
          }
        }
        roots.push_back((lo + hi) / 2);
      }
      prev = cur;
    }
    pts.clear();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      const LD t = roots[i];
      const LD next = i + 1 < roots.size() ? roots[i + 1] : roots[0] + 2 * kPiL;
      if (roots.size() > 1 && next - t < 15 * kPiL / 180) return false;
      // Crossing angle: a's tangent against b's normal.
      const LD tx0 = -a_.r * std::sin(t), ty0 = LD(a_.r) * a_.ch * std::cos(t);
      const LD tx = tx0 * ca_ - ty0 * sa_, ty = tx0 * sa_ + ty0 * ca_;
      const Pt p = PointA(t);
      const LD h = 1e-6L * b_.r;
      const LD gx = (FB(p.x + h, p.y) - FB(p.x - h, p.y)) / (2 * h);
      const LD gy = (FB(p.x, p.y + h) - FB(p.x, p.y - h)) / (2 * h);
      if (std::fabs(tx * gx + ty * gy) < 0.1L * std::hypot(tx, ty) * std::hypot(gx, gy)) {
        return false;
      }
      pts.push_back(p);
    }
    for (int i = 0; i < kN; i += 4) {
      const LD t = 2 * kPiL * i / kN;
      bool nearRoot = false;
      for (LD r : roots) nearRoot = nearRoot || std::fabs(std::remainder(t - r, 2 * kPiL)) < 0.1L;
      if (!nearRoot && std::fabs(G(t)) < 0.02L) return false;
    }
    return true;
  }

 private:
  Pt PointA(LD t) const {
    const LD u = a_.r * std::cos(t), v = LD(a_.r) * a_.ch * std::sin(t);
    return {a_.cx + u * ca_ - v * sa_, a_.cy + u * sa_ + v * ca_};
  }
  // b's implicit equation: 0 on it, negative inside.
  LD FB(LD x, LD y) const {
    const LD dx = x - b_.cx, dy = y - b_.cy;
    const LD u = cb_ * dx + sb_ * dy, v = -sb_ * dx + cb_ * dy;
    const LD ra = b_.r, rb = LD(b_.r) * b_.ch;
    return u * u / (ra * ra) + v * v / (rb * rb) - 1;
  }
  LD G(LD t) const {
    const Pt p = PointA(t);
    return FB(p.x, p.y);
  }

  Ell a_, b_;
  LD ca_, sa_, cb_, sb_;
};

TEST(EllipseEllipseCross, RandomPairsMatchIndependentSolver) {
  Rng rng;
  int byCount[5] = {};
  for (int i = 0; i < 600; ++i) {
    // Mostly drawing-sized, every third pair a hundred times larger; near
    // centres on every other pair, where four crossings are common.
    const double s = i % 3 ? 1 : 100, c = i % 2 ? 3 : 1;
    const Ell a{rng.U(-c, c) * s, rng.U(-c, c) * s, rng.U(1, 5) * s, rng.U(0.3, 1.5),
                rng.U(-kPi, kPi)};
    const Ell b{rng.U(-c, c) * s, rng.U(-c, c) * s, rng.U(1, 5) * s, rng.U(0.3, 1.5),
                rng.U(-kPi, kPi)};
    std::vector<Pt> want;
    // Scan the ellipse with the larger r, as the search does.
    if (!(a.r >= b.r ? Solver(a, b) : Solver(b, a)).Solve(want)) continue;
    SCOPED_TRACE(i);
    ExpectSamePoints(Cross(a, b), want, 1e-7);
    ++byCount[want.size()];
  }
  // The generator must have produced each kind of case in numbers.
  EXPECT_GT(byCount[0], 20);
  EXPECT_GT(byCount[2], 50);
  EXPECT_GT(byCount[4], 20);
  std::printf("pairs with 0/2/4 crossings: %d/%d/%d\n", byCount[0], byCount[2], byCount[4]);
}

}  // namespace
}  // namespace k524
