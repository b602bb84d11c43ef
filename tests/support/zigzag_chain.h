// A long open chain for the tests and the bench: a zigzag of lines and
// tangent arcs, element by element in drawing order.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "util/plane.h"

namespace k524::test {

// A line from a to b, or (arc) the circular arc about `centre` of radius r
// from sa to ea degrees, counter-clockwise.
struct DrawnElement {
  bool arc = false;
  plane::Point a, b;
  plane::Point centre;
  double r = 0.0, sa = 0.0, ea = 0.0;
};

// n elements from (1000, 1000) along x: lines of 15 turning 30 degrees left
// and right in turn, with `arcs` a tangent arc of radius 20 making each turn.
inline std::vector<DrawnElement> TangentZigzag(int n, bool arcs) {
  constexpr double kPi = std::numbers::pi, kLine = 15, kRadius = 20, kTurn = 30;
  std::vector<DrawnElement> out;
  out.reserve(static_cast<size_t>(n));
  double x = 1000, y = 1000, heading = 0;
  for (int i = 0; static_cast<int>(out.size()) < n; ++i) {
    const double nx = x + kLine * std::cos(heading * kPi / 180);
    const double ny = y + kLine * std::sin(heading * kPi / 180);
    DrawnElement line;
    line.a = {x, y}, line.b = {nx, ny};
    out.push_back(line);
    x = nx, y = ny;
    const bool left = i % 2 == 0;
    const double t = left ? kTurn : -kTurn;
    if (arcs && static_cast<int>(out.size()) < n) {
      const double side = left ? 90 : -90;
      const double cx = x + kRadius * std::cos((heading + side) * kPi / 180);
      const double cy = y + kRadius * std::sin((heading + side) * kPi / 180);
      const double start = heading - side, end = start + t;  // seen from the centre
      DrawnElement arc;
      arc.arc = true, arc.centre = {cx, cy}, arc.r = kRadius;
      arc.sa = left ? start : end, arc.ea = left ? end : start;
      out.push_back(arc);
      x = cx + kRadius * std::cos(end * kPi / 180);
      y = cy + kRadius * std::sin(end * kPi / 180);
    }
    heading += t;
  }
  return out;
}

}  // namespace k524::test
