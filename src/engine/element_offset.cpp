// Offsets of single chain elements and the nearest-intersection helpers.
#include "engine/element_offset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/fmath.h"
#include "util/geometry.h"

namespace k524 {

using engine::DegToRad;

void OffsetArc(double o, double cx, double cy, double r, double ch, double sa, double ea, double ka,
               double x0, double y0, double x1, double y1, double& ocx, double& ocy, double& ocr,
               double& och, double& oka, double& sx, double& sy, double& ex, double& ey, double& vx,
               double& vy) {
  constexpr double kHalfPi = std::numbers::pi / 2.0;
  const double span = engine::Wrap360SubFirst(ea - sa);
  const double mid = DegToRad(sa + span / 2.0);

  // The arc's middle by parameter.
  double mx = 0.0, my = 0.0;
  RotatePointDeg(r * Cos(mid), r * ch * Sin(mid), 0.0, 0.0, ka, mx, my);
  mx = cx + mx;
  my = cy + my;

  // S and Ee move along the normals of the chords P0-M and M-P1, not of the ellipse.
  const double a1 = VectorAngle(mx - x0, my - y0);
  const double u1x = Cos(a1 + kHalfPi), u1y = Sin(a1 + kHalfPi);
  sx = x0 + o * u1x;
  sy = y0 + o * u1y;
  const double m1x = mx + o * u1x, m1y = my + o * u1y;

  const double a2 = VectorAngle(x1 - mx, y1 - my);
  const double u2x = Cos(a2 + kHalfPi), u2y = Sin(a2 + kHalfPi);
  const double m2x = mx + o * u2x, m2y = my + o * u2y;
  ex = x1 + o * u2x;
  ey = y1 + o * u2y;

  // Parallel offset chords (an arc flat enough to lie on its chord) leave
  // the apex between them, at M1.
  vx = m1x;
  vy = m1y;
  LineCross(sx, sy, m1x, m1y, m2x, m2y, ex, ey, vx, vy);

  // Which side of its chord the middle and the apex lie on.
  double g1 = VectorAngleDeg(x1 - x0, y1 - y0);
  if (g1 >= 180.0) g1 -= 180.0;
  const double yM = RotateY(mx - x0, my - y0, 0.0, 0.0, DegToRad(-g1));
  double g2 = VectorAngleDeg(ex - sx, ey - sy);
  if (g2 >= 180.0) g2 -= 180.0;
  // Two nearly level chords may land on either side of the 0/180 seam
  // (a leftward chord gives 180 + 2e-13, reduced to about 0, its offset
  // 179.99999999999986): the apex is then measured against the opposite
  // normal, and rounding alone would say that the offset passed the centre.
  if (g2 - g1 > 90.0) {
    g2 -= 180.0;
  } else if (g1 - g2 > 90.0) {
    g2 += 180.0;
  }
  const double yV = RotateY(vx - sx, vy - sy, 0.0, 0.0, DegToRad(-g2));

  double r0 = 0.0, r1 = 0.0;
  CircumRadius(x0, y0, mx, my, x1, y1, r0);
  CircumRadius(sx, sy, vx, vy, ex, ey, r1);

  ocx = cx;
  ocy = cy;
  oka = ka;
  const double e = std::fabs(o);
  if (r0 > r1) {  // the offset bends more tightly: it lies on the inner side
    ocr = r - e;
    if (ocr < engine::kMinRadius) ocr = engine::kMinRadius;
  } else {
    ocr = r + e;
  }
  // The second semi-axis r*ch moves by the same amount as the radius.
  och = (r * ch - r) / ocr + 1.0;
  // Passed through the centre, as the chords tell; never while both
  // semi-axes stay positive on either side, which the radii alone decide.
  const bool apexCrossed = (yM > 0.0 && yV < 0.0) || (yM < 0.0 && yV > 0.0);
  if (apexCrossed && !(e < std::min(r, r * ch))) {
    och = (ocr * och - ocr) / engine::kMinRadius + 1.0;
    ocr = engine::kMinRadius;
  }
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

ElementOffset OffsetElement(const TPntField& p0, const TPntField& p1, const TChain& chain,
                            double o) {
  ElementOffset off;
  if (p0.t1 == 1) {
    const TArcField& a = chain.ArcOf(p0);
    off.arc = true;
    OffsetArc(o, a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, p0.x, p0.y, p1.x, p1.y, off.ell.cx,
              off.ell.cy, off.ell.r, off.ell.ch, off.ell.ka, off.s.x, off.s.y, off.e.x, off.e.y,
              off.v.x, off.v.y);
    return off;
  }
  const double g = VectorAngle(p1.x - p0.x, p1.y - p0.y);
  const double ux = Cos(g + std::numbers::pi / 2.0), uy = Sin(g + std::numbers::pi / 2.0);
  off.s = {p0.x + o * ux, p0.y + o * uy};
  off.e = {p1.x + o * ux, p1.y + o * uy};
  return off;
}

}  // namespace engine
}  // namespace k524
