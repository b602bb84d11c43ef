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

// A length kept to the same step, for a dimension's own text.
inline long double KeptLength(long double len) {
  return std::trunc(len / tol::kFigureSame + 0.5L) * tol::kFigureSame;
}

}  // namespace k524::figure
