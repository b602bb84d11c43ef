// Platform-independent sine, cosine and arc tangent: the same bits on every
// system, so that the Linux and the Windows program write the same numbers.
#pragma once

namespace k524 {

// Each result lies within one unit in the last place of the true value, for
// every finite argument. NaN and infinite arguments give NaN (Sin, Cos).
double Sin(double x);
double Cos(double x);

// Sin(x) and Cos(x) together, the same bits as the two calls, with one
// argument reduction.
void SinCos(double x, double& s, double& c);

// Angle of (x, y) in [−π, π], with IEEE atan2's answers for signed zeros and
// infinities: Atan2(+0, −1) = π, Atan2(−0, −1) = −π, Atan2(±0, +0) = ±0.
double Atan2(double y, double x);

}  // namespace k524
