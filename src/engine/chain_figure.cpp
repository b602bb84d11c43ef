// Closed chains as figures: the winding number of a point, the signed area
// and the distance of a point to the chain, all on the exact lines and arcs.
#include "engine/chain_figure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/chain_order.h"
#include "engine/engine_types.h"
#include "util/fmath.h"
#include "util/geometry.h"

namespace k524::engine {

namespace {

// An arc element seen in chain direction: its parameter angle (degrees)
// where the chain enters it and the signed turn to where it leaves.
struct ArcRun {
  const TArcField* arc = nullptr;
  double from = 0.0, turn = 0.0;
};

ArcRun RunOf(const TChain& chain, size_t e) {
  const TPntField& p0 = chain.pts[2 * e];
  const TArcField& a = chain.ArcOf(p0);
  const double span = Wrap360SubFirst(a.ea - a.sa);
  if (p0.t2 == 0) return {&a, a.sa, span};
  return {&a, a.ea, -span};
}

// The arc's point at parameter angle t (degrees), as the run collects its ends.
Point ArcPoint(const TArcField& a, double t) {
  const double s = DegToRad(t);
  Point p;
  RotatePointDeg(a.cx + a.cr * Cos(s), a.cy + a.cr * a.he * Sin(s), a.cx, a.cy, a.ka, p.x, p.y);
  return p;
}

bool InsideEllipse(const TArcField& a, Point p) {
  const double ra = std::fabs(a.cr), rb = std::fabs(a.cr * a.he);
  if (!(ra > 0.0) || !(rb > 0.0)) return false;
  Point q;
  RotatePointDeg(p.x, p.y, a.cx, a.cy, -a.ka, q.x, q.y);
  const double u = (q.x - a.cx) / ra, v = (q.y - a.cy) / rb;
  return u * u + v * v < 1.0;
}

// Counts the crossings of the edge a-b with the ray from p to the right
// (upward +1, downward -1), half-open at the ends so a vertex counts once.
int EdgeWinding(Point a, Point b, Point p) {
  const double side = plane::Cross(b - a, p - a);
  if (a.y <= p.y) return b.y > p.y && side > 0.0 ? 1 : 0;
  return b.y <= p.y && side < 0.0 ? -1 : 0;
}

// Arc pieces of at most this many degrees: each bounds, with its chord, a
// convex part of its ellipse lying on the piece's side of the chord.
constexpr double kPieceDegrees = 90.0;

}  // namespace

int ChainWinding(const TChain& chain, double px, double py) {
  const Point p{px, py};
  const size_t m = chain.pts.size() / 2;
  int w = 0;
  if (m == 0) return w;
  // The polygon through every entry (and every arc's piece ends), closed
  // back to entry 0; each arc piece then adds the turn of the part between
  // it and its chord when p lies in that part.
  Point last{chain.pts[2 * m - 1].x, chain.pts[2 * m - 1].y};
  for (size_t e = 0; e < m; ++e) {
    const TPntField& p0 = chain.pts[2 * e];
    const TPntField& p1 = chain.pts[2 * e + 1];
    const Point in{p0.x, p0.y}, out{p1.x, p1.y};
    w += EdgeWinding(last, in, p);
    if (p0.t1 != 1) {
      w += EdgeWinding(in, out, p);
      last = out;
      continue;
    }
    const ArcRun r = RunOf(chain, e);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(r.turn) / kPieceDegrees)));
    Point a = in;
    for (int k = 1; k <= pieces; ++k) {
      const Point b = k == pieces ? out : ArcPoint(*r.arc, r.from + r.turn * k / pieces);
      w += EdgeWinding(a, b, p);
      const Point mid = ArcPoint(*r.arc, r.from + r.turn * (k - 0.5) / pieces);
      const double midSide = plane::Cross(b - a, mid - a);
      const double pSide = plane::Cross(b - a, p - a);
      if (midSide != 0.0 && (midSide > 0.0) == (pSide > 0.0) && pSide != 0.0 &&
          InsideEllipse(*r.arc, p))
        w += midSide > 0.0 ? -1 : 1;  // bulging left of a->b, the part runs clockwise
      a = b;
    }
    last = out;
  }
  return w;
}

double ChainSignedArea(const TChain& chain) {
  const size_t m = chain.pts.size() / 2;
  if (m == 0) return 0.0;
  // Measured from entry 0, so that a figure far from the origin keeps its digits.
  const Point o{chain.pts[0].x, chain.pts[0].y};
  auto rel = [&](const TPntField& q) { return Point{q.x, q.y} - o; };
  double twice = 0.0;
  Vec last = rel(chain.pts[2 * m - 1]);
  for (size_t e = 0; e < m; ++e) {
    const TPntField& p0 = chain.pts[2 * e];
    const Vec in = rel(p0), out = rel(chain.pts[2 * e + 1]);
    twice += plane::Cross(last, in);
    if (p0.t1 != 1) {
      twice += plane::Cross(in, out);
    } else {
      // Along an ellipse c + R q(t): the cross of position and step is
      // c x (out - in) plus r * r he * the turn in radians.
      const ArcRun r = RunOf(chain, e);
      const TArcField& a = *r.arc;
      const Vec c = Point{a.cx, a.cy} - o;
      twice += plane::Cross(c, out - in) + a.cr * a.cr * a.he * DegToRad(r.turn);
    }
    last = out;
  }
  return twice / 2.0;
}

