// Whole processing runs checked by geometry rather than by text: copies at
// k times the interval, neighbouring figures sharing their ends, arcs
// keeping their centre, and ellipses their second semi-axis offset alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "host_drawing.h"

namespace k524::e2e {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-6;

struct Pt {
  double x, y;
};

// One figure of the output, with its points.
struct Figure : test::AnswerFigure {
  Pt At(double deg) const {
    const double t = deg * kPi / 180, k = ka * kPi / 180;
    const double u = r * std::cos(t), v = r * h * std::sin(t);
    return {cx + u * std::cos(k) - v * std::sin(k), cy + u * std::sin(k) + v * std::cos(k)};
  }
  std::vector<Pt> Ends() const {
    if (!arc) return {{x1, y1}, {x2, y2}};
    return {At(sa), At(ea)};
  }
};

std::vector<Figure> Figures(const std::string& output) {
  std::vector<Figure> figs;
  for (const test::AnswerFigure& f : test::AnswerFigures(OutputLines(output))) figs.push_back({f});
  return figs;
}

double Near(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// True when two neighbouring figures have an end in common.
bool ShareAnEnd(const Figure& a, const Figure& b) {
  for (Pt p : a.Ends())
    for (Pt q : b.Ends())
      if (Near(p, q) < kTol) return true;
  return false;
}

// Signed distance of p from the line a->b, positive on its left.
double SignedDistance(Pt a, Pt b, Pt p) {
  return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / Near(a, b);
}

std::string Input(const std::vector<std::string>& figures, Pt start, Pt side) {
  return test::HostExchange(start.x, start.y, side.x, side.y, figures);
}

std::string LineText(Pt a, Pt b) {
  std::ostringstream s;
  s.precision(17);
  s << a.x << " " << a.y << " " << b.x << " " << b.y;
  return s.str();
}

// An open polyline on a large circle (every turn the same way, gentle enough
// that each corner is a plain crossing), its lines handed over in random
// order and direction.
struct CirclePolyline {
  Pt c;                           // the circle's centre
  std::vector<Pt> v;              // the corners in chain order
  std::vector<std::string> figs;  // the lines as handed over
};

CirclePolyline PolylineOnACircle(std::mt19937& rng, int minLines, int moreLines, double minRadius,
                                 double minTurn, double centreSpan) {
  std::uniform_real_distribution<double> u(0, 1);
  const int m = minLines + static_cast<int>(rng() % moreLines);
  const double radius = minRadius + 1000 * u(rng),
               step = (minTurn + 15 * u(rng)) * (rng() % 2 ? 1 : -1);
  CirclePolyline p;
  p.c = {centreSpan * u(rng) - centreSpan / 2, centreSpan * u(rng) - centreSpan / 2};
  const double a0 = 360 * u(rng);
  for (int i = 0; i <= m; ++i) {
    const double a = (a0 + i * step) * kPi / 180;
    p.v.push_back({p.c.x + radius * std::cos(a), p.c.y + radius * std::sin(a)});
  }
  for (int i = 0; i < m; ++i)
    p.figs.push_back(rng() % 2 ? LineText(p.v[i], p.v[i + 1]) : LineText(p.v[i + 1], p.v[i]));
  std::shuffle(p.figs.begin(), p.figs.end(), rng);
  return p;
}

TEST(Geometry, PolylineCopiesLieAtMultiplesOfTheInterval) {
  // Open polylines on a large circle; the copies go inside or outside.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const auto [c, v, figs] = PolylineOnACircle(rng, 3, 6, 500, 20, 5000);
    const int m = static_cast<int>(figs.size());
    const bool inside = rng() % 2;
    // Side point: near the first line's middle, towards or away from the centre.
    const Pt mid{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2};
    const double f = inside ? 0.99 : 1.01;
    const Pt side{c.x + (mid.x - c.x) * f, c.y + (mid.y - c.y) * f};
    const double d = 3 + 10 * u(rng);
    const int cnt = 3;
    const std::string input = Input(figs, {v[0].x + 1e-3, v[0].y}, side);
    const auto r = RunAsHost(input, {.dist = d, .cnt = cnt}, 1);
    ASSERT_EQ(r.exitCode, 0);
    const auto out = Figures(r.output);
    ASSERT_EQ(out.size(), static_cast<size_t>(m * cnt)) << "seed " << seed;
    const double sideSign = SignedDistance(v[0], v[1], side) > 0 ? 1 : -1;
    for (int k = 1; k <= cnt; ++k) {
      for (int i = 0; i < m; ++i) {
        const Figure& g = out[static_cast<size_t>((k - 1) * m + i)];
        ASSERT_FALSE(g.arc);
        for (Pt p : g.Ends())
          EXPECT_NEAR(SignedDistance(v[i], v[i + 1], p), sideSign * k * d, kTol)
              << "seed " << seed << " copy " << k << " line " << i;
        if (i > 0) {
          const Figure& prev = out[static_cast<size_t>((k - 1) * m + i - 1)];
          EXPECT_LT(Near({prev.x2, prev.y2}, {g.x1, g.y1}), kTol) << "seed " << seed;
        }
      }
    }
    if (HasFailure()) {
      ADD_FAILURE() << "kept in "
                    << KeepFailure("polyline-" + std::to_string(seed), input, r.output);
      return;
    }
  }
}

// Line, arc (circular or elliptic), line: a rounded corner.
struct ArcCase {
  const char* name;
  double h, ka;  // flatness and tilt of the corner arc
  bool outside;
};

class RoundedCorner : public ::testing::TestWithParam<ArcCase> {};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

TEST_P(RoundedCorner, ArcsKeepTheirCentreAndTheChainStaysConnected) {
  const ArcCase& c = GetParam();
  // The arc runs from parameter 270 to 360 about (200, 150); the lines meet
  // its two ends.
  Figure src;
  src.arc = true, src.cx = 200, src.cy = 150, src.r = 50, src.sa = 270, src.ea = 360;
  src.h = c.h, src.ka = c.ka;
  const Pt a = src.At(270), b = src.At(360);
  std::ostringstream arc;
  arc.precision(17);
  arc << "ci 200 150 50 270 360 " << c.h << " " << c.ka;
  const Pt p0{a.x - 100, a.y - 10}, p3{b.x + 10, b.y + 100};
  const std::vector<std::string> figs = {LineText(b, p3), arc.str(), LineText(p0, a)};
  const Pt side = c.outside ? Pt{p0.x + 50, p0.y - 30} : Pt{p0.x + 50, p0.y + 30};
  const double d = 4;
  const int cnt = 3;
  const std::string input = Input(figs, p0, side);
  const auto r = RunAsHost(input, {.dist = d, .cnt = cnt}, 1);
  ASSERT_EQ(r.exitCode, 0);
  const auto out = Figures(r.output);
  // Each copy is line, arc, line, met directly at both corners.
  ASSERT_EQ(out.size(), static_cast<size_t>(3 * cnt)) << c.name;
  for (int k = 1; k <= cnt; ++k) {
    const Figure* f = &out[static_cast<size_t>(3 * (k - 1))];
    ASSERT_TRUE(!f[0].arc && f[1].arc && !f[2].arc) << c.name << " copy " << k;
    const Figure& g = f[1];
    EXPECT_NEAR(g.cx, 200, kTol) << c.name;
    EXPECT_NEAR(g.cy, 150, kTol) << c.name;
    EXPECT_NEAR(g.ka, c.ka, kTol) << c.name;
    EXPECT_NEAR(g.r, 50 + (c.outside ? k * d : -k * d), kTol) << c.name << " copy " << k;
    // The second semi-axis moves by the same amount as the first.
    EXPECT_NEAR(g.r * g.h - g.r, 50 * c.h - 50, kTol) << c.name;
    EXPECT_TRUE(ShareAnEnd(f[0], f[1])) << c.name << " copy " << k;
    EXPECT_TRUE(ShareAnEnd(f[1], f[2])) << c.name << " copy " << k;
  }
  if (HasFailure()) ADD_FAILURE() << "kept in " << KeepFailure(c.name, input, r.output);
}

INSTANTIATE_TEST_SUITE_P(Corners, RoundedCorner,
                         ::testing::Values(ArcCase{"circular-outside", 1, 0, true},
                                           ArcCase{"circular-inside", 1, 0, false},
                                           ArcCase{"elliptic-outside", 0.6, 0, true},
                                           ArcCase{"elliptic-tilted-inside", 0.6, 20, false}),
                         [](const auto& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

// ---- 両側 (both sides) ----

// Lines on a large circle (gentle turns, plain crossings on either side);
// the side point lies a few units off the first line, on a random side.
TEST(Geometry, BothSidesCopiesAreTheSidePointsCopiesMirrored) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (int mode : {1, 2}) {
      std::mt19937 rng(seed);
      std::uniform_real_distribution<double> u(0, 1);
      const auto [c, v, figs] = PolylineOnACircle(rng, 2, 5, 800, 15, 4000);
      const int m = static_cast<int>(figs.size());
      const double sideSign = rng() % 2 ? 1 : -1, off = 2 + 6 * u(rng);
      const double len = Near(v[0], v[1]);
      const Pt n{-(v[1].y - v[0].y) / len, (v[1].x - v[0].x) / len};  // left normal
      const Pt side{(v[0].x + v[1].x) / 2 + sideSign * off * n.x,
                    (v[0].y + v[1].y) / 2 + sideSign * off * n.y};
      const double d = mode == 2 ? off : 3 + 10 * u(rng);
      const int cnt = 3;
      const std::string input = Input(figs, {v[0].x + 1e-3, v[0].y}, side);
      const std::string what = "seed " + std::to_string(seed) + " mode " + std::to_string(mode);
      HostSettings s{.dist = d, .cnt = cnt};
      const auto one = RunAsHost(input, s, mode);
      s.both = true;
      const auto both = RunAsHost(input, s, mode);
      ASSERT_EQ(both.exitCode, 0) << what;
      // The side point's copies come first, exactly as without 両側.
      ASSERT_EQ(both.output.substr(0, one.output.size()), one.output) << what;
      const auto out = Figures(both.output);
      ASSERT_EQ(out.size(), static_cast<size_t>(2 * m * cnt)) << what;
      for (int half = 0; half < 2; ++half) {
        const double sign = half == 0 ? sideSign : -sideSign;
        for (int k = 1; k <= cnt; ++k) {
          for (int i = 0; i < m; ++i) {
            const size_t at = static_cast<size_t>((half * cnt + k - 1) * m + i);
            const Figure& g = out[at];
            ASSERT_FALSE(g.arc) << what;
            for (Pt p : g.Ends())
              EXPECT_NEAR(SignedDistance(v[i], v[i + 1], p), sign * k * d, kTol)
                  << what << " side " << half << " copy " << k << " line " << i;
            if (i > 0) {
              EXPECT_LT(Near({out[at - 1].x2, out[at - 1].y2}, {g.x1, g.y1}), kTol) << what;
            }
          }
        }
      }
      if (HasFailure()) {
        ADD_FAILURE() << "kept in "
                      << KeepFailure(
                             "both-sides-" + std::to_string(seed) + "-" + std::to_string(mode),
                             input, both.output);
        return;
      }
    }
  }
}

TEST_P(RoundedCorner, BothSidesRoundTheCornerOnEachSide) {
  const ArcCase& c = GetParam();
  std::ostringstream arc;
  arc.precision(17);
  arc << "ci 200 150 50 270 360 " << c.h << " " << c.ka;
  Figure src;
  src.arc = true, src.cx = 200, src.cy = 150, src.r = 50, src.sa = 270, src.ea = 360;
  src.h = c.h, src.ka = c.ka;
  const Pt a = src.At(270), b = src.At(360);
  const Pt p0{a.x - 100, a.y - 10}, p3{b.x + 10, b.y + 100};
  const Pt side = c.outside ? Pt{p0.x + 50, p0.y - 30} : Pt{p0.x + 50, p0.y + 30};
  const double d = 4;
  const int cnt = 3;
  const std::string input = Input({LineText(b, p3), arc.str(), LineText(p0, a)}, p0, side);
  const auto r = RunAsHost(input, {.dist = d, .cnt = cnt, .both = true}, 1);
  ASSERT_EQ(r.exitCode, 0);
  const auto out = Figures(r.output);
  ASSERT_EQ(out.size(), static_cast<size_t>(2 * 3 * cnt)) << c.name;
  for (int half = 0; half < 2; ++half) {
    const bool outside = (half == 0) == c.outside;
    for (int k = 1; k <= cnt; ++k) {
      const Figure* f = &out[static_cast<size_t>(3 * (half * cnt + k - 1))];
      ASSERT_TRUE(!f[0].arc && f[1].arc && !f[2].arc) << c.name << " side " << half;
      EXPECT_NEAR(f[1].cx, 200, kTol) << c.name;
      EXPECT_NEAR(f[1].cy, 150, kTol) << c.name;
      EXPECT_NEAR(f[1].r, 50 + (outside ? k * d : -k * d), kTol)
          << c.name << " side " << half << " copy " << k;
      EXPECT_NEAR(f[1].r * f[1].h - f[1].r, 50 * c.h - 50, kTol) << c.name;
      EXPECT_TRUE(ShareAnEnd(f[0], f[1])) << c.name << " side " << half << " copy " << k;
      EXPECT_TRUE(ShareAnEnd(f[1], f[2])) << c.name << " side " << half << " copy " << k;
    }
  }
  if (HasFailure()) ADD_FAILURE() << "kept in " << KeepFailure(c.name, input, r.output);
}

// Circles and closed ellipses: the copies of the side point's side, then the
// other side's, skipping those that would reach the centre (for an ellipse,
// those whose smaller semi-axis would).
TEST(Geometry, BothSidesConcentricCopies) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (int mode : {1, 2}) {
      std::mt19937 rng(seed);
      std::uniform_real_distribution<double> u(0, 1);
      const bool ellipse = seed % 2 == 0;
      const double cr = 10 + 40 * u(rng), h = ellipse ? 0.3 + 0.6 * u(rng) : 1;
      const double ka = ellipse ? 180 * u(rng) : 0;
      const Pt c{1000 * u(rng) - 500, 1000 * u(rng) - 500};
      // Along the figure's own x direction, so that the side point's
      // distance is plain: inside or outside by `off`.
      const double kr = ka * kPi / 180, off = (0.1 + 0.4 * u(rng)) * cr;
      const bool outward = rng() % 2;
      const double sr = outward ? cr + off : cr - off;
      const Pt side{c.x + sr * std::cos(kr), c.y + sr * std::sin(kr)};
      const Pt start{c.x + cr * std::cos(kr), c.y + cr * std::sin(kr)};
      std::ostringstream fig;
      fig.precision(17);
      if (ellipse)
        fig << "ci " << c.x << " " << c.y << " " << cr << " 0 360 " << h << " " << ka;
      else
        fig << "ci " << c.x << " " << c.y << " " << cr;
      const double d = mode == 2 ? off : (0.1 + 0.4 * u(rng)) * cr;
      const int cnt = 4;
      const std::string input = Input({fig.str()}, start, side);
      const std::string what = "seed " + std::to_string(seed) + " mode " + std::to_string(mode);
      const auto r = RunAsHost(input, {.dist = d, .cnt = cnt, .both = true}, mode);
      ASSERT_EQ(r.exitCode, 0) << what;
      std::vector<double> want;
      for (double sign : {outward ? 1.0 : -1.0, outward ? -1.0 : 1.0})
        for (int k = 1; k <= cnt; ++k)
          if (std::min(cr, cr * h) + sign * k * d > 1e-6) want.push_back(cr + sign * k * d);
      const auto out = Figures(r.output);
      ASSERT_EQ(out.size(), want.size()) << what;
      for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].cx, c.x, kTol) << what;
        EXPECT_NEAR(out[i].cy, c.y, kTol) << what;
        EXPECT_NEAR(out[i].r, want[i], kTol) << what << " copy " << i;
        // Both semi-axes move by the same distance.
        if (ellipse) {
          EXPECT_NEAR(out[i].r * out[i].h - out[i].r, cr * h - cr, kTol) << what;
        }
      }
      if (HasFailure()) {
        ADD_FAILURE() << "kept in "
                      << KeepFailure("both-sides-circle-" + std::to_string(seed), input, r.output);
        return;
      }
    }
  }
}

}  // namespace
}  // namespace k524::e2e
