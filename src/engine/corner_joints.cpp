// Corner joints between consecutive element offsets: the direct meeting
// point per pair of kinds, the vertex-circle fallback and the joint arc.
#include "engine/corner_joints.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/chain_order.h"
#include "engine/element_offset.h"
#include "engine/path_assembly.h"
#include "util/fmath.h"
#include "util/geometry.h"
#include "util/parallel.h"
#include "util/tolerances.h"

namespace k524::engine {

namespace {

// A joint arc longer than a half turn by more than this (degrees) goes the
// wrong way round; a hairpin's half turn is left as the turn decides it.
constexpr double kLongJoint = 1e-6;

// Lines through V and the tentative end points stand in for the arcs'
// directions at the vertex; where two such lines are parallel the reference
// stays at the current element's tentative point at that vertex.
Point Reference(const ElementOffset& f, const ElementOffset& g, Point fallback) {
  Point ref = fallback;
  const Point fa = f.arc ? f.v : f.s;  // F's line towards the vertex
  const Point gb = g.arc ? g.v : g.e;  // G's line away from it
  CrossLines({fa, f.e}, {g.s, gb}, ref);
  return ref;
}

bool LineLine(const ElementOffset& cur, const ElementOffset& other, Point& pt) {
  return CrossLines(cur.Line(), other.Line(), pt) != kLinesParallel;
}

// Where a line's offset leaves (or joins) the copy of an elliptic arc it
// is tangent to. The copy keeps the centre and moves both semi-axes, so on
// the inner side it bulges past the line's offset between their two
// crossings: the line runs on over that chord, to the crossing further
// along it when the line comes first (`further`), else from the nearer one.
bool LineCoversEllipse(const plane::Segment& line, const Ellipse& el, bool further, Point& pt) {
  Point a, b;
  const int count =
      LineEllipseCross(line.a.x, line.a.y, line.b.x, line.b.y, el.centre.x, el.centre.y, el.r,
                       el.flat, TiltRadians(el), a.x, a.y, b.x, b.y);
  if (count == kNoCross) return false;
  pt = count == kTwoCrosses && !further ? b : a;
  return true;
}

// Where F (before the vertex) and G (after it) meet; `curIsF` tells which
// of them is the element being recorded, `tangentEllipse` that one is a line
// tangent there to the other, an elliptic arc.
bool DirectMeeting(const ElementOffset& f, const ElementOffset& g, bool curIsF, Point& pt,
                   bool tangentEllipse = false) {
  const ElementOffset& cur = curIsF ? f : g;
  const ElementOffset& other = curIsF ? g : f;
  if (!f.arc && !g.arc) return LineLine(cur, other, pt);
  if (tangentEllipse && !f.arc) return LineCoversEllipse(f.Line(), g.ell, true, pt);
  if (tangentEllipse && !g.arc) return LineCoversEllipse(g.Line(), f.ell, false, pt);
  const Point ref = Reference(f, g, curIsF ? f.e : g.s);
  if (!f.arc) return NearestCrossing(f.Line(), g.ell, ref, pt);
  if (!g.arc) return NearestCrossing(g.Line(), f.ell, ref, pt);
  return NearestCrossing(cur.ell, other.ell, ref, pt);
}

// Unit direction in which the chain runs through element (p0, p1) at its
// point q: a line's own; an arc's tangent at q, tilt included, reversed
// when the chain runs through it from its ea end.
Vec DirectionAt(const TPntField& p0, const TPntField& p1, const TChain& chain, Point q) {
  double dx = p1.x - p0.x, dy = p1.y - p0.y;
  if (p0.t1 == 1) {
    const TArcField& a = chain.ArcOf(p0);
    const double t = DegToRad(EllipseAngleDeg(q.x, q.y, a.cx, a.cy, a.cr, a.he, a.ka));
    double st, ct;
    SinCos(t, st, ct);
    RotatePointDeg(-a.cr * st, a.cr * a.he * ct, 0.0, 0.0, a.ka, dx, dy);
    if (p0.t2 == 1) dx = -dx, dy = -dy;
  }
  const double len = std::hypot(dx, dy);
  if (!(len > 0.0)) return {0.0, 0.0};
  return {dx / len, dy / len};
}

// Directions this close (sine of the angle between them) are one tangent.
constexpr double kTangentSine = 1e-6;

// Whether one of elements a and b (a ends at the vertex where b starts) is
// a line and the other an elliptic arc (not a circle) that it is tangent to.
bool TangentToEllipse(const TChain& chain, int a, int b) {
  const std::vector<TPntField>& pts = chain.pts;
  const TPntField& a0 = pts[static_cast<size_t>(2 * a)];
  const TPntField& b0 = pts[static_cast<size_t>(2 * b)];
  if (a0.t1 == b0.t1) return false;
  const TArcField& arc = chain.ArcOf(a0.t1 == 1 ? a0 : b0);
  if (std::fabs(arc.he - 1.0) <= kCircleFlatness) return false;
  const TPntField& a1 = pts[static_cast<size_t>(2 * a + 1)];
  const TPntField& b1 = pts[static_cast<size_t>(2 * b + 1)];
  const Point w{a1.x, a1.y};
  const Vec u = DirectionAt(a0, a1, chain, w);
  const Vec v = DirectionAt(b0, b1, chain, w);
  return plane::Dot(u, v) > 0.0 && std::fabs(plane::Cross(u, v)) <= kTangentSine;
}

// Intersection of an offset with the vertex circle (centre w, radius e)
// nearest to ref.
bool OnVertexCircle(const ElementOffset& x, Point w, double e, Point ref, Point& pt) {
  const Ellipse circle{w, e, 1.0, {}};
  if (!x.arc) return NearestCrossing(x.Line(), circle, ref, pt);
  return NearestCrossing(x.ell, circle, ref, pt);
}

// Direction in which the chain leaves the element, in degrees.
double ExitDirection(const TPntField& p0, const TPntField& p1, const TChain& chain) {
  if (p0.t1 != 1) return VectorAngleDeg(p1.x - p0.x, p1.y - p0.y);
  const TArcField& a = chain.ArcOf(p0);
  // A tilted or elliptic arc's tangent is not its parameter angle ± 90:
  // the drawing's own direction, tilt included.
  if (a.ka != 0.0 || a.he != 1.0) {
    const Vec d = DirectionAt(p0, p1, chain, Point{p1.x, p1.y});
    return VectorAngleDeg(d.x, d.y);
  }
  const double c = EllipseAngleDeg(p1.x, p1.y, a.cx, a.cy, a.cr, a.he, a.ka);
  const double rel = Wrap360AddFirst(c - a.sa);
  const double span = Wrap360AddFirst(a.ea - a.sa);
  // P1 is the sa end when its angle lies nearer to sa than to ea. Its angle
  // may come out a hair below sa (187.49999999999997 for 187.5), which
  // wraps to just under 360: the point list knows the end for certain.
  const bool atSa = span / 2.0 > rel || (rel > span && p1.t2 == 0);
  double dir = 0.0;
  if (atSa) {  // P1 is the sa end: the chain runs clockwise
    dir = c - 90.0;
    if (dir < 0.0) dir += 360.0;
  } else {
    dir = c + 90.0;
    if (dir >= 360.0) dir -= 360.0;
  }
  return dir;
}

// The largest number the chain's geometry is built from, at least m: the
// base of the tolerances that must grow with the drawing (tolerances.h,
// kRelative). A number that is not one is passed over.
double ChainMagnitude(const TChain& chain, double m) {
  const auto take = [&m](double v) { m = std::max(m, std::fabs(v)); };
  for (const TPntField& p : chain.pts) {
    take(p.x);
    take(p.y);
    if (p.t1 != 1) continue;
    const TArcField& a = chain.ArcOf(p);
    take(a.cx);
    take(a.cy);
    take(a.cr);
    take(a.cr * a.he);
  }
  return m;
}

// A tentative end of an arc lies on its chord normal, off the offset
// ellipse; where no joint moved it, the point of the ellipse in its
// direction takes its place, so that a connector ends on the arc.
Point OntoEllipse(const Ellipse& el, Point p) {
  const double t = DegToRad(AngleOn(el, p));
  double st, ct;
  SinCos(t, st, ct);
  Point q;
  RotatePointDeg(el.r * ct, el.r * el.flat * st, 0.0, 0.0, el.tilt.degrees(), q.x, q.y);
  return {el.centre.x + q.x, el.centre.y + q.y};
}

// An arc from sa to ea (degrees) on an ellipse whose smaller semi-axis is
// `semi` that has no length within `near`, or that goes all the way round
// by rounding alone: the host would draw either as a full circle.
bool SpanVanishes(double sa, double ea, double semi, double near) {
  const double span = Wrap360AddFirst(ea - sa);
  const double tolDeg = RadToDeg(near / semi);
  return !(span > tolDeg && span < 360.0 - tolDeg);
}

// Where the closed chain's first element starts: its meeting with the last
// element, else (an arc on either side) its point on the vertex circle.
// False leaves the start at the tentative point.
bool ClosedChainStart(const ElementOffset& last, const ElementOffset& cur, Point w, double e,
                      bool tangentEllipse, Point& start) {
  Point pt;
  if (DirectMeeting(last, cur, false, pt, tangentEllipse) ||
      ((last.arc || cur.arc) && OnVertexCircle(cur, w, e, cur.s, pt))) {
    start = pt;
    return true;
  }
  return false;
}

// The joint at the end of the current element, where the element g follows.
struct EndJoint {
  bool fixed = false;     // the end was moved onto the joint
  bool carried = false;   // g starts where the current element (or its joint arc) ends
  bool jointArc = false;  // an arc round the vertex from `end` to q joins the two
  Point end, q;
};

// The current element's end at the vertex w: the direct meeting with g, else
// (an arc on either side) both offsets' points on the vertex circle of
// radius e, joined by an arc unless they coincide within `near`.
EndJoint JoinEnd(const ElementOffset& cur, const ElementOffset& g, Point w, double e, double near,
                 bool tangentEllipse) {
  EndJoint j;
  j.end = cur.e;
  Point pt;
  if (DirectMeeting(cur, g, true, pt, tangentEllipse)) {
    j.end = pt;
    j.fixed = j.carried = true;
    return j;
  }
  if ((cur.arc || g.arc) && OnVertexCircle(cur, w, e, cur.e, pt)) {
    j.end = pt;
    j.fixed = true;
    j.jointArc = OnVertexCircle(g, w, e, g.s, j.q);
    // Both offsets touch the vertex circle at one point (rounding kept
    // them from meeting directly): no arc, the next one starts here.
    if (j.jointArc && PointDistance(j.end.x, j.end.y, j.q.x, j.q.y) <= near) {
      j.jointArc = false;
      j.carried = true;
    }
  }
  return j;
}

// Records an arc element's offset from start to end; an end no joint fixed
// is moved onto the ellipse. `fromEa` tells that the chain runs through the
// arc from its ea end. An arc offset to (nearly) nothing between two joints
// at one point is left out; one shrunk to the smallest radius is kept.
template <class List>
void RecordArc(const Ellipse& el, Point& start, Point& end, bool startFixed, bool endFixed,
               bool fromEa, double near, List& list) {
  double sa = AngleOn(el, start);
  double ea = AngleOn(el, end);
  if (!startFixed) start = OntoEllipse(el, start);
  if (!endFixed) end = OntoEllipse(el, end);
  if (fromEa) std::swap(sa, ea);
  const bool vanishes =
      el.r > kMinRadius && SpanVanishes(sa, ea, std::min(el.r, el.r * el.flat), near);
  if (el.r >= kMinRadius && !vanishes) {
    TOffsetField d;
    d.t = OffsetKind::Arc;
    d.x1 = start.x, d.y1 = start.y, d.x2 = end.x, d.y2 = end.y;
    d.cx = el.centre.x, d.cy = el.centre.y, d.cr = el.r, d.ch = el.flat, d.ka = el.tilt.degrees();
    d.sa = sa, d.ea = ea;
    list.push_back(d);
  }
}

template <class List>
void RecordLine(Point start, Point end, List& list) {
  TOffsetField d;
  d.t = OffsetKind::Line;
  d.x1 = start.x, d.y1 = start.y, d.x2 = end.x, d.y2 = end.y;
  list.push_back(d);
}

// Records the joint arc of radius e round the vertex w from `end` to q,
// turning the way the chain turns after leaving the element in direction
// `exit` (degrees). False when it would vanish.
template <class List>
bool RecordJointArc(Point end, Point q, Point w, double e, double exit, double near, List& list) {
  const Ellipse circle{w, e, 1.0, {}};
  double a1 = AngleOn(circle, end);
  double a2 = AngleOn(circle, q);
  const Vec chord = q - end;
  double turn = VectorAngleDeg(chord.x, chord.y) - exit;
  if (turn < 0.0) turn += 360.0;
  if (turn > 180.0) std::swap(a1, a2);  // arcs always run counter-clockwise
  // The chain turns by less than half a turn at a vertex, so its joint arc
  // never spans more: where the exit direction misjudges the turn (next to
  // an elliptic arc, whose copy is no true offset), the short way is taken.
  if (Wrap360AddFirst(a2 - a1) > 180.0 + kLongJoint) std::swap(a1, a2);
  if (SpanVanishes(a1, a2, e, near)) return false;
  TOffsetField d;
  d.t = OffsetKind::Arc;
  d.x1 = end.x, d.y1 = end.y, d.x2 = q.x, d.y2 = q.y;
  d.cx = w.x, d.cy = w.y, d.cr = e, d.sa = a1, d.ea = a2, d.ch = 1.0, d.ka = 0.0;
  list.push_back(d);
  return true;
}

}  // namespace

bool ChainIsClosed(const std::vector<TPntField>& pts) {
  if (pts.size() < 4) return false;
  const TPntField& first = pts.front();
  const TPntField& last = pts.back();
  return SameEnd(last, first);
}

namespace {

// Whether the chain may turn at the vertex where element a ends and b
// starts, so that a copy's joint may add a figure there: only sizes a
// copy's list, so an elliptic arc, whose tangent costs more to find, counts
// as turning.
bool MayTurn(const TChain& chain, size_t a, size_t b) {
  constexpr double kStraight = 1e-6;  // sine of the angle taken as no turn
  const TPntField& a0 = chain.pts[2 * a];
  const TPntField& a1 = chain.pts[2 * a + 1];
  const TPntField& b0 = chain.pts[2 * b];
  const TPntField& b1 = chain.pts[2 * b + 1];
  // A line's direction; a circular arc's radius to the vertex, square to it.
  auto way = [&](const TPntField& p0, const TPntField& p1, bool& radial) {
    radial = p0.t1 == 1;
    if (!radial) return Vec{p1.x - p0.x, p1.y - p0.y};
    const TArcField& arc = chain.ArcOf(p0);
    if (arc.he != 1.0) return Vec{};
    return Vec{a1.x - arc.cx, a1.y - arc.cy};
  };
  bool ra = false, rb = false;
  const Vec u = way(a0, a1, ra), v = way(b0, b1, rb);
  const double scale = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
  if (!(scale > 0.0)) return true;
  if (ra == rb) {
    const bool parallel = std::fabs(plane::Cross(u, v)) <= kStraight * scale;
    return !(parallel && (ra || plane::Dot(u, v) > 0.0));
  }
  return std::fabs(plane::Dot(u, v)) > kStraight * scale;
}

}  // namespace

PreparedChain PrepareChain(TChain chain, int threads) {
  PreparedChain p;
  p.closed = ChainIsClosed(chain.pts);
  p.magnitude = ChainMagnitude(chain, 0.0);
  const size_t m = chain.pts.size() / 2;
  p.elements.resize(m);
  // Each arc's place among the chords first, so that the parts below fill
  // places of their own.
  int32_t arcs = 0;
  for (size_t k = 0; k < m; ++k) {
    if (chain.pts[2 * k].t1 == 1) p.elements[k].chords = arcs++;
  }
  p.chords.resize(static_cast<size_t>(arcs));
  std::atomic<size_t> turns{0};
  RunInParts(m, threads, [&](size_t begin, size_t end) {
    size_t partTurns = 0;
    for (size_t k = begin; k < end; ++k) {
      if (k + 1 < m || p.closed) partTurns += MayTurn(chain, k, (k + 1) % m) ? 1 : 0;
      const TPntField& p0 = chain.pts[2 * k];
      const TPntField& p1 = chain.pts[2 * k + 1];
      PreparedChain::Element& el = p.elements[k];
      if (el.chords >= 0) {
        p.chords[static_cast<size_t>(el.chords)] = ChordsOfArc(p0, p1, chain.ArcOf(p0));
      } else {
        el.normal = LeftNormal(p0, p1);
      }
    }
    turns += partTurns;
  });
  p.turns = turns;
  p.chain = std::move(chain);
  return p;
}

namespace {

// Hands the entries of element k on to `list`, marked as its own.
template <class List>
struct ElementEntries {
  List& list;
  int32_t k;
  void push_back(TOffsetField d) {
    d.el = k;
    list.push_back(d);
  }
};

// The offset list's entries for the distance o, in order, handed to `list`
// (anything with push_back of a TOffsetField).
template <class List>
void EmitOffsets(const PreparedChain& prepared, double o, List& list) {
  const TChain& chain = prepared.chain;
  const std::vector<TPntField>& pts = chain.pts;
  const int m = static_cast<int>(pts.size() / 2);
  const double e = std::fabs(o);
  const bool closed = prepared.closed;
  // e with the chain's largest number: the largest of them all.
  const double near = tol::kRelative * std::max(e, prepared.magnitude);

  // Each element's offset depends only on its own entries: it is computed
  // once, when it first becomes the element after the current one. The
  // closed chain's joint also needs the first and the last.
  auto offsetOf = [&](int k) {
    const size_t i = static_cast<size_t>(k);
    const TPntField& p0 = pts[2 * i];
    const PreparedChain::Element& el = prepared.elements[i];
    if (el.chords < 0) return OffsetLine(p0, pts[2 * i + 1], el.normal, o);
    return OffsetArcElement(p0, pts[2 * i + 1], chain.ArcOf(p0),
                            prepared.chords[static_cast<size_t>(el.chords)], o);
  };
  if (m == 0) return;
  const ElementOffset first = offsetOf(0);
  const ElementOffset last = closed ? offsetOf(m - 1) : first;
  ElementOffset cur = first, next;
  bool carry = false;
  Point saved;
  for (int k = 0; k < m; ++k) {
    if (k > 0) cur = next;
    if (k < m - 1) next = offsetOf(k + 1);
    ElementEntries<List> entries{list, k};
    const TPntField& p0 = pts[static_cast<size_t>(2 * k)];
    const TPntField& p1 = pts[static_cast<size_t>(2 * k + 1)];
    Point start = cur.s;
    // Whether a joint fixed the start and the end: an open chain's own ends
    // count as fixed, they stay at the tentative points.
    bool startFixed = k == 0 && !closed;
    if (k > 0) {
      if (carry) start = saved;
      startFixed = carry;
    } else if (closed) {
      startFixed = ClosedChainStart(last, cur, Point{pts[0].x, pts[0].y}, e,
                                    TangentToEllipse(chain, m - 1, 0), start);
    }

    EndJoint joint;
    joint.end = cur.e;
    joint.fixed = k == m - 1 && !closed;
    Point w;
    if (k < m - 1) {
      w = Point{p1.x, p1.y};
      joint = JoinEnd(cur, next, w, e, near, TangentToEllipse(chain, k, k + 1));
    } else if (closed) {
      w = Point{pts[0].x, pts[0].y};
      joint = JoinEnd(cur, first, w, e, near, TangentToEllipse(chain, k, 0));
    }
    carry = joint.carried;

    Point end = joint.end;
    if (cur.arc) {
      RecordArc(cur.ell, start, end, startFixed, joint.fixed, p0.t2 == 1, near, entries);
    } else {
      RecordLine(start, end, entries);
    }
    if (joint.jointArc) {
      if (RecordJointArc(end, joint.q, w, e, ExitDirection(p0, p1, chain), near, entries))
        end = joint.q;
      carry = true;
    }
    saved = end;
  }
}

}  // namespace

void BuildOffsetList(const PreparedChain& prepared, double o, std::vector<TOffsetField>& list) {
  list.clear();
  EmitOffsets(prepared, o, list);
}

void BuildFigures(const PreparedChain& prepared, double o, std::vector<TDataField>& figs) {
  figs.clear();
  // Room for every element and a connector or joint arc where the chain
  // turns, taken once: the first copy does not grow (and copy) the list
  // step by step, nor hold room for joints a smooth chain never gets.
  figs.reserve(prepared.elements.size() + prepared.turns + 2);
  FigureAssembler assemble(figs);
  EmitOffsets(prepared, o, assemble);
}

}  // namespace k524::engine
