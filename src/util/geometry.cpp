// Plane geometry: rotations, angles, distances and the intersections of
// lines, circles and tilted ellipses used by the offset engine's joints.
#include "util/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

#include "util/fmath.h"
#include "util/tolerances.h"

namespace k524 {

namespace {

// v on the grid g: v / g + 0.5 with its fraction dropped toward zero, so that
// everything in (−1.5 g, 0.5 g) counts as 0. trunc on the double, because
// v / g can lie far outside any integer type's range.
double Grid(double v, double g) { return std::trunc(v / g + 0.5) * g; }

double Sq(double v) { return v * v; }

// A turn by an angle whose cosine and sine are known. Every rotation goes
// through these two, so a search that turns many points by one angle can
// take Cos and Sin once and still get the bits of RotateX / RotateY.
double TurnX(double x, double y, double cx, double cy, double c, double s) {
  return cx + c * (x - cx) - s * (y - cy);
}

double TurnY(double x, double y, double cx, double cy, double c, double s) {
  return cy + s * (x - cx) + c * (y - cy);
}

// Point of the ellipse at parameter t; small tilts are skipped on purpose.
void EllipsePoint(double t, double cx, double cy, double r, double ch, double ka, double& x,
                  double& y) {
  double st, ct;
  SinCos(t, st, ct);
  x = r * ct;
  y = r * ch * st;
  if (std::fabs(ka) > tol::kTiltZero) RotatePoint(x, y, 0, 0, ka, x, y);
  x += cx;
  y += cy;
}

}  // namespace

void SwapInt(int& a, int& b) { std::swap(a, b); }
void SwapReal(double& a, double& b) { std::swap(a, b); }

double RotateX(double x, double y, double cx, double cy, double a) {
  double s, c;
  SinCos(a, s, c);
  return TurnX(x, y, cx, cy, c, s);
}

double RotateY(double x, double y, double cx, double cy, double a) {
  double s, c;
  SinCos(a, s, c);
  return TurnY(x, y, cx, cy, c, s);
}

void RotatePoint(double x, double y, double cx, double cy, double a, double& ox, double& oy) {
  // Both from the inputs first: ox/oy may alias x/y.
  double s, c;
  SinCos(a, s, c);
  const double rx = TurnX(x, y, cx, cy, c, s);
  const double ry = TurnY(x, y, cx, cy, c, s);
  ox = rx;
  oy = ry;
}

void RotatePointDeg(double x, double y, double cx, double cy, double a, double& ox, double& oy) {
  RotatePoint(x, y, cx, cy, a * tol::kDegreeFactor, ox, oy);
}

double VectorAngle(double dx, double dy) {
  if (std::fabs(dx) < tol::kZeroVector && std::fabs(dy) < tol::kZeroVector) return 0;
  // + 0.0 turns a negative zero dy into +0 so that the arc tangent stays in
  // (−π, π] and a leftward vector gets π, not −π + full turn.
  const double a = Atan2(dy + 0.0, dx);
  if (NearlyEqual(a, 0)) return 0;
  if (a < 0) return a + tol::kFullTurn15;
  return a;
}

double VectorAngleDeg(double dx, double dy) { return VectorAngle(dx, dy) / tol::kDegreeFactor; }

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt(Sq(x2 - x1) + Sq(y2 - y1));
}

double EllipseAngleDeg(double x, double y, double cx, double cy, double /*r*/, double ch,
                       double ka) {
  if (ch <= 0) ch = 1;
  double px, py;
  RotatePointDeg(x, y, cx, cy, -ka, px, py);
  return VectorAngleDeg(px - cx, (py - cy) / ch);
}

namespace {

double EllipseRadiusTurned(double px, double py, double cx, double cy, double ch) {
  return std::sqrt(Sq(px - cx) + Sq((py - cy) / ch));
}

}  // namespace

