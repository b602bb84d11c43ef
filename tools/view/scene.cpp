// k524-view: entities of an exchange file to drawing primitives, with the
// host's display colours and ellipses flattened along their parameter angle.
#include "scene.h"

#include <algorithm>
#include <cmath>

namespace k524::view {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// One segment per degree of parameter angle at most: smooth at any page size.
constexpr double kStepDeg = 1.0;
// Polyline segments closer than this join into one path.
constexpr double kJoin = 1e-9;

int Colour(int col) { return TJGdata::GetColorDisp(col); }

// Solids of colour 10 carry their own RGB value.
int SolidColour(const TJwwEntAttr& att, int color) {
  return att.Col == 10 ? color : Colour(att.Col);
}

Stroke StrokeOf(const TJwwEntAttr& att, std::vector<Pt> pts) {
  Stroke s;
  s.pts = std::move(pts);
  s.rgb = Colour(att.Col);
  s.ltp = att.Ltp;
  return s;
}

void AddLines(const TJGdata& jg, Scene& scene) {
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<size_t>(i)];
    const Pt a{l.x1, l.y1}, b{l.x2, l.y2};
    // A line of a polyline group continues the previous path when it starts
    // where that one ended, in the same group and style.
    if (l.CrvNo != 0 && i > 0) {
      const TJwwEntLine& prev = jg.EntLine[static_cast<size_t>(i) - 1];
      Stroke& last = scene.strokes.back();
      const Pt end = last.pts.back();
      if (prev.CrvNo == l.CrvNo && prev.att.Col == l.att.Col && prev.att.Ltp == l.att.Ltp &&
          std::fabs(end.x - a.x) <= kJoin && std::fabs(end.y - a.y) <= kJoin) {
        last.pts.push_back(b);
        continue;
      }
    }
    scene.strokes.push_back(StrokeOf(l.att, {a, b}));
  }
}

void AddCircles(const TJGdata& jg, Scene& scene) {
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle& c = jg.EntCirc[static_cast<size_t>(i)];
    Stroke s = StrokeOf(c.att, ArcPoints(c.cx, c.cy, c.cr, 1.0, 0.0, 0.0, 360.0));
    s.closed = true;
    scene.strokes.push_back(std::move(s));
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& a = jg.EntArc[static_cast<size_t>(i)];
    scene.strokes.push_back(StrokeOf(a.att, ArcPoints(a.cx, a.cy, a.cr, a.he, a.ka, a.sa, a.ea)));
  }
}

// Text sizes are paper millimetres; the drawing is in real millimetres at the
// layer group's scale unless the host sent paper coordinates ("bz").
Label LabelOf(const TJGdata& jg, const TJwwEntText& t) {
  Label l;
  l.at = {t.x1, t.y1};
  l.dx = t.x2;
  l.dy = t.y2;
  const size_t g = static_cast<size_t>(std::clamp(t.att.LGrp, 0, 15));
  l.height = t.mh * (jg.Zusun ? 1.0 : jg.LGrpScale[g]);
  l.text = t.st;
  l.rgb = Colour(t.att.Col);
  return l;
}

void AddTexts(const TJGdata& jg, Scene& scene) {
  for (int i = 0; i < jg.EntTextN; ++i) {
    scene.labels.push_back(LabelOf(jg, jg.EntText[static_cast<size_t>(i)]));
  }
  for (int i = 0; i < jg.EntDimN; ++i) {
    const TJwwEntDim& d = jg.EntDim[static_cast<size_t>(i)];
    scene.strokes.push_back(StrokeOf(d.lin.att, {{d.lin.x1, d.lin.y1}, {d.lin.x2, d.lin.y2}}));
    scene.labels.push_back(LabelOf(jg, d.txt));
  }
}

void AddPoints(const TJGdata& jg, Scene& scene) {
  for (int i = 0; i < jg.EntPntN; ++i) {
    const TJwwEntPnt& p = jg.EntPnt[static_cast<size_t>(i)];
    scene.dots.push_back({{p.px, p.py}, Colour(p.att.Col), 0});
  }
  for (int i = 0; i < jg.EntMarkN; ++i) {
    const TJwwEntMark& m = jg.EntMark[static_cast<size_t>(i)];
    scene.dots.push_back({{m.px, m.py}, Colour(m.att.Col), 1});
  }
  for (int i = 0; i < jg.EntBlkN; ++i) {
    const TJwwEntBlk& b = jg.EntBlk[static_cast<size_t>(i)];
    scene.dots.push_back({{b.px, b.py}, Colour(b.att.Col), 2});
  }
}

