// k524-view: the figures of an exchange file turned into plain drawing
// primitives in drawing coordinates (y up), ready to be placed on a page.
#pragma once

#include <string>
#include <vector>

#include "exchange/jgdata.h"

namespace k524::view {

struct Pt {
  double x = 0, y = 0;
};

// A stroked open or closed path: lines, polyline groups, flattened arcs.
struct Stroke {
  std::vector<Pt> pts;
  int rgb = 0;  // r + g * 256 + b * 65536
  int ltp = 1;  // host line type code, picks the dash pattern
  bool closed = false;
  double widthPx = 1.0;
};

// A filled polygon: solids.
struct Fill {
  std::vector<Pt> pts;
  int rgb = 0;
};

// A point or the centre of a marked point or block reference.
struct Dot {
  Pt at;
  int rgb = 0;
  int style = 0;  // 0 point, 1 marked point, 2 block reference
};

// A text along the vector (dx, dy) from its start point.
struct Label {
  Pt at;
  double dx = 0, dy = 0;
  double height = 0;  // drawing units
  Text text;
  int rgb = 0;
};

struct Scene {
  std::vector<Stroke> strokes;
  std::vector<Fill> fills;
  std::vector<Dot> dots;
  std::vector<Label> labels;
};

// Points of the arc of centre (cx, cy), radius r, flatness he and tilt ka
// (degrees) from parameter angle sa counter-clockwise to ea (degrees); equal
// angles give the whole ellipse.
std::vector<Pt> ArcPoints(double cx, double cy, double r, double he, double ka, double sa,
                          double ea);

// Every entity of `jg`, in the host's display colours and line types.
Scene BuildScene(const TJGdata& jg);

}  // namespace k524::view
