// Plane geometry on points, lines, circles and tilted ellipses, with the
// tolerances the offset engine relies on (see tolerances.h).
#pragma once

namespace k524 {

// An ellipse (cx, cy, r, ch, ka) has semi-axis r along its own x direction,
// r·ch across it, and its own x direction at angle ka; its point at parameter
// t is (cx, cy) + (r·cos t, r·ch·sin t) turned by ka. Angles are radians
// unless the function name ends in Deg.

// One candidate of the ellipse/ellipse crossing search.
struct TAngleBetween {
  bool fl = false;  // candidate still open
  int Lv = 0;       // refinement level
  double an = 0;    // parameter angle, radians
  double de = 0;    // gap at that angle
};

// Result of LineCross.
enum LineCrossResult : int {
  kLinesParallel = 0,  // no crossing; outputs untouched
  kCrossInside = 1,    // crossing within both segments (1e-8 margin)
  kCrossOutside = 2,   // crossing outside at least one segment
};

// Result of LineCircleCross, CircleCircleCross and LineEllipseCross: the
// number of points written.
enum CrossCount : int {
  kNoCross = 0,     // apart, inside, concentric or degenerate
  kTouching = 1,    // tangent: both outputs hold the same touching point
  kTwoCrosses = 2,  // two distinct points
};

void SwapInt(int& a, int& b);
void SwapReal(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double a);
double RotateY(double x, double y, double cx, double cy, double a);
void RotatePoint(double x, double y, double cx, double cy, double a, double& ox, double& oy);
// a in degrees, converted with π cut to 15 digits.
void RotatePointDeg(double x, double y, double cx, double cy, double a, double& ox, double& oy);
// Direction in [0, 6.28318530717958); 0 for a vector shorter than 1e-14 on
// both axes and for angles within 1e-10 of 0.
double VectorAngle(double dx, double dy);
// The same divided by the degree factor: (0, 1) gives 90 + 8.5e-14.
double VectorAngleDeg(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
// Parameter angle (degrees) of the point's direction; ka in degrees, ch <= 0
// taken as 1, r unused.
double EllipseAngleDeg(double x, double y, double cx, double cy, double r, double ch, double ka);
// Distance from the centre in the ellipse's frame with y scaled by 1/ch
// (ch raised to 1e-10); compare with r for inside/outside. r unused.
double EllipseRadius(double x, double y, double cx, double cy, double r, double ch, double ka);
double EllipseRadiusDeg(double x, double y, double cx, double cy, double r, double ch, double ka);
bool NearlyEqual(double a, double b);                        // |a − b| <= 1e-10
bool SamePoint(double x1, double y1, double x2, double y2);  // both axes <= 1e-10
// SamePoint with the tolerance grown to 16 units in the last place of the
// largest coordinate where that is more than 1e-10 (coordinates beyond 2.8e4).
bool SamePointAt(double x1, double y1, double x2, double y2);
// Half a unit in the 15th significant digit of v (0 for 0 and non-finite
// values): how far a number the host wrote may lie from the one it stood for.
double HostDigitsRounding(double v);
// SamePointAt, or both axes within t: t is what the rounding of the numbers
// the two points were computed from can explain.
bool SamePointWithin(double x1, double y1, double x2, double y2, double t);
// Both axes within 10^-digits for digits 0..9 and 11..14, else 1e-10.
bool SamePointTol(int digits, double x1, double y1, double x2, double y2);
// Distance of (px, py) from the infinite line through the two points.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
// false (r = 0) when the points are collinear or coincide.
bool CircumRadius(double x1, double y1, double x2, double y2, double x3, double y3, double& r);
// Lines through (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4); returns LineCrossResult.
int LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y);
// Returns CrossCount; outputs untouched when none. With two points, a lies
// further along the direction (x1,y1)->(x2,y2) than b. A line that misses
// the circle by no more than 1e-11 of the largest number given touches it.
int LineCircleCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                    double& ax, double& ay, double& bx, double& by);
// Returns CrossCount; outputs untouched when none. a lies left of the
// direction from centre 2 to centre 1, b right of it.
int CircleCircleCross(double x1, double y1, double r1, double x2, double y2, double r2, double& ax,
                      double& ay, double& bx, double& by);
// Returns CrossCount. When none, the outputs hold the line's own points
// (exactly so for a zero radius or a flatness that cannot be divided by).
// Tangency is judged as in LineCircleCross, relative to the numbers given.
int LineEllipseCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                     double ch, double ka, double& ax, double& ay, double& bx, double& by);
// Distance between ellipse 1's point at t and ellipse 2, measured along the
// direction from ellipse 2's centre in its scaled frame; 0 on ellipse 2.
double EllipseGap(double t, double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                  double cy2, double r2, double ch2, double ka2);
// Number of crossings found (0 to 4), written to the outputs in the order the
// search finds them (roughly by parameter angle on the ellipse with the larger
// r); unused outputs are 0.
int EllipseEllipseCross(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                        double cy2, double r2, double ch2, double ka2, double& x1, double& y1,
                        double& x2, double& y2, double& x3, double& y3, double& x4, double& y4);

}  // namespace k524