double EllipseRadius(double x, double y, double cx, double cy, double /*r*/, double ch, double ka) {
  if (ch < tol::kMinFlatness) ch = tol::kMinFlatness;
  double px, py;
  RotatePoint(x, y, cx, cy, -ka, px, py);
  return EllipseRadiusTurned(px, py, cx, cy, ch);
}

double EllipseRadiusDeg(double x, double y, double cx, double cy, double /*r*/, double ch,
                        double ka) {
  if (ch < tol::kMinFlatness) ch = tol::kMinFlatness;
  double px, py;
  RotatePointDeg(x, y, cx, cy, -ka, px, py);
  return EllipseRadiusTurned(px, py, cx, cy, ch);
}

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= tol::kSame; }

bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x2 - x1) <= tol::kSame && std::fabs(y2 - y1) <= tol::kSame;
}

bool SamePointAt(double x1, double y1, double x2, double y2) {
  const double m = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
  const double t = std::max(tol::kSame, std::min(tol::kSameShare * m, tol::kSameMost));
  return std::fabs(x2 - x1) <= t && std::fabs(y2 - y1) <= t;
}

double HostDigitsRounding(double v) {
  // Powers of ten as literals, looked up rather than computed, so that the
  // result is the same bits with every C library.
  static constexpr double kPow10[] = {
      1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7,
      1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,  1e6,  1e7,
      1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19, 1e20};
  const double a = std::fabs(v);
  if (!(a > 0) || !std::isfinite(a)) return 0;
  // Half a unit in the 15th significant digit: 0.5·10^(e − 14) for
  // 10^e <= a < 10^(e+1); outside the table, its upper bound 5e-15·a.
  const double* const end = std::end(kPow10);
  const double* p = std::upper_bound(std::begin(kPow10), end, a);
  if (p == std::begin(kPow10) || p == end) return 5e-15 * a;
  return 0.5e-14 * *(p - 1);
}

bool SamePointWithin(double x1, double y1, double x2, double y2, double t) {
  if (SamePointAt(x1, y1, x2, y2)) return true;
  return std::fabs(x2 - x1) <= t && std::fabs(y2 - y1) <= t;
}

bool SamePointTol(int digits, double x1, double y1, double x2, double y2) {
  // Literals rather than pow: each is the double nearest its decimal value.
  static constexpr double kByDigits[] = {1,    1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6, 1e-7,
                                         1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14};
  const double t = (digits >= 0 && digits <= 14) ? kByDigits[digits] : tol::kSame;
  return std::fabs(x2 - x1) <= t && std::fabs(y2 - y1) <= t;
}

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  return std::fabs(RotateY(px, py, x1, y1, -VectorAngle(x2 - x1, y2 - y1)) - y1);
}

bool CircumRadius(double x1, double y1, double x2, double y2, double x3, double y3, double& r) {
  r = 0;
  if (PointLineDistance(x1, y1, x2, y2, x3, y3) < tol::kSame) return false;
  const double d1 = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
  if (std::fabs(d1) < tol::kSame) return false;
  // The centre relative to the second point: squares of the differences,
  // not of the coordinates, whose last place far from the origin is larger
  // than a small triangle's radius.
  const double s1 = -Sq(x1 - x2) - Sq(y1 - y2);
  const double s2 = -Sq(x3 - x2) - Sq(y3 - y2);
  const double cy = ((x3 - x2) * (-0.5) * s1 - (x1 - x2) * (-0.5) * s2) / d1;
  const double d2 = (x1 - x2) * (y3 - y2) - (y1 - y2) * (x3 - x2);
  if (std::fabs(d2) < tol::kSame) return false;
  const double cx = ((y3 - y2) * (-0.5) * s1 - (y1 - y2) * (-0.5) * s2) / d2;
  r = PointDistance(x1 - x2, y1 - y2, cx, cy);
  if (r < tol::kSame) {
    r = 0;
    return false;
  }
  return true;
}

namespace {

bool WithinGrid(double v, double a, double b) {
  return v >= std::min(a, b) - tol::kGrid && v <= std::max(a, b) + tol::kGrid;
}

}  // namespace

int LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y) {
  const bool verticalA = Grid(x1 - x2, tol::kGrid) == 0;
  const bool verticalB = Grid(x3 - x4, tol::kGrid) == 0;
  if (verticalA && verticalB) return kLinesParallel;
  double cx, cy;
  if (verticalA) {
    cx = x1;
    cy = (x1 - x3) * (y4 - y3) / (x4 - x3) + y3;
  } else if (verticalB) {
    cx = x3;
    cy = (x3 - x1) * (y2 - y1) / (x2 - x1) + y1;
  } else {
    const double mA = (y2 - y1) / (x2 - x1);
    const double bA = y1 - mA * x1;
    const double mB = (y4 - y3) / (x4 - x3);
    const double bB = y3 - mB * x3;
    if (Grid(mA - mB, tol::kGrid) == 0) return kLinesParallel;
    cx = (bB - bA) / (mA - mB);
    cy = mA * cx + bA;
  }
  x = cx;
  y = cy;
  const bool inside = WithinGrid(cx, x1, x2) && WithinGrid(cy, y1, y2) && WithinGrid(cx, x3, x4) &&
                      WithinGrid(cy, y3, y4);
  return inside ? kCrossInside : kCrossOutside;
}

namespace {

// LineCircleCross with the magnitude of the numbers the line and circle came
// from: a line that misses the circle by no more than rounding at that
// magnitude touches it. Offsetting a line tangent to an arc of radius 1000
// leaves r² − e² at about ±1e-9, beyond the grid that decides tangency.
int LineCircleCrossAt(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                      double scale, double& ax, double& ay, double& bx, double& by) {
  const double a = VectorAngle(x2 - x1, y2 - y1);
  // Turned by -a and back by a: Sin and Cos of -a are -Sin a and Cos a to
  // the bit, so one pair serves both ways.
  double s, c;
  SinCos(a, s, c);
  const double e = TurnY(x1, y1, cx, cy, c, -s) - cy;  // signed distance of the line
  const double d = Sq(r) - Sq(e);
  double k = std::trunc(d / tol::kTangentGrid + 0.5);
  const double near = std::min(tol::kRelative * scale, tol::kTangentShare * std::fabs(r));
  if (k < 0 && std::fabs(e) - std::fabs(r) <= near) k = 0;
  // Nor does it cut a circle it enters by no more than the numbers' own
  // rounding: two crossings that far apart would be placed by that
  // rounding alone (the square root of it), a touch is placed exactly.
  if (k > 0 && std::fabs(r) - std::fabs(e) <= tol::kWrittenShare * scale) k = 0;
  // Written so that a NaN d (unusable input) also yields no point.
  if (!(k >= 0)) return kNoCross;
  const double h = k == 0 ? 0 : std::sqrt(d);
  ax = cx + c * h - s * e;
  ay = cy + s * h + c * e;
  bx = cx + c * (-h) - s * e;
  by = cy + s * (-h) + c * e;
  return k == 0 ? kTouching : kTwoCrosses;
}

double Magnitude(std::initializer_list<double> values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

}  // namespace

int LineCircleCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                    double& ax, double& ay, double& bx, double& by) {
  return LineCircleCrossAt(x1, y1, x2, y2, cx, cy, r, Magnitude({x1, y1, x2, y2, cx, cy, r}), ax,
                           ay, bx, by);
}

