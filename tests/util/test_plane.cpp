// Crossings and distances of plane figures against independent answers:
// exact constructions, polylines of many chords crossed by brute force, and
// distances minimised over dense samples.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "util/plane.h"

namespace k524::plane {
namespace {

constexpr double kPi = std::numbers::pi;

Arc MakeArc(Point c, double r, double flat, double tiltDeg, double fromDeg, double toDeg) {
  return {{c, r, flat, Tilt::Degrees(tiltDeg)}, fromDeg * kPi / 180, toDeg * kPi / 180};
}

std::vector<Point> Polyline(const Segment& s) { return {s.a, s.b}; }

std::vector<Point> Polyline(const Arc& a, int chords = 1000) {
  std::vector<Point> pts;
  for (int i = 0; i <= chords; ++i) pts.push_back(a.At(a.start + a.Span() * i / chords));
  return pts;
}

// Crossings of two polylines, chord by chord.
std::vector<Point> BruteCrossings(const std::vector<Point>& p, const std::vector<Point>& q) {
  std::vector<Point> out;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const Vec d = p[i + 1] - p[i];
    for (size_t j = 0; j + 1 < q.size(); ++j) {
      const Vec e = q[j + 1] - q[j];
      const double den = Cross(d, e);
      if (den == 0) continue;
      const Vec w = q[j] - p[i];
      const double u = Cross(w, e) / den, v = Cross(w, d) / den;
      if (u >= 0 && u < 1 && v >= 0 && v < 1) out.push_back(p[i] + u * d);
    }
  }
  return out;
}

double SampledDistance(Point p, const std::vector<Point>& pts) {
  double best = INFINITY;
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    best = std::min(best, Distance(p, Segment{pts[i], pts[i + 1]}));
  return best;
}

// Every crossing found is one of the polylines' and the other way round.
template <typename A, typename B>
void ExpectSameCrossings(const A& f1, const B& f2, const std::vector<Point>& brute, double tol) {
  const Crossing c = Cross(f1, f2);
  ASSERT_EQ(c.count, static_cast<int>(brute.size()));
  EXPECT_EQ(c.kind, brute.empty() ? CrossKind::None : CrossKind::Points);
  for (const Point& b : brute) {
    double best = INFINITY;
    for (int i = 0; i < c.count; ++i)
      best = std::min(best, Distance(b, c.at[static_cast<size_t>(i)].p));
    EXPECT_LT(best, tol) << b.x << " " << b.y;
  }
}

TEST(PlaneTilt, IsBuiltFromANamedUnit) {
  EXPECT_DOUBLE_EQ(Tilt::Degrees(90).radians(), kPi / 2);
  EXPECT_DOUBLE_EQ(Tilt::Radians(kPi).degrees(), 180);
  // Read back in the unit it was given, a tilt is the given number exactly
  // (123.456 through radians and back is 123.45600000000002).
  for (double v : {123.456, 33.3, -45.5, 1e-7}) {
    EXPECT_EQ(Tilt::Degrees(v).degrees(), v);
    EXPECT_EQ(Tilt::Radians(v).radians(), v);
  }
  const Ellipse e{{1, 2}, 3, 0.5, Tilt::Degrees(90)};
  EXPECT_NEAR(e.At(0).x, 1, 1e-15);
  EXPECT_NEAR(e.At(0).y, 5, 1e-15);
}

TEST(PlaneCross, SegmentsByExactConstruction) {
  struct Row {
    Segment s1, s2;
    CrossKind kind;
    std::vector<Point> at;
  };
  const Row rows[] = {
      {{{0, 0}, {4, 4}}, {{0, 4}, {4, 0}}, CrossKind::Points, {{2, 2}}},
      {{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, CrossKind::Points, {{4, 0}}},  // end to end
      {{{0, 0}, {4, 0}}, {{2, 0}, {2, 3}}, CrossKind::Points, {{2, 0}}},  // T
      {{{0, 0}, {4, 0}}, {{5, -1}, {5, 1}}, CrossKind::None, {}},         // short of it
      {{{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}, CrossKind::None, {}},          // parallel
      {{{0, 0}, {4, 0}}, {{3, 0}, {1, 0}}, CrossKind::Overlap, {{1, 0}, {3, 0}}},
      {{{0, 0}, {4, 0}}, {{2, 0}, {9, 0}}, CrossKind::Overlap, {{2, 0}, {4, 0}}},
      {{{0, 0}, {4, 0}}, {{4, 0}, {9, 0}}, CrossKind::Points, {{4, 0}}},  // collinear, end to end
      {{{0, 0}, {4, 0}}, {{5, 0}, {9, 0}}, CrossKind::None, {}},
  };
  for (const Row& r : rows) {
    const Crossing c = Cross(r.s1, r.s2);
    EXPECT_EQ(c.kind, r.kind);
    ASSERT_EQ(c.count, static_cast<int>(r.at.size()));
    for (size_t i = 0; i < r.at.size(); ++i) {
      EXPECT_NEAR(c.at[i].p.x, r.at[i].x, 1e-12);
      EXPECT_NEAR(c.at[i].p.y, r.at[i].y, 1e-12);
      // The places on each figure lead back to the point.
      EXPECT_NEAR(Distance(r.s1.a + c.at[i].on1 * (r.s1.b - r.s1.a), c.at[i].p), 0, 1e-12);
      EXPECT_NEAR(Distance(r.s2.a + c.at[i].on2 * (r.s2.b - r.s2.a), c.at[i].p), 0, 1e-12);
    }
  }
}

TEST(PlaneCross, TouchesAndOverlapsByExactConstruction) {
  // A line along the top of a flattened ellipse, two circles side by side,
  // a tilted ellipse and a line tangent at its end of the major axis.
  const Crossing top = Cross(Segment{{-5, 1}, {5, 1}}, MakeArc({0, 0}, 2, 0.5, 0, 0, 180));
  EXPECT_EQ(top.kind, CrossKind::Touch);
  ASSERT_EQ(top.count, 1);
  EXPECT_NEAR(top.at[0].p.x, 0, 1e-6);
  EXPECT_NEAR(top.at[0].on2, kPi / 2, 1e-6);
  const Crossing side = Cross(MakeArc({0, 0}, 1, 1, 0, -90, 90), MakeArc({2, 0}, 1, 1, 0, 90, 270));
  EXPECT_EQ(side.kind, CrossKind::Touch);
  ASSERT_EQ(side.count, 1);
  EXPECT_NEAR(side.at[0].p.x, 1, 1e-12);
  const Arc tilted = MakeArc({1, 1}, 3, 0.4, 30, -60, 60);
  const Point tip = tilted.At(0);
  const Vec along{-std::sin(kPi / 6), std::cos(kPi / 6)};
  const Crossing tangent = Cross(Segment{tip + -2.0 * along, tip + 2.0 * along}, tilted);
  EXPECT_EQ(tangent.kind, CrossKind::Touch);
  // Ellipse against ellipse (the search path): an inner one touching inside.
  const Crossing inner =
      Cross(MakeArc({0, 0}, 4, 0.5, 0, 0, 360), MakeArc({1, 0}, 3, 0.5, 0, -90, 90));
  EXPECT_EQ(inner.kind, CrossKind::Touch);
  ASSERT_EQ(inner.count, 1);
  EXPECT_NEAR(inner.at[0].p.x, 4, 1e-6);
  // Two arcs of one circle sharing 30 to 60 degrees, and two arcs of one
  // tilted ellipse sharing both ends of a nearly full turn.
  const Crossing shared = Cross(MakeArc({0, 0}, 5, 1, 0, 0, 60), MakeArc({0, 0}, 5, 1, 0, 30, 120));
  EXPECT_EQ(shared.kind, CrossKind::Overlap);
  ASSERT_EQ(shared.count, 2);
  EXPECT_NEAR(shared.at[0].on1, kPi / 6, 1e-12);
  EXPECT_NEAR(shared.at[1].on1, kPi / 3, 1e-12);
  EXPECT_NEAR(shared.at[0].on2, 0, 1e-12);
  const Crossing twice =
      Cross(MakeArc({2, 3}, 5, 0.3, 20, 0, 300), MakeArc({2, 3}, 5, 0.3, 20, 250, 50));
  EXPECT_EQ(twice.kind, CrossKind::Overlap);
  EXPECT_EQ(twice.count, 4);
}

TEST(PlaneCross, ArcsAgreeWithPolylinesCrossedByBruteForce) {
  std::mt19937 rng(524);
  std::uniform_real_distribution<double> pos(-5, 5), rad(1, 6), flat(0.2, 1.5), deg(0, 360);
  std::uniform_int_distribution<int> circ(0, 2);
  int compared = 0;
  for (int n = 0; n < 120; ++n) {
    const double f1 = circ(rng) == 0 ? 1.0 : flat(rng), f2 = circ(rng) == 0 ? 1.0 : flat(rng);
    const Arc a1 = MakeArc({pos(rng), pos(rng)}, rad(rng), f1, deg(rng), deg(rng), deg(rng));
    const Arc a2 = MakeArc({pos(rng), pos(rng)}, rad(rng), f2, deg(rng), deg(rng), deg(rng));
    const Segment s{{pos(rng), pos(rng)}, {pos(rng), pos(rng)}};
    const std::vector<Point> p1 = Polyline(a1), p2 = Polyline(a2);
    const auto arcs = BruteCrossings(p1, p2);
    const auto line = BruteCrossings(Polyline(s), p1);
    // Leave out draws where a crossing lies near an end or two lie close
    // together: the chords cannot tell those apart.
    auto clear = [&](const std::vector<Point>& xs, std::initializer_list<Point> ends) {
      for (size_t i = 0; i < xs.size(); ++i) {
        for (const Point e : ends)
          if (Distance(xs[i], e) < 1e-2) return false;
        for (size_t j = i + 1; j < xs.size(); ++j)
          if (Distance(xs[i], xs[j]) < 5e-2) return false;
      }
      return true;
    };
    if (clear(arcs, {a1.Start(), a1.End(), a2.Start(), a2.End()})) {
      SCOPED_TRACE("arcs " + std::to_string(n));
      ExpectSameCrossings(a1, a2, arcs, 1e-4);
      ++compared;
    }
    if (clear(line, {a1.Start(), a1.End(), s.a, s.b})) {
      SCOPED_TRACE("segment " + std::to_string(n));
      ExpectSameCrossings(s, a1, line, 1e-4);
      ++compared;
    }
  }
  EXPECT_GT(compared, 150);  // the draws are not all left out
}

TEST(PlaneDistance, MatchesTheMinimumOverDenseSamples) {
  std::mt19937 rng(27);
  std::uniform_real_distribution<double> pos(-8, 8), rad(0.5, 6), flat(0.1, 1.6), deg(0, 360);
  for (int n = 0; n < 60; ++n) {
    const Arc a = MakeArc({pos(rng), pos(rng)}, rad(rng), n % 3 == 0 ? 1.0 : flat(rng), deg(rng),
                          deg(rng), deg(rng));
    const Segment s{{pos(rng), pos(rng)}, {pos(rng), pos(rng)}};
    const std::vector<Point> dense = Polyline(a, 20000);
    for (int k = 0; k < 4; ++k) {
      const Point p{pos(rng), pos(rng)};
      SCOPED_TRACE(n);
      EXPECT_NEAR(Distance(p, a), SampledDistance(p, dense), 1e-6);
      // The nearest place leads back to a point at that distance.
      EXPECT_NEAR(Distance(p, a.At(a.start + ArcPlace(a, p))), Distance(p, a), 1e-9);
      double brute = INFINITY;
      for (int i = 0; i <= 20000; ++i)
        brute = std::min(brute, Distance(p, s.a + (i / 20000.0) * (s.b - s.a)));
      EXPECT_LE(Distance(p, s), brute + 1e-12);
      EXPECT_NEAR(Distance(p, s), brute, 1e-3);
    }
  }
}

}  // namespace
}  // namespace k524::plane
