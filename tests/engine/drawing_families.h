// Families of everyday drawings for the offset sweep: rooms with tangent
// fillets, semicircular bays, running tracks, S-curves, walls with a rounded
// end, L and U rooms with one fillet, an arch of an elliptic arc tangent to
// lines, arc splines, filleted polygons, road alignments, lines tangent to
// tilted elliptic arcs, zigzags with hairpin turns. Each is a path of lines
// and (elliptic) arcs in chain order; it can be mirrored, reversed, rotated
// and moved, and handed to the engine as the host's entities.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "exchange/jgdata.h"

namespace k524::sweep {

constexpr double kPi = std::numbers::pi;

struct P {
  double x = 0, y = 0;
};

inline P Add(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P Sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P Mul(P a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
inline double Len(P a) { return std::hypot(a.x, a.y); }
inline P Turn(P a, double rad) {
  const double c = std::cos(rad), s = std::sin(rad);
  return {c * a.x - s * a.y, s * a.x + c * a.y};
}

// One element in chain direction. A line runs from a to b. An arc is the
// part of the ellipse (c, r, r·he, tilt ka degrees) from parameter t0 to t1
// (degrees), counter-clockwise when ccw, clockwise otherwise.
struct Elem {
  bool arc = false;
  P a, b;
  P c;
  double r = 0, he = 1, ka = 0, t0 = 0, t1 = 0;
  bool ccw = true;

  P At(double tDeg) const {
    const double t = tDeg * kPi / 180;
    return Add(c, Turn({r * std::cos(t), r * he * std::sin(t)}, ka * kPi / 180));
  }
  P Start() const { return arc ? At(t0) : a; }
  P End() const { return arc ? At(t1) : b; }
};

struct Path {
  std::vector<Elem> el;
  bool closed = false;
};

// Builds tangent or cornered paths by walking: lines, corners and circular
// arcs turning left (positive sweep) or right.
class Walker {
 public:
  Walker(P start, double headingDeg) : p_(start), h_(headingDeg) {}
  Walker& Line(double len) {
    Elem e;
    e.a = p_;
    p_ = Add(p_, Mul(Dir(), len));
    e.b = p_;
    path_.el.push_back(e);
    return *this;
  }
  Walker& LineTo(P q) {
    Elem e;
    e.a = p_;
    e.b = q;
    p_ = q;
    path_.el.push_back(e);
    return *this;
  }
  Walker& Corner(double deg) {
    h_ += deg;
    return *this;
  }
  Walker& Arc(double radius, double sweepDeg) {
    Elem e;
    e.arc = true;
    e.ccw = sweepDeg > 0;
    const P n = Turn(Dir(), e.ccw ? kPi / 2 : -kPi / 2);
    e.c = Add(p_, Mul(n, radius));
    e.r = radius;
    const P rel = Sub(p_, e.c);
    e.t0 = std::atan2(rel.y, rel.x) * 180 / kPi;
    e.t1 = e.t0 + sweepDeg;
    path_.el.push_back(e);
    p_ = e.At(e.t1);  // the next element starts where the arc ends
    h_ += sweepDeg;
    return *this;
  }
  // Ends a closed path with a line back to the first point.
  Path Close() {
    LineTo(path_.el.front().Start());
    path_.closed = true;
    return path_;
  }
  Path Open() { return path_; }

 private:
  P Dir() const { return Turn({1, 0}, h_ * kPi / 180); }
  P p_;
  double h_;
  Path path_;
};

// Family members. Every path starts with a line, so that at a closed path's
// first point the line is chained first (lines precede arcs).
inline Path FilletRoom(double w, double h, double fr, bool closed) {
  Walker k({0, 0}, 0);
  k.Line(w - fr).Arc(fr, 90).Line(h - fr).Corner(90).Line(w).Corner(90);
  return closed ? k.Close() : k.Open();
}

inline Path BayRoom(double w, double h, double br, bool closed) {
  // The bay sits in the middle of the top wall and bulges outwards.
  Walker k({0, 0}, 0);
  k.Line(w)
      .Corner(90)
      .Line(h)
      .Corner(90)
      .Line(w / 2 - br)
      .Corner(-90)
      .Arc(br, 180)
      .Corner(-90)
      .Line(w / 2 - br)
      .Corner(90);
  return closed ? k.Close() : k.Open();
}

inline Path Track(double straight, double r, bool closed) {
  Walker k({0, 0}, 0);
  k.Line(straight).Arc(r, 180).Line(straight).Arc(r, 180);
  if (closed) {
    Path p = k.Open();
    p.closed = true;
    // The last arc ends on the first point by construction; give the first
    // line the arc's computed end so the two coincide as drawn.
    p.el.front().a = p.el.back().End();
    return p;
  }
  Path p = k.Open();
  p.el.pop_back();  // an open track: line, bend, line
  return p;
}

inline Path SCurve(double len, double r1, double r2, double sweep) {
  Walker k({0, 0}, 0);
  k.Line(len).Arc(r1, sweep).Arc(r2, -sweep).Line(len);
  return k.Open();
}

inline Path RoundedWall(double len, double halfWidth, bool closed) {
  Walker k({0, 0}, 0);
  k.Line(len).Arc(halfWidth, 180).Line(len);
  if (closed) {
    return k.Close();  // the far end squared off
  }
  return k.Open();
}

inline Path LRoom(double w, double h, double fr, bool closed) {
  // An L: the outer corner opposite the notch gets the fillet.
  Walker k({0, 0}, 0);
  k.Line(w)
      .Corner(90)
      .Line(h / 2)
      .Corner(90)
      .Line(w / 2)
      .Corner(-90)
      .Line(h / 2 - fr)
      .Arc(fr, 90)
      .Line(w / 2 - fr)
      .Corner(90);
  return closed ? k.Close() : k.Open();
}

inline Path URoom(double w, double h, double fr, bool closed) {
  // A U whose fillet rounds one of the two inner (reflex) corners.
  Walker k({0, 0}, 0);
  k.Line(w)
      .Corner(90)
      .Line(h)
      .Corner(90)
      .Line(w / 3)
      .Corner(90)
      .Line(h / 2 - fr)
      .Arc(fr, -90)
      .Line(w / 3 - fr)
      .Corner(-90)
      .Line(h / 2)
      .Corner(90)
      .Line(w / 3)
      .Corner(90);
  return closed ? k.Close() : k.Open();
}

// An arch: line up, the upper half of an ellipse (semi-axes r, r·he, tilt 0)
// tangent to both lines, line down; closed with the floor.
inline Path EllipticArch(double r, double he, double legs, bool closed) {
  Elem arc;
  arc.arc = true;
  arc.c = {0, legs};
  arc.r = r;
  arc.he = he;
  arc.t0 = 0;
  arc.t1 = 180;
  Path p;
  Elem up;
  up.a = {r, 0};
  up.b = arc.Start();
  Elem down;
  down.a = arc.End();
  down.b = {-r, 0};
  p.el = {up, arc, down};
  if (closed) {
    Elem floor;
    floor.a = down.b;
    floor.b = up.a;
    p.el.push_back(floor);
    p.closed = true;
  }
  return p;
}

// A line, three tangent arcs turning left, right and left, a line: an arc
// spline.
inline Path ArcSpline(double len, double r1, double r2, double r3) {
  Walker k({0, 0}, 0);
  k.Line(len).Arc(r1, 40).Arc(r2, -70).Arc(r3, 35).Line(len);
  return k.Open();
}

// A regular n-gon with sides of `side` whose corners are rounded by tangent
// fillets of radius fr; closed, the last fillet ending on the first point.
inline Path FilletedPolygon(int n, double side, double fr) {
  const double turn = 360.0 / n;
  const double cut = fr * std::tan(turn / 2 * kPi / 180);
  Walker k({0, 0}, 0);
  for (int i = 0; i < n; ++i) k.Line(side - 2 * cut).Arc(fr, turn);
  Path p = k.Open();
  p.closed = true;
  p.el.front().a = p.el.back().End();
  return p;
}

// A road alignment: a straight, a curve of radius r turning by `deflection`
// degrees, a straight.
inline Path RoadAlignment(double straight, double r, double deflection) {
  Walker k({0, 0}, 0);
  k.Line(straight).Arc(r, deflection).Line(straight);
  return k.Open();
}

// An elliptic arc (semi-axes r and r·he, tilt ka degrees) from parameter t0
// to t1, with a line of length `legs` tangent to it at either end.
inline Path TangentEllipse(double r, double he, double ka, double t0, double t1, double legs) {
  Elem arc;
  arc.arc = true;
  arc.r = r;
  arc.he = he;
  arc.ka = ka;
  arc.t0 = t0;
  arc.t1 = t1;
  arc.ccw = t1 > t0;
  auto tangent = [&](double t) {
    const double rad = t * kPi / 180;
    P d = Turn({-r * std::sin(rad), r * he * std::cos(rad)}, ka * kPi / 180);
    if (!arc.ccw) d = Mul(d, -1);
    return Mul(d, 1 / Len(d));
  };
  Elem in, out;
  in.b = arc.Start();
  in.a = Sub(in.b, Mul(tangent(t0), legs));
  out.a = arc.End();
  out.b = Add(out.a, Mul(tangent(t1), legs));
  Path p;
  p.el = {in, arc, out};
  return p;
}

// A zigzag of n lines with hairpin turns: the first `first` long, each next
// one `ratio` times the one before, turning left and right by `turn`
// degrees in turn. Closed (n even), lines above and left of every corner
// join its last point back to the first.
inline Path HairpinZigzag(int n, double first, double ratio, double turn, bool closed) {
  Walker k({0, 0}, 0);
  double len = first;
  for (int i = 0; i < n; ++i) {
    k.Line(len).Corner(i % 2 == 0 ? turn : -turn);
    len *= ratio;
  }
  if (!closed) return k.Open();
  Path p = k.Open();
  const P end = p.el.back().b;
  double left = 0, top = 0;
  for (const Elem& e : p.el) left = std::min(left, e.b.x), top = std::max(top, e.b.y);
  left -= 0.2 * first;
  top += 0.2 * first;
  Walker w(end, 0);
  Path back = w.LineTo({end.x, top}).LineTo({left, top}).LineTo({left, 0}).LineTo({0, 0}).Open();
  p.el.insert(p.el.end(), back.el.begin(), back.el.end());
  p.closed = true;
  return p;
}

// Every length of the drawing multiplied by k.
inline Path Scaled(Path p, double k) {
  for (Elem& e : p.el) {
    e.a = Mul(e.a, k);
    e.b = Mul(e.b, k);
    e.c = Mul(e.c, k);
    e.r *= k;
  }
  return p;
}

// The same drawing traversed the other way; a closed path keeps a line first.
inline Path Reversed(Path p) {
  std::reverse(p.el.begin(), p.el.end());
  for (Elem& e : p.el) {
    if (e.arc) {
      std::swap(e.t0, e.t1);
      e.ccw = !e.ccw;
    } else {
      std::swap(e.a, e.b);
    }
  }
  if (p.closed) {
    while (p.el.front().arc) std::rotate(p.el.begin(), p.el.begin() + 1, p.el.end());
  }
  return p;
}

// Mirror in the x axis: parameter angles and tilts change sign, turning flips.
inline Path Mirrored(Path p) {
  for (Elem& e : p.el) {
    e.a.y = -e.a.y;
    e.b.y = -e.b.y;
    e.c.y = -e.c.y;
    e.ka = -e.ka;
    e.t0 = -e.t0;
    e.t1 = -e.t1;
    e.ccw = !e.ccw;
  }
  return p;
}

// Turned by deg about the origin, then moved by `by`. A circle's own angles
// turn, an ellipse's tilt does.
inline Path Placed(Path p, double deg, P by) {
  const double rad = deg * kPi / 180;
  for (Elem& e : p.el) {
    e.a = Add(Turn(e.a, rad), by);
    e.b = Add(Turn(e.b, rad), by);
    e.c = Add(Turn(e.c, rad), by);
    if (e.he == 1 && e.ka == 0) {
      e.t0 += deg;
      e.t1 += deg;
    } else {
      e.ka += deg;
    }
  }
  return p;
}

inline double Wrap(double deg) {
  double a = std::fmod(deg, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// How the host lists a drawing: with its numbers as written (15 significant
// digits) or exact, and in chain order or shuffled (seed not 0) with every
// line in a random direction. The first line stays first, so that the start
// point at its start picks it whatever the order.
struct Listing {
  bool hostDigits = false;
  unsigned seed = 0;
  // Not 0: every circular arc written with this tilt (degrees) and its
  // angles turned back by it, as elliptic arcs are written.
  double tilt = 0;
};

// v as the host writes it: 15 significant digits.
inline double HostDigits(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.15g", v);
  return std::strtod(b, nullptr);
}

inline P Written(P p, const Listing& how) {
  return how.hostDigits ? P{HostDigits(p.x), HostDigits(p.y)} : p;
}

// The host's entities for the path, lines first then arcs (as the host lists
// them), every other line stored backwards.
inline void ToEntities(const Path& p, TJGdata& jg, const Listing& how = {}) {
  std::mt19937 rng(how.seed);
  const auto num = [&](double v) { return how.hostDigits ? HostDigits(v) : v; };
  int i = 0;
  std::vector<TJwwEntLine> lines;
  std::vector<TJwwEntArc> arcs;
  for (const Elem& e : p.el) {
    if (e.arc) continue;
    TJwwEntLine l;
    const bool back = how.seed != 0 ? rng() % 2 == 1 : (i % 2) == 1;
    ++i;
    const P s = Written(back ? e.b : e.a, how), t = Written(back ? e.a : e.b, how);
    l.x1 = s.x, l.y1 = s.y, l.x2 = t.x, l.y2 = t.y;
    lines.push_back(l);
  }
  for (const Elem& e : p.el) {
    if (!e.arc) continue;
    TJwwEntArc a;
    a.cx = num(e.c.x), a.cy = num(e.c.y), a.cr = num(e.r), a.he = num(e.he), a.ka = num(e.ka);
    const double by = e.he == 1 && e.ka == 0 ? how.tilt : 0;
    a.ka = num(e.ka + by);
    a.sa = num(Wrap((e.ccw ? e.t0 : e.t1) - by));
    a.ea = num(Wrap((e.ccw ? e.t1 : e.t0) - by));
    arcs.push_back(a);
  }
  if (how.seed != 0) {
    if (lines.size() > 1) std::shuffle(lines.begin() + 1, lines.end(), rng);
    std::shuffle(arcs.begin(), arcs.end(), rng);
  }
  for (const TJwwEntLine& l : lines) {
    jg.EntLine.push_back(l);
    ++jg.EntLineN;
  }
  for (const TJwwEntArc& a : arcs) {
    jg.EntArc.push_back(a);
    ++jg.EntArcN;
  }
}

}  // namespace k524::sweep