bool ClosedChainSideFlag(const TChain& chain, double sx, double sy) {
  const int w = ChainWinding(chain, sx, sy);
  if (w != 0) return w > 0;  // inside: the left of a counter-clockwise chain
  const double area = ChainSignedArea(chain);
  // Compared with the square of the figure's extent: an out-and-back chain
  // encloses nothing but rounding.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, lo2 = lo, hi2 = -lo;
  for (const TPntField& q : chain.pts) {
    lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    lo2 = std::min(lo2, q.y), hi2 = std::max(hi2, q.y);
  }
  const double extent = std::max(hi - lo, hi2 - lo2);
  if (!(std::fabs(area) > 1e-12 * extent * extent)) return ChainSideFlag(chain, sx, sy);
  return area < 0.0;  // outside: the left of a clockwise chain
}

namespace {

double LineDistance(const TPntField& a, const TPntField& b, Point p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double along = (p.x - a.x) * dx + (p.y - a.y) * dy;
  if (along > 0.0 && along < dx * dx + dy * dy)
    return PointLineDistance(a.x, a.y, b.x, b.y, p.x, p.y);
  return std::min(PointDistance(a.x, a.y, p.x, p.y), PointDistance(b.x, b.y, p.x, p.y));
}

double SquaredTo(const TArcField& a, double t, Point p) {
  const Point q = ArcPoint(a, t);
  return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
}

double ArcDistance(const TChain& chain, size_t e, Point p) {
  const TPntField& p0 = chain.pts[2 * e];
  const TPntField& p1 = chain.pts[2 * e + 1];
  const double ends =
      std::min(PointDistance(p0.x, p0.y, p.x, p.y), PointDistance(p1.x, p1.y, p.x, p.y));
  const ArcRun r = RunOf(chain, e);
  const TArcField& a = *r.arc;
  if (a.he == 1.0 && a.cr > 0.0) {
    // A circle: straight out from its centre, where that meets the arc.
    const double at =
        Wrap360SubFirst(EllipseAngleDeg(p.x, p.y, a.cx, a.cy, a.cr, a.he, a.ka) - a.sa);
    if (at <= Wrap360SubFirst(a.ea - a.sa))
      return std::min(ends,
                      std::fabs(EllipseRadiusDeg(p.x, p.y, a.cx, a.cy, a.cr, a.he, a.ka) - a.cr));
    return ends;
  }
  // An ellipse: the nearest of samples two degrees apart, each local least
  // narrowed down between its neighbours by golden sections.
  const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(r.turn) / 2.0)));
  std::vector<double> d(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) d[static_cast<size_t>(k)] = SquaredTo(a, r.from + r.turn * k / n, p);
  double best = ends * ends;
  for (int k = 1; k < n; ++k) {
    const auto i = static_cast<size_t>(k);
    if (d[i] > d[i - 1] || d[i] > d[i + 1]) continue;
    double lo = r.from + r.turn * (k - 1) / n, hi = r.from + r.turn * (k + 1) / n;
    constexpr double kGold = 0.6180339887498949;
    double m1 = hi - kGold * (hi - lo), m2 = lo + kGold * (hi - lo);
    double f1 = SquaredTo(a, m1, p), f2 = SquaredTo(a, m2, p);
    for (int it = 0; it < 80; ++it) {
      if (f1 <= f2) {
        hi = m2, m2 = m1, f2 = f1;
        m1 = hi - kGold * (hi - lo);
        f1 = SquaredTo(a, m1, p);
      } else {
        lo = m1, m1 = m2, f1 = f2;
        m2 = lo + kGold * (hi - lo);
        f2 = SquaredTo(a, m2, p);
      }
    }
    best = std::min({best, d[i], f1, f2});
  }
  return std::sqrt(best);
}

}  // namespace

double ChainDistance(const TChain& chain, double px, double py) {
  const Point p{px, py};
  const size_t m = chain.pts.size() / 2;
  double best = std::numeric_limits<double>::infinity();
  // Lines first: an arc whose ellipse lies farther away than the best so far
  // need not be searched.
  for (size_t e = 0; e < m; ++e) {
    if (chain.pts[2 * e].t1 != 1)
      best = std::min(best, LineDistance(chain.pts[2 * e], chain.pts[2 * e + 1], p));
  }
  for (size_t e = 0; e < m; ++e) {
    if (chain.pts[2 * e].t1 != 1) continue;
    const TArcField& a = chain.ArcOf(chain.pts[2 * e]);
    const double reach = std::max(std::fabs(a.cr), std::fabs(a.cr * a.he));
    if (PointDistance(a.cx, a.cy, px, py) - reach >= best) continue;
    best = std::min(best, ArcDistance(chain, e, p));
  }
  return best;
}

}  // namespace k524::engine