int CircleCircleCross(double x1, double y1, double r1, double x2, double y2, double r2, double& ax,
                      double& ay, double& bx, double& by) {
  const double dx = x1 - x2, dy = y1 - y2;
  if (std::fabs(dx) < tol::kGrid && std::fabs(dy) < tol::kGrid) return kNoCross;  // concentric
  const double a = VectorAngle(dx, dy);
  double X, Y;
  RotatePoint(x1, y1, x2, y2, -a, X, Y);
  const double D = std::fabs(X - x2);
  double k1 = std::trunc((r1 + r2 - D) / tol::kGrid + 0.5);
  double k2 = std::trunc((std::fabs(r1 - r2) - D) / tol::kGrid + 0.5);
  // Far from the origin the grid is finer than the numbers' own rounding:
  // circles that touch within that rounding touch, at one point, rather
  // than cross at two that the rounding alone (its square root) places.
  const double slack = tol::kWrittenShare * Magnitude({x1, y1, x2, y2, r1, r2});
  bool touch = false;
  if (k1 != 0 && std::fabs(r1 + r2 - D) <= slack) k1 = 0, touch = true;
  if (k2 != 0 && std::fabs(std::fabs(r1 - r2) - D) <= slack) k2 = 0, touch = true;
  if (k1 < 0) return kNoCross;  // apart
  if (k2 > 0) return kNoCross;  // one inside the other
  const int result = (k1 == 0 || k2 == 0) ? kTouching : kTwoCrosses;
  // Half the common chord from the triangle of the radii and D (Heron).
  const double s = (r1 + r2 + D) / 2;
  double A = Grid(s * (s - r1) * (s - r2) * (s - D), tol::kGrid);
  if (A < 0 || touch) A = 0;
  const double h = 2 * std::sqrt(A) / D;
  // Foot of the chord: of the two candidates keep the one on circle 2.
  const double m = std::sqrt(std::fabs(Grid(Sq(r1) - Sq(h), tol::kGrid)));
  const double lo = X - m, hi = X + m;
  const double offLo = std::fabs(Sq(lo - x2) + Sq(h) - Sq(r2));
  const double offHi = std::fabs(Sq(hi - x2) + Sq(h) - Sq(r2));
  const double lx = (offHi < offLo ? hi : lo) - x2;
  RotatePoint(lx, Y + h - y2, 0, 0, a, ax, ay);
  RotatePoint(lx, Y - h - y2, 0, 0, a, bx, by);
  ax += x2;
  ay += y2;
  bx += x2;
  by += y2;
  return result;
}

int LineEllipseCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                     double ch, double ka, double& ax, double& ay, double& bx, double& by) {
  const auto keepLine = [&] {
    ax = x1;
    ay = y1;
    bx = x2;
    by = y2;
    return kNoCross;
  };
  // A zero radius, or a flatness of 0 (or one so small that the quotient
  // below overflows), leaves no circle to cut.
  if (std::fabs(r) < tol::kSame || ch == 0 || std::isnan(ch)) return keepLine();
  // Into the frame where the ellipse is a circle of radius r about the origin.
  // One angle for all four turns there and for both back: each taken once.
  double sb, cb;
  SinCos(-ka, sb, cb);
  const double u1 = TurnX(x1 - cx, y1 - cy, 0, 0, cb, sb);
  const double v1 = TurnY(x1 - cx, y1 - cy, 0, 0, cb, sb) / ch;
  const double u2 = TurnX(x2 - cx, y2 - cy, 0, 0, cb, sb);
  const double v2 = TurnY(x2 - cx, y2 - cy, 0, 0, cb, sb) / ch;
  if (!std::isfinite(v1) || !std::isfinite(v2)) return keepLine();
  ax = u1;
  ay = v1;
  bx = u2;
  by = v2;
  // The magnitude of the original numbers: the frame's own are relative to
  // the centre, and dividing by a flatness below 1 magnifies their rounding.
  const double scale =
      Magnitude({x1, y1, x2, y2, cx, cy, r, r * ch}) / std::min(1.0, std::fabs(ch));
  const int n = LineCircleCrossAt(u1, v1, u2, v2, 0, 0, r, scale, ax, ay, bx, by);
  double sk, ck;
  SinCos(ka, sk, ck);
  const double ay1 = ay * ch, by1 = by * ch;
  const double ax1 = TurnX(ax, ay1, 0, 0, ck, sk), bx1 = TurnX(bx, by1, 0, 0, ck, sk);
  ay = TurnY(ax, ay1, 0, 0, ck, sk) + cy;
  by = TurnY(bx, by1, 0, 0, ck, sk) + cy;
  ax = ax1 + cx;
  bx = bx1 + cx;
  return n;
}

