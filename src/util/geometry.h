// Plane geometry on points, lines, circles and tilted ellipses, with the
// tolerances the offset engine relies on (see tolerances.h).
#pragma once

namespace k524 {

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

void SwapInt(int& a, int& b);
void SwapReal(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double a);
double RotateY(double x, double y, double cx, double cy, double a);
void RotatePoint(double x, double y, double cx, double cy, double a, double& ox, double& oy);
void RotatePointDeg(double x, double y, double cx, double cy, double a, double& ox, double& oy);
double VectorAngle(double dx, double dy);
double VectorAngleDeg(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
double EllipseAngleDeg(double x, double y, double cx, double cy, double r, double ch, double ka);
double EllipseRadius(double x, double y, double cx, double cy, double r, double ch, double ka);
double EllipseRadiusDeg(double x, double y, double cx, double cy, double r, double ch, double ka);
bool NearlyEqual(double a, double b);
bool SamePoint(double x1, double y1, double x2, double y2);
bool SamePointTol(int digits, double x1, double y1, double x2, double y2);
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
bool CircumRadius(double x1, double y1, double x2, double y2, double x3, double y3, double& r);
int LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
              double& x, double& y);
int LineCircleCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                    double& ax, double& ay, double& bx, double& by);
int CircleCircleCross(double x1, double y1, double r1, double x2, double y2, double r2, double& ax,
                      double& ay, double& bx, double& by);
int LineEllipseCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                     double ch, double ka, double& ax, double& ay, double& bx, double& by);
double EllipseGap(double t, double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                  double cy2, double r2, double ch2, double ka2);
int EllipseEllipseCross(double cx1, double cy1, double r1, double ch1, double ka1, double cx2,
                        double cy2, double r2, double ch2, double ka2, double& x1, double& y1,
                        double& x2, double& y2, double& x3, double& y3, double& x4, double& y4);

}  // namespace k524
