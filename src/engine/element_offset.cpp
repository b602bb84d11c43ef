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

ArcChords ChordsOf(double cx, double cy, double r, double ch, double sa, double ea, double ka,
                   double x0, double y0, double x1, double y1) {
  constexpr double kHalfPi = std::numbers::pi / 2.0;
  ArcChords c;
  const double span = Wrap360SubFirst(ea - sa);
  const double mid = DegToRad(sa + span / 2.0);

  // The arc's middle by parameter.
  RotatePointDeg(r * Cos(mid), r * ch * Sin(mid), 0.0, 0.0, ka, c.mx, c.my);
  c.mx = cx + c.mx;
  c.my = cy + c.my;

  // S and Ee move along the normals of the chords P0-M and M-P1, not of the ellipse.
  const double a1 = VectorAngle(c.mx - x0, c.my - y0);
  c.u1x = Cos(a1 + kHalfPi), c.u1y = Sin(a1 + kHalfPi);
  const double a2 = VectorAngle(x1 - c.mx, y1 - c.my);
  c.u2x = Cos(a2 + kHalfPi), c.u2y = Sin(a2 + kHalfPi);

  // Which side of its chord the middle lies on.
  c.g1 = VectorAngleDeg(x1 - x0, y1 - y0);
  if (c.g1 >= 180.0) c.g1 -= 180.0;
  c.yM = RotateY(c.mx - x0, c.my - y0, 0.0, 0.0, DegToRad(-c.g1));

  CircumRadius(x0, y0, c.mx, c.my, x1, y1, c.r0);

  c.span = span;
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
  const double ts = DegToRad(sa), te = DegToRad(ea);
  RotatePointDeg(r * Cos(ts), r * ch * Sin(ts), 0.0, 0.0, ka, sx, sy);
  RotatePointDeg(r * Cos(te), r * ch * Sin(te), 0.0, 0.0, ka, ex, ey);
  c.fromSa = !(PointDistance(x0 - cx, y0 - cy, ex, ey) < PointDistance(x0 - cx, y0 - cy, sx, sy));
  return c;
}

// The point of the ellipse at parameter angle t (degrees).
void PointAt(double cx, double cy, double r, double ch, double ka, double t, double& x, double& y) {
  const double rad = DegToRad(t);
  RotatePointDeg(r * Cos(rad), r * ch * Sin(rad), 0.0, 0.0, ka, x, y);
  x += cx;
  y += cy;
}

// The arc's offset by o from its chords.
void OffsetByChords(const ArcChords& c, double o, double cx, double cy, double r, double ch,
                    double ka, double x0, double y0, double x1, double y1, double& ocx, double& ocy,
                    double& ocr, double& och, double& oka, double& sx, double& sy, double& ex,
                    double& ey, double& vx, double& vy) {
  sx = x0 + o * c.u1x;
  sy = y0 + o * c.u1y;
  const double m1x = c.mx + o * c.u1x, m1y = c.my + o * c.u1y;
  const double m2x = c.mx + o * c.u2x, m2y = c.my + o * c.u2y;
  ex = x1 + o * c.u2x;
  ey = y1 + o * c.u2y;

  // Parallel offset chords (an arc flat enough to lie on its chord) leave
  // the apex between them, at M1.
  vx = m1x;
  vy = m1y;
  LineCross(sx, sy, m1x, m1y, m2x, m2y, ex, ey, vx, vy);

  // Which side of its chord the apex lies on.
  double g2 = VectorAngleDeg(ex - sx, ey - sy);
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
  const double yV = RotateY(vx - sx, vy - sy, 0.0, 0.0, DegToRad(-g2));

  double r1 = 0.0;
  CircumRadius(sx, sy, vx, vy, ex, ey, r1);

  ocx = cx;
  ocy = cy;
  oka = ka;
  const double e = std::fabs(o);
  // The offset bends more tightly: it lies on the inner side. Beyond a half
  // turn the chords no longer tell (near a full turn their offsets cross on
  // the wrong side): the side is the one the centre lies on, left of the
  // chain when it runs counter-clockwise.
  bool inner = c.r0 > r1;
  if (c.span > 180.0 && ch > 0.0) inner = (o > 0.0) == c.fromSa;
  if (inner) {
    ocr = r - e;
    if (ocr < kMinRadius) ocr = kMinRadius;
  } else {
    ocr = r + e;
  }
  // The second semi-axis r*ch moves by the same amount as the radius.
  och = (r * ch - r) / ocr + 1.0;
  // Passed through the centre, as the chords tell; never while both
  // semi-axes stay positive on either side, which the radii alone decide.
  const double yM = c.yM;
  const bool apexCrossed = (yM > 0.0 && yV < 0.0) || (yM < 0.0 && yV > 0.0);
  if (apexCrossed && !(e < std::min(r, r * ch))) ocr = kMinRadius;
  // An ellipse shrunk to its smaller semi-axis or past it is no curve: it
  // vanishes into its centre as a circle does, keeping no second semi-axis
  // for the joints to end on.
  if (ocr == kMinRadius || (inner && ch > 0.0 && !(r * ch - e > kMinRadius))) {
    ocr = kMinRadius;
    och = 1.0;
  }

  // Near a full turn the ends moved along the chords' normals, which lengthen
  // an arc offset inward, pass each other and leave a sliver: they are taken
  // at the arc's own ends instead, and the apex at its own middle, so that
  // the joints' lines from end to apex keep the directions of the copies
  // before (an end moved alone turns them and picks the other crossing).
  if (c.span > 180.0 && ocr > kMinRadius) {
    const double as = EllipseAngleDeg(sx, sy, ocx, ocy, ocr, och, oka);
    const double ae = EllipseAngleDeg(ex, ey, ocx, ocy, ocr, och, oka);
    const double kept = Wrap360AddFirst(c.fromSa ? ae - as : as - ae);
    if (kept < c.span - 180.0) {  // moved apart they would span more
      const double t0 = EllipseAngleDeg(x0, y0, cx, cy, r, ch, ka);
      const double t1 = EllipseAngleDeg(x1, y1, cx, cy, r, ch, ka);
      PointAt(ocx, ocy, ocr, och, oka, t0, sx, sy);
      PointAt(ocx, ocy, ocr, och, oka, t1, ex, ey);
      const double tm = EllipseAngleDeg(c.mx, c.my, cx, cy, r, ch, ka);
      PointAt(ocx, ocy, ocr, och, oka, tm, vx, vy);
    }
  }
}

}  // namespace
}  // namespace engine