namespace {

// EllipseGap with the two tilts' cosines and sines taken once: the ellipse
// search evaluates the gap tens of thousands of times for one pair.
class GapFunction {
 public:
  GapFunction(double cx1, double cy1, double r1, double ch1, double ka1, double cx2, double cy2,
              double r2, double ch2, double ka2)
      : cx1_(cx1),
        cy1_(cy1),
        r1_(r1),
        r1ch1_(r1 * ch1),
        cx2_(cx2),
        cy2_(cy2),
        r2_(r2),
        ch2_(ch2),
        r2ch2_(r2 * ch2),
        turn1_(std::fabs(ka1) > tol::kTiltZero),
        turn2_(std::fabs(ka2) > tol::kTiltZero) {
    if (turn1_) SinCos(ka1, s1_, c1_);
    if (turn2_) SinCos(-ka2, s2_, c2_);
  }

  double operator()(double t) const {
    double st, ct;
    SinCos(t, st, ct);
    double px = r1_ * ct, py = r1ch1_ * st;
    if (turn1_) Turn(px, py, 0, 0, c1_, s1_);
    px += cx1_;
    py += cy1_;
    if (turn2_) Turn(px, py, cx2_, cy2_, c2_, s2_);
    const double qx = px - cx2_, qy = py - cy2_;
    const double u = VectorAngle(qx, qy / ch2_);
    double su, cu;
    SinCos(u, su, cu);
    return PointDistance(qx, qy, r2_ * cu, r2ch2_ * su);
  }

 private:
  static void Turn(double& x, double& y, double cx, double cy, double c, double s) {
    const double rx = TurnX(x, y, cx, cy, c, s);
    y = TurnY(x, y, cx, cy, c, s);
    x = rx;
  }

  double cx1_, cy1_, r1_, r1ch1_, cx2_, cy2_, r2_, ch2_, r2ch2_;
  bool turn1_, turn2_;
  double c1_ = 1, s1_ = 0, c2_ = 1, s2_ = 0;
};

}  // namespace

double EllipseGap(double t, double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                  double cy2, double r2, double ch2, double ka2) {
  return GapFunction(cx1, cy1, r1, ch1, ka1, cx2, cy2, r2, ch2, ka2)(t);
}

namespace {

struct Ellipse {
  double cx, cy, r, ch, ka;
};

// The larger and the smaller semi-axis.
void SemiAxes(const Ellipse& e, double& a, double& b) {
  a = e.r;
  b = e.r * e.ch;
  if (e.ch > 1) std::swap(a, b);
}

// Within the grid of 0, 2π or 4π: the same tilt.
bool SameTilt(double ka1, double ka2) {
  const double d = std::fabs(ka1 - ka2);
  return d <= tol::kGrid || std::fabs(d - tol::kTwoPi) <= tol::kGrid ||
         std::fabs(d - tol::kFourPi) <= tol::kGrid;
}

// True when the pair cannot cross, decided before any search.
bool CannotCross(const Ellipse& e1, const Ellipse& e2) {
  double a1, b1, a2, b2;
  SemiAxes(e1, a1, b1);
  SemiAxes(e2, a2, b2);
  const double D = PointDistance(e1.cx, e1.cy, e2.cx, e2.cy);
  if (a1 + a2 + tol::kGrid < D) return true;  // apart
  if (D <= tol::kGrid) {                      // concentric
    if (std::fabs(e1.ch - 1) <= tol::kGrid && std::fabs(e2.ch - 1) <= tol::kGrid) return true;
    if (std::fabs(e1.ch - e2.ch) <= tol::kGrid && SameTilt(e1.ka, e2.ka)) return true;
  }
  // One lies inside the other.
  if (a1 < b2 && b2 - a1 - tol::kGrid > D) return true;
  if (b1 > a2 && b1 - a2 - tol::kGrid > D) return true;
  return false;
}

class GapSearch {
 public:
  GapSearch(const Ellipse& e1, const Ellipse& e2)
      : gap_(e1.cx, e1.cy, e1.r, e1.ch, e1.ka, e2.cx, e2.cy, e2.r, e2.ch, e2.ka) {
    list_.reserve(tol::kCandidateBlock);
  }

