// Crossings and distances of segments and elliptic arcs: exact for segments
// and circles, a bracketed root search along the first arc otherwise.
#include "util/plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "util/fmath.h"

namespace k524::plane {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Two points closer than this share of the figures' size are one point: far
// below drawing resolution, far above the rounding of a few operations.
constexpr double kShare = 1e-9;
// A line that misses a circle by no more than this share of its radius
// touches it.
constexpr double kTangentShare = 1e-9;
// Samples of an elliptic arc per full turn in the root and nearest-point
// searches: a crossing or a nearest point is bracketed within 1/512 turn.
constexpr int kSamplesPerTurn = 512;

double Size(Point p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

double Eps(double size) { return kShare * std::max(1.0, size); }

double SizeOf(const Segment& s) { return std::max(Size(s.a), Size(s.b)); }

double SizeOf(const Arc& a) {
  const Ellipse& e = a.ellipse;
  return Size(e.centre) + std::fabs(e.r) * std::max(1.0, std::fabs(e.flat));
}

// The angle brought into [0, 2π).
double Wrap(double t) {
  double w = std::fmod(t, kTwoPi);
  if (w < 0) w += kTwoPi;
  return w >= kTwoPi ? 0.0 : w;
}

// p in the ellipse's frame scaled to a unit circle.
Point ToUnit(const Ellipse& e, Point p) {
  double s = 0.0, c = 1.0;
  SinCos(e.tilt.radians(), s, c);
  const Vec d = p - e.centre;
  const double x = c * d.x + s * d.y, y = -s * d.x + c * d.y;
  return {x / e.r, y / (e.r * e.flat)};
}

bool Usable(const Ellipse& e) {
  return std::isfinite(e.r) && e.r != 0.0 && std::isfinite(e.flat) && e.flat != 0.0;
}

// The parameter of p's direction in the ellipse's frame, turned from the
// arc's start.
double Rel(const Arc& a, Point p) {
  const Point u = ToUnit(a.ellipse, p);
  return Wrap(Atan2(u.y, u.x) - a.start);
}

// rel on the arc within the angle tolerance; an angle just short of a full
// turn is the start itself.
bool OnArc(double& rel, double span, double angEps) {
  if (rel <= span + angEps) {
    rel = std::min(rel, span);
    return true;
  }
  if (rel >= kTwoPi - angEps) {
    rel = 0.0;
    return true;
  }
  return false;
}

// Angle tolerance matching the length tolerance eps on an arc of reach r.
double AngleEps(const Arc& a, double eps) {
  const double reach = std::fabs(a.ellipse.r) * std::min(1.0, std::fabs(a.ellipse.flat));
  return reach > 0 ? std::min(1e-6, eps / reach) : 1e-6;
}

void Add(Crossing& c, Point p, double on1, double on2) {
  if (c.count >= 4) return;
  c.at[static_cast<size_t>(c.count++)] = {p, on1, on2};
}

// The common stretches of the arcs [0, span1] and [x, x + span2] of one
// ellipse (x turned from arc 1's start); `flip` swaps what is reported.
Crossing SharedStretches(const Arc& a1, const Arc& a2, double x, double angEps) {
  Crossing c;
  const double l1 = a1.Span(), l2 = a2.Span();
  int stretches = 0;
  auto piece = [&](double from, double to) {
    // from, to in arc 1's turn; arc 2's own turn is from − x (mod 2π).
    if (to < from - angEps) return;
    to = std::max(to, from);
    const double on2From = Wrap(from - x), on2To = std::min(l2, on2From + (to - from));
    if (to - from <= angEps) {
      Add(c, a1.At(a1.start + from), from, on2From);
      return;
    }
    ++stretches;
    Add(c, a1.At(a1.start + from), from, on2From);
    Add(c, a1.At(a1.start + to), to, on2To);
  };
  if (x <= l1 + angEps) piece(x, std::min(x + l2, l1));
  if (x + l2 > kTwoPi - angEps) piece(0.0, std::min(x + l2 - kTwoPi, l1));
  if (c.count == 0) return c;
  c.kind = stretches > 0 ? CrossKind::Overlap : CrossKind::Points;
  if (stretches > 0 && stretches * 2 != c.count) {
    // A stretch and a lone meeting point: keep the stretches only.
    Crossing only;
    only.kind = CrossKind::Overlap;
    for (int i = 0; i + 1 < c.count; ++i) {
      if (c.at[static_cast<size_t>(i)].on1 != c.at[static_cast<size_t>(i + 1)].on1) {
        Add(only, c.at[static_cast<size_t>(i)].p, c.at[static_cast<size_t>(i)].on1,
            c.at[static_cast<size_t>(i)].on2);
        Add(only, c.at[static_cast<size_t>(i + 1)].p, c.at[static_cast<size_t>(i + 1)].on1,
            c.at[static_cast<size_t>(i + 1)].on2);
        ++i;
      }
    }
    return only;
  }
  return c;
}

bool SameEllipse(const Ellipse& e1, const Ellipse& e2, double eps) {
  return Distance(e1.centre, e2.centre) <= eps && std::fabs(e1.r - e2.r) <= eps &&
         std::fabs(e1.r * e1.flat - e2.r * e2.flat) <= eps &&
         (e1.Circular() ||
          std::fabs(Wrap(e1.tilt.radians() - e2.tilt.radians() + 1e-9) - 1e-9) <= 1e-9);
}

Crossing CircleCircle(const Arc& a1, const Arc& a2, double eps) {
  Crossing c;
  const Point c1 = a1.ellipse.centre, c2 = a2.ellipse.centre;
  const double r1 = std::fabs(a1.ellipse.r), r2 = std::fabs(a2.ellipse.r);
  const double d = Distance(c1, c2);
  if (d <= eps || d > r1 + r2 + eps || d < std::fabs(r1 - r2) - eps) return c;
  const double along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  const double h2 = r1 * r1 - along * along;
  const Vec u = (1.0 / d) * (c2 - c1);
  const Vec n{-u.y, u.x};
  const Point foot = c1 + along * u;
  const double h = h2 > 0 ? std::sqrt(h2) : 0.0;
  const bool touch = h <= eps;
  const double e1 = AngleEps(a1, eps), e2 = AngleEps(a2, eps);
  const double sides[2] = {1.0, -1.0};
  for (int i = 0; i < (touch ? 1 : 2); ++i) {
    const Point p = foot + ((touch ? 0.0 : sides[i]) * h) * n;
    double on1 = Rel(a1, p), on2 = Rel(a2, p);
    if (OnArc(on1, a1.Span(), e1) && OnArc(on2, a2.Span(), e2)) Add(c, p, on1, on2);
  }
  if (c.count > 0) c.kind = touch ? CrossKind::Touch : CrossKind::Points;
  return c;
}

// |q|² − 1 of arc 1's point turned t from its start, in ellipse 2's unit frame.
double Gap(const Arc& a1, const Ellipse& e2, double t) {
  const Point u = ToUnit(e2, a1.At(a1.start + t));
  return u.x * u.x + u.y * u.y - 1.0;
}

// Bisection of a bracketed sign change of Gap.
double Root(const Arc& a1, const Ellipse& e2, double lo, double hi) {
  double glo = Gap(a1, e2, lo);
  for (int i = 0; i < 80 && hi - lo > 0; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double g = Gap(a1, e2, mid);
    if ((g < 0) == (glo < 0)) {
      lo = mid;
      glo = g;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// Golden-section minimum of f on [lo, hi].
template <typename F>
double Minimum(F f, double lo, double hi) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 90 && hi - lo > 0; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    }
  }
  return 0.5 * (lo + hi);
}

int Samples(double span) {
  return std::max(16, static_cast<int>(std::ceil(span / kTwoPi * kSamplesPerTurn)));
}

Crossing EllipseEllipse(const Arc& a1, const Arc& a2, double eps) {
  Crossing c;
  const double l1 = a1.Span(), l2 = a2.Span();
  const int n = Samples(l1);
  const double e2 = AngleEps(a2, eps);
  // Gap is a squared share of ellipse 2's size: a touch within eps of it.
  const double reach2 = std::fabs(a2.ellipse.r) * std::min(1.0, std::fabs(a2.ellipse.flat));
  const double touchGap = reach2 > 0 ? 4 * eps / reach2 : 0.0;
  bool crossed = false, touched = false;
  auto take = [&](double t, bool touch) {
    const Point p = a1.At(a1.start + t);
    double on2 = Rel(a2, p);
    if (!OnArc(on2, l2, e2)) return;
    for (int i = 0; i < c.count; ++i) {
      if (Distance(c.at[static_cast<size_t>(i)].p, p) <= 1e3 * eps) return;
    }
    Add(c, p, t, on2);
    (touch ? touched : crossed) = true;
  };
  std::vector<double> g(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) g[static_cast<size_t>(i)] = Gap(a1, a2.ellipse, l1 * i / n);
  const bool full = l1 >= kTwoPi;
  // The gap at sample i; around a full turn the samples wrap.
  auto at = [&](int i) {
    if (full) i = (i % n + n) % n;
    return g[static_cast<size_t>(std::clamp(i, 0, n))];
  };
  for (int i = 0; i <= n; ++i) {
    const double t = l1 * i / n, gi = at(i);
    if (gi == 0.0) {
      // On the other ellipse at a sample: a touch when both neighbours
      // lie on one side.
      const double lo = at(i - 1), hi = at(i + 1);
      take(t, (full || (i > 0 && i < n)) && lo != 0.0 && (lo < 0) == (hi < 0) && hi != 0.0);
    } else if (i > 0 && at(i - 1) != 0.0 && (gi < 0) != (at(i - 1) < 0)) {
      take(Root(a1, a2.ellipse, l1 * (i - 1) / n, t), false);
    } else if (i >= 2 && std::fabs(at(i - 1)) < std::fabs(at(i - 2)) &&
               std::fabs(at(i - 1)) < std::fabs(gi) && (at(i - 1) < 0) == (gi < 0) &&
               (at(i - 2) < 0) == (gi < 0)) {
      // A dip towards 0 without a sign change: a touch if it reaches 0.
      const double lo = l1 * (i - 2) / n;
      const double tm = Minimum([&](double x) { return std::fabs(Gap(a1, a2.ellipse, x)); }, lo, t);
      if (std::fabs(Gap(a1, a2.ellipse, tm)) <= touchGap) take(tm, true);
    }
  }
  if (c.count > 0) c.kind = crossed ? CrossKind::Points : CrossKind::Touch;
  return c;
}

// The parameter (turned from the start) of the arc's point nearest to p and
// its distance.
std::pair<double, double> Nearest(const Arc& a, Point p) {
  const double span = a.Span();
  if (a.ellipse.Circular()) {
    double rel = Rel(a, p);
    if (Distance(p, a.ellipse.centre) > 0 && OnArc(rel, span, 0.0)) {
      return {rel, std::fabs(Distance(p, a.ellipse.centre) - std::fabs(a.ellipse.r))};
    }
    const double ds = Distance(p, a.Start()), de = Distance(p, a.End());
    return ds <= de ? std::pair{0.0, ds} : std::pair{span, de};
  }
  auto dist = [&](double t) { return Distance(p, a.At(a.start + t)); };
  const int n = Samples(span);
  int best = 0;
  double bestD = dist(0.0);
  for (int i = 1; i <= n; ++i) {
    const double d = dist(span * i / n);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  const double lo = span * std::max(0, best - 1) / n, hi = span * std::min(n, best + 1) / n;
  const double t = Minimum(dist, lo, hi);
  const double d = dist(t);
  return d < bestD ? std::pair{t, d} : std::pair{span * best / n, bestD};
}

}  // namespace

double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double Distance(Point a, Point b) { return Length(b - a); }

Point Ellipse::At(double t) const {
  double st = 0.0, ct = 1.0, sk = 0.0, ck = 1.0;
  SinCos(t, st, ct);
  SinCos(tilt.radians(), sk, ck);
  const double x = r * ct, y = r * flat * st;
  return {centre.x + ck * x - sk * y, centre.y + sk * x + ck * y};
}

bool Ellipse::Circular() const { return std::fabs(flat - 1.0) <= 1e-10; }

double Arc::Span() const {
  const double s = Wrap(end - start);
  return s == 0.0 ? kTwoPi : s;
}

Crossing Cross(const Segment& s1, const Segment& s2) {
  Crossing c;
  const double eps = Eps(std::max(SizeOf(s1), SizeOf(s2)));
  const Vec d = s1.b - s1.a, e = s2.b - s2.a;
  const double ld = Length(d), le = Length(e);
  if (ld <= eps || le <= eps) return c;
  const double den = Cross(d, e);
  const Vec w = s2.a - s1.a;
  if (std::fabs(den) <= 1e-12 * ld * le) {
    // Parallel: they share a stretch (or an end) only when on one line.
    if (std::fabs(Cross(d, w)) / ld > eps) return c;
    const double u0 = Dot(w, d) / (ld * ld), u1 = Dot(s2.b - s1.a, d) / (ld * ld);
    const double lo = std::max(0.0, std::min(u0, u1)), hi = std::min(1.0, std::max(u0, u1));
    const double ue = eps / ld;
    if (hi < lo - ue) return c;
    auto on2 = [&](double u) { return std::clamp((u - u0) / (u1 - u0), 0.0, 1.0); };
    if (hi - lo <= ue) {
      c.kind = CrossKind::Points;
      Add(c, s1.a + lo * d, lo, on2(lo));
      return c;
    }
    c.kind = CrossKind::Overlap;
    Add(c, s1.a + lo * d, lo, on2(lo));
    Add(c, s1.a + hi * d, hi, on2(hi));
    return c;
  }
  const double u = Cross(w, e) / den, v = Cross(w, d) / den;
  const double ue = eps / ld, ve = eps / le;
  if (u < -ue || u > 1 + ue || v < -ve || v > 1 + ve) return c;
  const double uc = std::clamp(u, 0.0, 1.0);
  c.kind = CrossKind::Points;
  Add(c, s1.a + uc * d, uc, std::clamp(v, 0.0, 1.0));
  return c;
}

Crossing Cross(const Segment& s, const Arc& a) {
  Crossing c;
  if (!Usable(a.ellipse)) return c;
  const double eps = Eps(std::max(SizeOf(s), SizeOf(a)));
  const double len = Length(s.b - s.a);
  if (len <= eps) return c;
  const Point p = ToUnit(a.ellipse, s.a), q = ToUnit(a.ellipse, s.b);
  const Vec d = q - p;
  const double qa = Dot(d, d), qb = Dot(Vec{p.x, p.y}, d), qc = p.x * p.x + p.y * p.y - 1.0;
  const double disc = qb * qb - qa * qc;
  // disc / qa is 1 − (the line's distance from the centre)² in the unit frame.
  const bool touch = std::fabs(disc) <= kTangentShare * qa;
  if (disc < 0 && !touch) return c;
  const double root = touch ? 0.0 : std::sqrt(disc);
  const double ue = eps / len, ae = AngleEps(a, eps);
  const double us[2] = {(-qb - root) / qa, (-qb + root) / qa};
  for (int i = 0; i < (touch ? 1 : 2); ++i) {
    const double u = touch ? -qb / qa : us[i];
    if (u < -ue || u > 1 + ue) continue;
    const double uc = std::clamp(u, 0.0, 1.0);
    const Point at = s.a + uc * (s.b - s.a);
    double on = Rel(a, at);
    if (OnArc(on, a.Span(), ae)) Add(c, at, uc, on);
  }
  if (c.count > 0) c.kind = touch ? CrossKind::Touch : CrossKind::Points;
  return c;
}

Crossing Cross(const Arc& a1, const Arc& a2) {
  if (!Usable(a1.ellipse) || !Usable(a2.ellipse)) return {};
  const double eps = Eps(std::max(SizeOf(a1), SizeOf(a2)));
  if (SameEllipse(a1.ellipse, a2.ellipse, eps)) {
    return SharedStretches(a1, a2, Rel(a1, a2.Start()), AngleEps(a1, eps));
  }
  if (a1.ellipse.Circular() && a2.ellipse.Circular()) return CircleCircle(a1, a2, eps);
  return EllipseEllipse(a1, a2, eps);
}

double Distance(Point p, const Segment& s) {
  const Vec d = s.b - s.a;
  const double l2 = Dot(d, d);
  if (l2 == 0.0) return Distance(p, s.a);
  const double u = std::clamp(Dot(p - s.a, d) / l2, 0.0, 1.0);
  return Distance(p, s.a + u * d);
}

double Distance(Point p, const Arc& a) {
  if (!Usable(a.ellipse)) return Distance(p, a.ellipse.centre);
  return Nearest(a, p).second;
}

double ArcPlace(const Arc& a, Point p) {
  if (!Usable(a.ellipse)) return 0.0;
  return Nearest(a, p).first;
}

}  // namespace k524::plane
