// Plane figures as values (points, vectors, segments, tilted ellipses and
// their arcs), the crossings of any two figures and a point's distance to each.
#pragma once

#include <array>
#include <numbers>

namespace k524::plane {

struct Vec {
  double x = 0.0, y = 0.0;
};

struct Point {
  double x = 0.0, y = 0.0;
};

inline Vec operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator+(Point p, Vec v) { return {p.x + v.x, p.y + v.y}; }
inline Vec operator*(double s, Vec v) { return {s * v.x, s * v.y}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec v);
double Distance(Point a, Point b);

// A turn of a figure's own x direction, built only by naming the unit it is
// given in, so degrees and radians cannot be mixed up. It keeps the number
// as given, so read back in its own unit it is that number exactly.
class Tilt {
 public:
  Tilt() = default;
  static Tilt Radians(double rad) { return Tilt(rad, rad * (180 / kPi)); }
  static Tilt Degrees(double deg) { return Tilt(deg * (kPi / 180), deg); }
  double radians() const { return rad_; }
  double degrees() const { return deg_; }

 private:
  static constexpr double kPi = std::numbers::pi;
  Tilt(double rad, double deg) : rad_(rad), deg_(deg) {}
  double rad_ = 0.0;
  double deg_ = 0.0;
};

// Semi-axis r along its own x direction, r·flat across it; its point at
// parameter t is centre + (r cos t, r flat sin t) turned by the tilt.
struct Ellipse {
  Point centre;
  double r = 0.0;
  double flat = 1.0;
  Tilt tilt;

  Point At(double t) const;
  bool Circular() const;  // flatness 1 (within 1e-10): a circle whatever the tilt
};

// The part of an ellipse from parameter `start` counter-clockwise (in the
// ellipse's own frame) to `end`, radians.
struct Arc {
  Ellipse ellipse;
  double start = 0.0, end = 0.0;

  double Span() const;  // end − start brought into (0, 2π]
  Point At(double t) const { return ellipse.At(t); }
  Point Start() const { return At(start); }
  Point End() const { return At(end); }
};

struct Segment {
  Point a, b;
};

enum class CrossKind {
  None,     // no common point
  Points,   // they cross (or meet at an end) at 1 to 4 points
  Touch,    // they touch without crossing: one point, tangent there
  Overlap,  // they share a stretch (1 or 2 stretches, given by their ends)
};

// A common point with its place on each figure: a segment's share of the
// way from a to b (0..1), an arc's parameter turned from its start (0..span).
struct CrossPoint {
  Point p;
  double on1 = 0.0, on2 = 0.0;
};

struct Crossing {
  CrossKind kind = CrossKind::None;
  int count = 0;  // points used; an overlap gives the two ends of each stretch
  std::array<CrossPoint, 4> at{};
};

Crossing Cross(const Segment& s1, const Segment& s2);
Crossing Cross(const Segment& s, const Arc& a);
Crossing Cross(const Arc& a1, const Arc& a2);

double Distance(Point p, const Segment& s);
double Distance(Point p, const Arc& a);

// The parameter of the arc (turned from its start, in [0, 2π)) whose point is
// nearest to p, as the ellipse's frame sees it (exact for a circle).
double ArcPlace(const Arc& a, Point p);

}  // namespace k524::plane