  double Gap(double t) const { return gap_(t); }

  // Samples t = first + j·step for j in [j0, j1] and appends each strict
  // local minimum at `level`. Returns whether one was found. `atFirst`, when
  // given, is the gap at `first` itself (j = 0), already known.
  bool Scan(double first, double step, int j0, int j1, int level, const double* atFirst = nullptr) {
    bool found = false;
    double g2 = 0, t1 = 0, g1 = 0;  // the two samples before this one
    for (int j = j0; j <= j1; ++j) {
      const double t = first + j * step;
      const double g = j == 0 && atFirst != nullptr ? *atFirst : Gap(t);
      if (j - j0 >= 2 && g2 > g1 && g1 < g) {
        // push_back grows the list geometrically; growing by a fixed block made
        // the copying quadratic once noise fills it with thousands of candidates.
        list_.push_back(TAngleBetween{true, level, t1, g1});
        found = true;
      }
      g2 = g1;
      t1 = t;
      g1 = g;
    }
    return found;
  }

  void Run() {
    constexpr double kCoarse = 5 * std::numbers::pi / 180;
    constexpr double kFine = 10 * std::numbers::pi / 180;
    Scan(0, kCoarse, -1, 72, 0);  // −5° to 360°
    for (std::size_t i = 0; i <= std::size_t{tol::kMaxCandidateIndex} && i < list_.size(); ++i) {
      const TAngleBetween c = list_[i];  // copy: Scan may move the list
      if (!c.fl || c.Lv >= tol::kMaxRefineLevel) continue;
      double s = kFine * 0.1;
      for (int l = 0; l < c.Lv; ++l) s *= 0.1;
      // The middle sample is the candidate itself: an + 0·s is an.
      if (Scan(c.an, s, -6, 6, c.Lv + 1, &c.de)) list_[i].fl = false;
    }
  }

  const std::vector<TAngleBetween>& list() const { return list_; }

 private:
  GapFunction gap_;
  std::vector<TAngleBetween> list_;
};

}  // namespace

int EllipseEllipseCross(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                        double cy2, double r2, double ch2, double ka2, double& x1, double& y1,
                        double& x2, double& y2, double& x3, double& y3, double& x4, double& y4) {
  double* out[4][2] = {{&x1, &y1}, {&x2, &y2}, {&x3, &y3}, {&x4, &y4}};
  for (auto& p : out) *p[0] = *p[1] = 0;
  Ellipse e1{cx1, cy1, r1, ch1, ka1};
  Ellipse e2{cx2, cy2, r2, ch2, ka2};
  if (CannotCross(e1, e2)) return 0;
  if (e1.r < e2.r) std::swap(e1, e2);
  GapSearch search(e1, e2);
  search.Run();
  int n = 0;
  for (const TAngleBetween& c : search.list()) {
    if (!c.fl || !(std::fabs(c.de) < tol::kGapZero)) continue;
    double px, py;
    EllipsePoint(c.an, e1.cx, e1.cy, e1.r, e1.ch, e1.ka, px, py);
    bool seen = false;
    for (int k = 0; k < n; ++k)
      seen = seen || SamePointTol(tol::kSameCrossDigits, px, py, *out[k][0], *out[k][1]);
    if (seen) continue;
    *out[n][0] = px;
    *out[n][1] = py;
    if (++n == 4) break;  // a fifth distinct point is dropped
  }
  return n;
}

}  // namespace k524
