// Offsets of single chain elements and the nearest-intersection helpers.
#include "engine/element_offset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/fmath.h"
#include "util/geometry.h"

namespace k524 {

using engine::DegToRad;

namespace engine {

namespace {

// The tilt of an engine ellipse in degrees, as the Deg helpers take it.
double TiltDeg(const Ellipse& el) { return el.tilt.degrees(); }

// The point of the ellipse at parameter angle t (degrees).
Point PointAt(const Ellipse& el, double t) {
  const double rad = DegToRad(t);
  Point p;
  RotatePointDeg(el.r * Cos(rad), el.r * el.flat * Sin(rad), 0.0, 0.0, TiltDeg(el), p.x, p.y);
  p.x += el.centre.x;
  p.y += el.centre.y;
  return p;
}

}  // namespace

ArcChords ChordsOf(const ArcElement& a) {
  constexpr double kHalfPi = std::numbers::pi / 2.0;
  const Ellipse& el = a.ellipse;
  const double r = el.r, ch = el.flat, ka = TiltDeg(el);
  const Point c0 = el.centre, p0 = a.p0, p1 = a.p1;
  ArcChords c;
  const double span = Wrap360SubFirst(a.ea - a.sa);
  const double mid = DegToRad(a.sa + span / 2.0);

  // The arc's middle by parameter.
  RotatePointDeg(r * Cos(mid), r * ch * Sin(mid), 0.0, 0.0, ka, c.m.x, c.m.y);
  c.m.x = c0.x + c.m.x;
  c.m.y = c0.y + c.m.y;

  // S and Ee move along the normals of the chords P0-M and M-P1, not of the ellipse.
  const Vec d1 = c.m - p0;
  const double a1 = VectorAngle(d1.x, d1.y);
  c.u1 = {Cos(a1 + kHalfPi), Sin(a1 + kHalfPi)};
  const Vec d2 = p1 - c.m;
  const double a2 = VectorAngle(d2.x, d2.y);
  c.u2 = {Cos(a2 + kHalfPi), Sin(a2 + kHalfPi)};

  // Which side of its chord the middle lies on.
  const Vec chord = p1 - p0;
  c.g1 = VectorAngleDeg(chord.x, chord.y);
  if (c.g1 >= 180.0) c.g1 -= 180.0;
  c.yM = RotateY(d1.x, d1.y, 0.0, 0.0, DegToRad(-c.g1));

  CircumRadius(p0.x, p0.y, c.m.x, c.m.y, p1.x, p1.y, c.r0);

  c.span = span;
  Point s, e;
  const double ts = DegToRad(a.sa), te = DegToRad(a.ea);
  RotatePointDeg(r * Cos(ts), r * ch * Sin(ts), 0.0, 0.0, ka, s.x, s.y);
  RotatePointDeg(r * Cos(te), r * ch * Sin(te), 0.0, 0.0, ka, e.x, e.y);
  const Vec q = p0 - c0;  // the entry point seen from the centre
  c.fromSa = !(PointDistance(q.x, q.y, e.x, e.y) < PointDistance(q.x, q.y, s.x, s.y));
  return c;
}

ElementOffset OffsetByChords(const ArcChords& c, const ArcElement& a, double o) {
  const Ellipse& el = a.ellipse;
  const double r = el.r, ch = el.flat;
  ElementOffset off;
  off.arc = true;
  Point& s = off.s;
  Point& e = off.e;
  Point& v = off.v;
  s = a.p0 + o * c.u1;
  const Point m1 = c.m + o * c.u1;
  const Point m2 = c.m + o * c.u2;
  e = a.p1 + o * c.u2;

  // Parallel offset chords (an arc flat enough to lie on its chord) leave
  // the apex between them, at M1.
  v = m1;
  CrossLines({s, m1}, {m2, e}, v);

  // Which side of its chord the apex lies on.
  const Vec chord = e - s;
  double g2 = VectorAngleDeg(chord.x, chord.y);
  if (g2 >= 180.0) g2 -= 180.0;
  // Two nearly level chords may land on either side of the 0/180 seam
  // (a leftward chord gives 180 + 2e-13, reduced to about 0, its offset
  // 179.99999999999986): the apex is then measured against the opposite
  // normal, and rounding alone would say that the offset passed the centre.
  if (g2 - c.g1 > 90.0) {
    g2 -= 180.0;
  } else if (c.g1 - g2 > 90.0) {
    g2 += 180.0;
  }
  const Vec sv = v - s;
  const double yV = RotateY(sv.x, sv.y, 0.0, 0.0, DegToRad(-g2));

  double r1 = 0.0;
  CircumRadius(s.x, s.y, v.x, v.y, e.x, e.y, r1);

  Ellipse& out = off.ell;
  out.centre = el.centre;
  out.tilt = el.tilt;
  const double d = std::fabs(o);
  // The offset bends more tightly: it lies on the inner side. Beyond a half
  // turn the chords no longer tell (near a full turn their offsets cross on
  // the wrong side): the side is the one the centre lies on, left of the
  // chain when it runs counter-clockwise.
  bool inner = c.r0 > r1;
  if (c.span > 180.0 && ch > 0.0) inner = (o > 0.0) == c.fromSa;
  if (inner) {
    out.r = r - d;
    if (out.r < kMinRadius) out.r = kMinRadius;
  } else {
    out.r = r + d;
  }
  // The second semi-axis r*ch moves by the same amount as the radius.
  out.flat = (r * ch - r) / out.r + 1.0;
  // Passed through the centre, as the chords tell; never while both
  // semi-axes stay positive on either side, which the radii alone decide.
  const double yM = c.yM;
  const bool apexCrossed = (yM > 0.0 && yV < 0.0) || (yM < 0.0 && yV > 0.0);
  if (apexCrossed && !(d < std::min(r, r * ch))) out.r = kMinRadius;
  // An ellipse shrunk to its smaller semi-axis or past it is no curve: it
  // vanishes into its centre as a circle does, keeping no second semi-axis
  // for the joints to end on.
  if (out.r == kMinRadius || (inner && ch > 0.0 && !(r * ch - d > kMinRadius))) {
    out.r = kMinRadius;
    out.flat = 1.0;
  }

  // Near a full turn the ends moved along the chords' normals, which lengthen
  // an arc offset inward, pass each other and leave a sliver: they are taken
  // at the arc's own ends instead, and the apex at its own middle, so that
  // the joints' lines from end to apex keep the directions of the copies
  // before (an end moved alone turns them and picks the other crossing).
  if (c.span > 180.0 && out.r > kMinRadius) {
    const double as = AngleOn(out, s);
    const double ae = AngleOn(out, e);
    const double kept = Wrap360AddFirst(c.fromSa ? ae - as : as - ae);
    if (kept < c.span - 180.0) {  // moved apart they would span more
      const double t0 = AngleOn(el, a.p0);
      const double t1 = AngleOn(el, a.p1);
      s = PointAt(out, t0);
      e = PointAt(out, t1);
      const double tm = AngleOn(el, c.m);
      v = PointAt(out, tm);
    }
  }
  return off;
}

}  // namespace engine

void OffsetArc(double o, double cx, double cy, double r, double ch, double sa, double ea, double ka,
               double x0, double y0, double x1, double y1, double& ocx, double& ocy, double& ocr,
               double& och, double& oka, double& sx, double& sy, double& ex, double& ey, double& vx,
               double& vy) {
  const engine::ArcElement a{
      {{cx, cy}, r, ch, plane::Tilt::Degrees(ka)}, sa, ea, {x0, y0}, {x1, y1}};
  const engine::ElementOffset off = engine::OffsetByChords(engine::ChordsOf(a), a, o);
  ocx = off.ell.centre.x, ocy = off.ell.centre.y, ocr = off.ell.r, och = off.ell.flat;
  oka = off.ell.tilt.degrees();
  sx = off.s.x, sy = off.s.y, ex = off.e.x, ey = off.e.y, vx = off.v.x, vy = off.v.y;
}

bool LineEllipseNearest(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                        double ch, double ka, double rx, double ry, double& x, double& y) {
  engine::Point at;
  const bool found =
      engine::NearestCrossing(plane::Segment{{x1, y1}, {x2, y2}},
                              {{cx, cy}, r, ch, plane::Tilt::Degrees(ka)}, {rx, ry}, at);
  x = at.x, y = at.y;
  return found;
}

bool EllipseEllipseNearest(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                           double cy2, double r2, double ch2, double ka2, double rx, double ry,
                           double& x, double& y) {
  engine::Point at;
  const bool found = engine::NearestCrossing(
      engine::Ellipse{{cx1, cy1}, r1, ch1, plane::Tilt::Degrees(ka1)},
      engine::Ellipse{{cx2, cy2}, r2, ch2, plane::Tilt::Degrees(ka2)}, {rx, ry}, at);
  x = at.x, y = at.y;
  return found;
}

namespace engine {

bool NearestCrossing(const plane::Segment& line, const Ellipse& el, Point ref, Point& at) {
  Point a, b;
  const int count =
      LineEllipseCross(line.a.x, line.a.y, line.b.x, line.b.y, el.centre.x, el.centre.y, el.r,
                       el.flat, TiltRadians(el), a.x, a.y, b.x, b.y);
  if (count == 0) {
    at = ref;
    return false;
  }
  // Equal distances take the second point.
  at = count == 2 && !(Distance(a, ref) < Distance(b, ref)) ? b : a;
  return true;
}

bool NearestCrossing(const Ellipse& e1, const Ellipse& e2, Point ref, Point& at) {
  Point p[4];
  int count = 0;
  if (std::fabs(e1.flat - 1.0) <= kCircleFlatness && std::fabs(e2.flat - 1.0) <= kCircleFlatness) {
    // Two circles: tilts do not matter.
    count = CircleCircleCross(e1.centre.x, e1.centre.y, e1.r, e2.centre.x, e2.centre.y, e2.r,
                              p[0].x, p[0].y, p[1].x, p[1].y);
  } else {
    count = EllipseEllipseCross(e1.centre.x, e1.centre.y, e1.r, e1.flat, TiltRadians(e1),
                                e2.centre.x, e2.centre.y, e2.r, e2.flat, TiltRadians(e2), p[0].x,
                                p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
  }
  if (count <= 0) {
    at = ref;
    return false;
  }
  if (count > 4) count = 4;
  int best = 0;
  double bestD = Distance(p[0], ref);
  for (int i = 1; i < count; ++i) {
    const double d = Distance(p[i], ref);
    if (d < bestD) {  // a later point wins only when strictly nearer
      bestD = d;
      best = i;
    }
  }
  at = p[best];
  return true;
}

ArcElement ArcElementOf(const TPntField& p0, const TPntField& p1, const TArcField& a) {
  return {{{a.cx, a.cy}, a.cr, a.he, plane::Tilt::Degrees(a.ka)},
          a.sa,
          a.ea,
          {p0.x, p0.y},
          {p1.x, p1.y}};
}

ArcChords ChordsOfArc(const TPntField& p0, const TPntField& p1, const TArcField& a) {
  return ChordsOf(ArcElementOf(p0, p1, a));
}

Vec LeftNormal(const TPntField& p0, const TPntField& p1) {
  const double g = VectorAngle(p1.x - p0.x, p1.y - p0.y);
  return {Cos(g + std::numbers::pi / 2.0), Sin(g + std::numbers::pi / 2.0)};
}

ElementOffset OffsetLine(const TPntField& p0, const TPntField& p1, Vec normal, double o) {
  ElementOffset off;
  off.s = Point{p0.x, p0.y} + o * normal;
  off.e = Point{p1.x, p1.y} + o * normal;
  return off;
}

ElementOffset OffsetArcElement(const TPntField& p0, const TPntField& p1, const TArcField& a,
                               const ArcChords& chords, double o) {
  return OffsetByChords(chords, ArcElementOf(p0, p1, a), o);
}

ElementOffset OffsetElement(const TPntField& p0, const TPntField& p1, const TChain& chain,
                            double o) {
  if (p0.t1 == 1) {
    const TArcField& a = chain.ArcOf(p0);
    return OffsetArcElement(p0, p1, a, ChordsOfArc(p0, p1, a), o);
  }
  return OffsetLine(p0, p1, LeftNormal(p0, p1), o);
}

}  // namespace engine
}  // namespace k524