// Circular solids: a filled sector of the ellipse from sa over da degrees (a
// whole one when da is 0), or the ring sector between ri and cr.
std::vector<Pt> SectorPoints(double cx, double cy, double r, double he, double ka, double sa,
                             double da, double ri) {
  const double ea = std::fabs(da) < 1e-10 ? sa : sa + da;
  std::vector<Pt> outer = ArcPoints(cx, cy, r, he, ka, sa, ea);
  const bool whole = std::fabs(da) < 1e-10 || std::fabs(da) >= 360.0;
  if (ri > 0) {
    std::vector<Pt> inner = ArcPoints(cx, cy, ri, he, ka, sa, ea);
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
  } else if (!whole) {
    outer.push_back({cx, cy});
  }
  return outer;
}

void AddSolids(const TJGdata& jg, Scene& scene) {
  for (int i = 0; i < jg.EntSld2N; ++i) {
    // A two-point solid is a thick line.
    const TJwwEntSld2& s = jg.EntSld2[static_cast<size_t>(i)];
    Stroke st = StrokeOf(s.att, {{s.x1, s.y1}, {s.x2, s.y2}});
    st.rgb = SolidColour(s.att, s.Color);
    st.ltp = 1;
    st.widthPx = 3.0;
    scene.strokes.push_back(std::move(st));
  }
  for (int i = 0; i < jg.EntSld3N; ++i) {
    const TJwwEntSld3& s = jg.EntSld3[static_cast<size_t>(i)];
    scene.fills.push_back(
        {{{s.x1, s.y1}, {s.x2, s.y2}, {s.x3, s.y3}}, SolidColour(s.att, s.Color)});
  }
  for (int i = 0; i < jg.EntSld4N; ++i) {
    const TJwwEntSld4& s = jg.EntSld4[static_cast<size_t>(i)];
    scene.fills.push_back(
        {{{s.x1, s.y1}, {s.x2, s.y2}, {s.x3, s.y3}, {s.x4, s.y4}}, SolidColour(s.att, s.Color)});
  }
  auto sectors = [&](const std::vector<TJwwEntSldC>& list, int count) {
    for (int i = 0; i < count; ++i) {
      const TJwwEntSldC& s = list[static_cast<size_t>(i)];
      scene.fills.push_back({SectorPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, 0.0),
                             SolidColour(s.att, s.Color)});
    }
  };
  sectors(jg.EntSldC, jg.EntSldCN);
  sectors(jg.EntSldE, jg.EntSldEN);
  auto rings = [&](const std::vector<TJwwEntSldD>& list, int count) {
    for (int i = 0; i < count; ++i) {
      const TJwwEntSldD& s = list[static_cast<size_t>(i)];
      scene.fills.push_back({SectorPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, s.ri),
                             SolidColour(s.att, s.Color)});
    }
  };
  rings(jg.EntSldO, jg.EntSldON);
  rings(jg.EntSldG, jg.EntSldGN);
}

}  // namespace

std::vector<Pt> ArcPoints(double cx, double cy, double r, double he, double ka, double sa,
                          double ea) {
  double span = std::fmod(ea - sa, 360.0);
  if (!(span > 1e-12)) span += 360.0;  // equal angles: the whole ellipse
  if (!std::isfinite(span)) return {};
  const int steps = std::max(1, static_cast<int>(std::ceil(span / kStepDeg)));
  const double c = std::cos(ka * kDegree), s = std::sin(ka * kDegree);
  std::vector<Pt> pts;
  pts.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = (sa + span * i / steps) * kDegree;
    const double u = r * std::cos(t), v = r * he * std::sin(t);
    pts.push_back({cx + c * u - s * v, cy + s * u + c * v});
  }
  return pts;
}

Scene BuildScene(const TJGdata& jg) {
  Scene scene;
  AddSolids(jg, scene);  // fills first, so that lines stay visible on top
  AddLines(jg, scene);
  AddCircles(jg, scene);
  AddTexts(jg, scene);
  AddPoints(jg, scene);
  return scene;
}

}  // namespace k524::view
