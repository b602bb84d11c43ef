// Angle helpers of the offset engine.
#include <cmath>
#include <numbers>

#include "engine/engine_types.h"

namespace k524::engine {

double DegToRad(double deg) { return deg * std::numbers::pi / 180.0; }
double RadToDeg(double rad) { return rad * 180.0 / std::numbers::pi; }

// Below 2^55 every step of "subtract 360 while >= 360" is exact, so the loop
// ends on the exact remainder, which fmod computes in one go.
static double AddUntilNonNegative(double a) {
  const double m = std::fmod(a, 360.0);  // exact, in (-360, 0]
  return m == 0.0 ? 0.0 : m + 360.0;     // the last addition may round up to 360
}

double Wrap360SubFirst(double a) {
  if (a >= 360.0) a = std::fmod(a, 360.0);
  if (a < 0.0) a = AddUntilNonNegative(a);
  return a;
}

double Wrap360AddFirst(double a) {
  if (a < 0.0) a = AddUntilNonNegative(a);
  if (a >= 360.0) a = std::fmod(a, 360.0);
  return a;
}

}  // namespace k524::engine
