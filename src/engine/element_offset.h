// Offsets of single chain elements (a line or a tilted elliptic arc) and the
// "nearest intersection" helpers the corner joints are built from.
#pragma once

#include "engine/chain.h"
#include "engine/engine_types.h"
#include "util/geometry.h"
#include "util/plane.h"

namespace k524 {

// Offset of an arc element by o (positive: left of the chain direction P0 -> P1).
// Out: the offset ellipse (centre, radius, flatness, tilt in degrees), the
// tentative start S and end Ee on the chord normals, and the apex V where
// the two offset chords meet.
void OffsetArc(double o, double cx, double cy, double r, double ch, double sa, double ea, double ka,
               double x0, double y0, double x1, double y1, double& ocx, double& ocy, double& ocr,
               double& och, double& oka, double& sx, double& sy, double& ex, double& ey, double& vx,
               double& vy);

// Intersection of the line through (x1, y1)-(x2, y2) with an ellipse (tilt ka
// in degrees) nearest to (rx, ry). False, and (x, y) := (rx, ry), when none.
bool LineEllipseNearest(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                        double ch, double ka, double rx, double ry, double& x, double& y);

// Intersection of two ellipses (tilts in degrees) nearest to (rx, ry).
bool EllipseEllipseNearest(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                           double cy2, double r2, double ch2, double ka2, double rx, double ry,
                           double& x, double& y);

namespace engine {

// An arc element of the chain as its offset reads it: its ellipse (tilt
// and start and end angles in degrees as the host wrote them; its copies
// keep that tilt exactly) and the points where the chain enters (p0) and
// leaves (p1) it.
struct ArcElement {
  Ellipse ellipse;
  double sa = 0.0, ea = 0.0;
  Point p0, p1;
};

// Arc a of the selection entered at p0 and left at p1.
ArcElement ArcElementOf(const TPntField& p0, const TPntField& p1, const TArcField& a);

// The offset of one element for one repetition.
struct ElementOffset {
  bool arc = false;
  Point s, e;   // tentative start S and end Ee
  Point v;      // arc only: apex of the offset chords
  Ellipse ell;  // arc only: the offset ellipse

  plane::Segment Line() const { return {s, e}; }
};

// What an arc's offset takes from the arc alone, worked out once for every
// distance: its middle M by parameter, the left normals of the chords P0-M
// and M-P1, the direction of P0-P1 (degrees, in [0, 180)) and the side of
// it M lies on, and the radius of the circle through P0, M and P1.
struct ArcChords {
  Point m;
  Vec u1, u2;
  double g1 = 0.0;
  double yM = 0.0;
  double r0 = 0.0;
  // The arc's span (degrees) and whether the chain runs through it from
  // its sa end (counter-clockwise in its own frame).
  double span = 0.0;
  bool fromSa = true;
};

// The chords of arc a entered at p0 and left at p1.
ArcChords ChordsOfArc(const TPntField& p0, const TPntField& p1, const TArcField& a);
ArcChords ChordsOf(const ArcElement& a);

// The arc's offset by o (positive: left of the chain direction p0 -> p1)
// from its chords: the numbers of OffsetArc.
ElementOffset OffsetByChords(const ArcChords& c, const ArcElement& a, double o);

// The unit normal to the left of the line from p0 to p1.
Vec LeftNormal(const TPntField& p0, const TPntField& p1);

// Offset of a line element by o along its left normal.
ElementOffset OffsetLine(const TPntField& p0, const TPntField& p1, Vec normal, double o);

// Offset of an arc element by o from its chords: the numbers of OffsetArc.
ElementOffset OffsetArcElement(const TPntField& p0, const TPntField& p1, const TArcField& a,
                               const ArcChords& chords, double o);

// Offset of element (p0, p1) of the chain.
ElementOffset OffsetElement(const TPntField& p0, const TPntField& p1, const TChain& chain,
                            double o);

// The crossing of the line through `line` with the ellipse nearest to ref:
// LineEllipseNearest on figures.
bool NearestCrossing(const plane::Segment& line, const Ellipse& el, Point ref, Point& at);
// The crossing of two ellipses nearest to ref: EllipseEllipseNearest on figures.
bool NearestCrossing(const Ellipse& a, const Ellipse& b, Point ref, Point& at);

// The crossing of the lines through two segments (LineCross on figures):
// a LineCrossResult, `at` untouched when they are parallel.
inline int CrossLines(const plane::Segment& a, const plane::Segment& b, Point& at) {
  return LineCross(a.a.x, a.a.y, a.b.x, a.b.y, b.a.x, b.a.y, b.b.x, b.b.y, at.x, at.y);
}

// The ellipse's tilt in radians for the geometry helpers that take them,
// turned from its degrees by DegToRad (deg·π/180) as the engine always has:
// Tilt::radians() rounds deg·(π/180), which can differ in the last place.
inline double TiltRadians(const Ellipse& el) { return DegToRad(el.tilt.degrees()); }

// The parameter angle (degrees) of p's direction on the ellipse.
inline double AngleOn(const Ellipse& el, Point p) {
  return EllipseAngleDeg(p.x, p.y, el.centre.x, el.centre.y, el.r, el.flat, el.tilt.degrees());
}

}  // namespace engine
}  // namespace k524
