// The checks by which the figure commands and the accumulation drop a
// degenerate figure, so that what is appended is also what would be written.
#pragma once

#include <cmath>

#include "util/tolerances.h"

namespace k524::figure {

inline bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(static_cast<long double>(x2) - x1) < tol::kFigureSame &&
         std::fabs(static_cast<long double>(y2) - y1) < tol::kFigureSame;
}

inline bool Tiny(double v) { return std::fabs(static_cast<long double>(v)) <= tol::kFigureSame; }

// A ring needs an inner radius inside the outer one.
inline bool RingOk(double r, double ri) {
  return ri > tol::kFigureSame && ri < r - tol::kFigureSame;
}

// The corners a four-point solid keeps: a doubled corner leaves the
// triangle of the other three (count 3, in x[0..2], y[0..2]), doubled
// opposite corners leave nothing (count 0).
struct SolidCorners {
  int count = 4;
  double x[4], y[4];
};

inline SolidCorners ReducedSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4) {
  auto three = [](double ax, double ay, double bx, double by, double cx, double cy) {
    return SolidCorners{3, {ax, bx, cx, 0}, {ay, by, cy, 0}};
  };
  if (Coincide(x1, y1, x2, y2)) return three(x1, y1, x3, y3, x4, y4);
  if (Coincide(x1, y1, x3, y3)) return SolidCorners{0, {}, {}};
  if (Coincide(x1, y1, x4, y4)) return three(x1, y1, x2, y2, x3, y3);
  if (Coincide(x2, y2, x3, y3)) return three(x1, y1, x2, y2, x4, y4);
  if (Coincide(x2, y2, x4, y4)) return SolidCorners{0, {}, {}};
  if (Coincide(x3, y3, x4, y4)) return three(x1, y1, x2, y2, x3, y3);
  return SolidCorners{4, {x1, x2, x3, x4}, {y1, y2, y3, y4}};
}

// A length kept to the same step, for a dimension's own text.
inline long double KeptLength(long double len) {
  return std::trunc(len / tol::kFigureSame + 0.5L) * tol::kFigureSame;
}

}  // namespace k524::figure