void OffsetArc(double o, double cx, double cy, double r, double ch, double sa, double ea, double ka,
               double x0, double y0, double x1, double y1, double& ocx, double& ocy, double& ocr,
               double& och, double& oka, double& sx, double& sy, double& ex, double& ey, double& vx,
               double& vy) {
  const engine::ArcChords c = engine::ChordsOf(cx, cy, r, ch, sa, ea, ka, x0, y0, x1, y1);
  engine::OffsetByChords(c, o, cx, cy, r, ch, ka, x0, y0, x1, y1, ocx, ocy, ocr, och, oka, sx, sy,
                         ex, ey, vx, vy);
}

bool LineEllipseNearest(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                        double ch, double ka, double rx, double ry, double& x, double& y) {
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  const int count = LineEllipseCross(x1, y1, x2, y2, cx, cy, r, ch, DegToRad(ka), ax, ay, bx, by);
  if (count == 0) {
    x = rx;
    y = ry;
    return false;
  }
  if (count == 2 && !(PointDistance(ax, ay, rx, ry) < PointDistance(bx, by, rx, ry))) {
    x = bx;  // equal distances take the second point
    y = by;
  } else {
    x = ax;
    y = ay;
  }
  return true;
}

bool EllipseEllipseNearest(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                           double cy2, double r2, double ch2, double ka2, double rx, double ry,
                           double& x, double& y) {
  double px[4] = {0.0, 0.0, 0.0, 0.0}, py[4] = {0.0, 0.0, 0.0, 0.0};
  int count = 0;
  if (std::fabs(ch1 - 1.0) <= engine::kCircleFlatness &&
      std::fabs(ch2 - 1.0) <= engine::kCircleFlatness) {
    // Two circles: tilts do not matter.
    count = CircleCircleCross(cx1, cy1, r1, cx2, cy2, r2, px[0], py[0], px[1], py[1]);
  } else {
    count = EllipseEllipseCross(cx1, cy1, r1, ch1, DegToRad(ka1), cx2, cy2, r2, ch2, DegToRad(ka2),
                                px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]);
  }
  if (count <= 0) {
    x = rx;
    y = ry;
    return false;
  }
  if (count > 4) count = 4;
  int best = 0;
  double bestD = PointDistance(px[0], py[0], rx, ry);
  for (int i = 1; i < count; ++i) {
    const double d = PointDistance(px[i], py[i], rx, ry);
    if (d < bestD) {  // a later point wins only when strictly nearer
      bestD = d;
      best = i;
    }
  }
  x = px[best];
  y = py[best];
  return true;
}

namespace engine {

ArcChords ChordsOfArc(const TPntField& p0, const TPntField& p1, const TArcField& a) {
  return ChordsOf(a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, p0.x, p0.y, p1.x, p1.y);
}

Point LeftNormal(const TPntField& p0, const TPntField& p1) {
  const double g = VectorAngle(p1.x - p0.x, p1.y - p0.y);
  return {Cos(g + std::numbers::pi / 2.0), Sin(g + std::numbers::pi / 2.0)};
}

ElementOffset OffsetLine(const TPntField& p0, const TPntField& p1, Point normal, double o) {
  ElementOffset off;
  off.s = {p0.x + o * normal.x, p0.y + o * normal.y};
  off.e = {p1.x + o * normal.x, p1.y + o * normal.y};
  return off;
}

ElementOffset OffsetArcElement(const TPntField& p0, const TPntField& p1, const TArcField& a,
                               const ArcChords& chords, double o) {
  ElementOffset off;
  off.arc = true;
  OffsetByChords(chords, o, a.cx, a.cy, a.cr, a.he, a.ka, p0.x, p0.y, p1.x, p1.y, off.ell.cx,
                 off.ell.cy, off.ell.r, off.ell.ch, off.ell.ka, off.s.x, off.s.y, off.e.x, off.e.y,
                 off.v.x, off.v.y);
  return off;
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
