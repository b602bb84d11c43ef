// Platform-independent sine, cosine and arc tangent: the same bits on every
// system. Only correctly rounded operations (+ − × ÷, exact scaling) and
// integer arithmetic are used; no C library transcendental function.
#include "util/fmath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "util/fmath_tables.h"

// The error-free transformations below need every product rounded on its
// own: ISO C++ mode (no GNU extensions) keeps GCC from fusing a*b+c.

namespace k524 {

namespace {

using namespace fmath;
using std::uint64_t;

// An unevaluated sum hi + lo with |lo| at most about half an ulp of hi.
struct DD {
  double hi, lo;
};

// a + b = s.hi + s.lo exactly (Knuth).
DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Same for |a| >= |b| (Dekker).
DD FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo, each with at most 26 significant bits (Veltkamp). |a| < 2^995.
DD Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a × b = p.hi + p.lo exactly (Dekker), without a fused multiply-add.
DD TwoProd(double a, double b) {
  const double p = a * b;
  const DD x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// A − b in double-double.
DD Sub(double a_hi, double a_lo, DD b) {
  const DD s = TwoSum(a_hi, -b.hi);
  return FastTwoSum(s.hi, s.lo + (a_lo - b.lo));
}

// ---- sine and cosine ------------------------------------------------------

// sin r for |r| <= ~π/4. r − r³/6 is formed nearly exactly and the rest is
// small, so the result is all but correctly rounded.
double SinKernel(DD r) {
  const DD sq = TwoProd(r.hi, r.hi);
  const double z = sq.hi;
  const DD cube = TwoProd(z, r.hi);  // r.hi³ = cube + sq.lo·r.hi, to 2^-104
  const DD lead = TwoProd(cube.hi, kSinCoef[0]);
  double p = kSinCoef[8];
  for (int i = 7; i >= 1; --i) p = p * z + kSinCoef[i];
  const double rest = lead.lo + kSinCoef[0] * (cube.lo + sq.lo * r.hi) + kSinCoef0Lo * cube.hi +
                      cube.hi * z * p + r.lo * (1 - 0.5 * z);
  const DD s = FastTwoSum(r.hi, lead.hi);
  return s.hi + (s.lo + rest);
}

// cos r for |r| <= ~π/4. 1 − r²/2 is kept exact as w + err: r² can reach 0.62
// and its rounding alone would cost a quarter ulp.
double CosKernel(DD r) {
  const DD sq = TwoProd(r.hi, r.hi);
  const double z = sq.hi;
  double q = kCosCoef[8];
  for (int i = 7; i >= 0; --i) q = q * z + kCosCoef[i];
  const double h = 0.5 * z;
  const double w = 1 - h;
  const double err = (1 - w) - h;  // exact: 1 − h = w + err
  return w + (err - 0.5 * sq.lo + z * z * q - r.hi * r.lo);
}

// x = n·π/2 + r with |r| <= ~π/4; only n mod 4 is kept.
struct Reduced {
  int n;
  DD r;
};

// Below this |x| the quotient k = round(x·2/π) stays under 2^20, k times each
// short part of π/2 is exact, and x − k·π/2 keeps far more than double
// precision even where it nearly cancels.
constexpr double kSmallReduction = 0x1p20;

Reduced ReduceSmall(double x) {
  constexpr double kRound = 0x1.8p52;  // adding and removing it rounds to an integer
  const double k = (x * kTwoOverPi + kRound) - kRound;
  // Exact: x and k·π/2 are close and both above 1/2, so their difference fits.
  const double d = x - k * kPio2Short[0];
  const DD s1 = TwoSum(d, -k * kPio2Short[1]);
  const DD s2 = TwoSum(s1.hi, -k * kPio2Short[2]);
  const double lo = (s1.lo + s2.lo) - k * kPio2Short[3];
  return {static_cast<int>(static_cast<long long>(k) & 3), FastTwoSum(s2.hi, lo)};
}

// a × b = hi·2^64 + lo.
void Mul64(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
  constexpr uint64_t kLow = 0xffffffffULL;
  const uint64_t a0 = a & kLow, a1 = a >> 32, b0 = b & kLow, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t mid = (p00 >> 32) + (p01 & kLow) + (p10 & kLow);
  lo = (mid << 32) | (p00 & kLow);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// Reduction of a large |x| = m·2^e in integer arithmetic: x·2/π mod 4 needs
// only the bits of 2/π from 2^-(e-1) on (earlier ones add multiples of 4),
// and 192 of them leave 128 exact fraction bits below the quadrant.
Reduced ReduceLarge(double x) {
  int ex;
  const double f = std::frexp(std::fabs(x), &ex);
  const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));
  const int g = ex - 53 + 62;  // table position of bit 2^-(e-1); the table starts with a zero word
  const int q = g / 64, o = g % 64;
  uint64_t w[3];
  for (int j = 0; j < 3; ++j) {
    w[j] = o == 0 ? kTwoOverPiBits[q + j]
                  : (kTwoOverPiBits[q + j] << o) | (kTwoOverPiBits[q + j + 1] >> (64 - o));
  }
  // P = m × W; its bit 190 is the units bit of x·2/π mod 4.
  uint64_t h0, l0, h1, l1, h2, l2;
  Mul64(m, w[0], h0, l0);
  Mul64(m, w[1], h1, l1);
  Mul64(m, w[2], h2, l2);
  const uint64_t z3 = l2;
  const uint64_t z2 = l1 + h2;
  const uint64_t t = l0 + h1 + (z2 < l1 ? 1 : 0);  // bits 255..192 are not needed
  const uint64_t z1 = t;
  int n = static_cast<int>(z1 >> 62);
  uint64_t fh = (z1 << 2) | (z2 >> 62), fl = (z2 << 2) | (z3 >> 62);
  bool negative = false;
  if (fh >> 63) {  // fraction >= 1/2: round up to the next quadrant
    n = (n + 1) & 3;
    fl = ~fl + 1;
    fh = ~fh + (fl == 0 ? 1 : 0);
    negative = true;
  }
  // The fraction (fh·2^64 + fl)·2^-128 as a double-double.
  int scale = -128;
  if (fh == 0) {
    fh = fl;
    fl = 0;
    scale -= 64;
  }
  DD r{0, 0};
  if (fh != 0) {
    const int lz = std::countl_zero(fh);
    if (lz > 0) {
      fh = (fh << lz) | (fl >> (64 - lz));
      fl <<= lz;
      scale -= lz;
    }
    const double a = static_cast<double>(fh >> 11);                           // top 53 bits
    const double b = static_cast<double>(((fh & 0x7ff) << 42) | (fl >> 22));  // next 53
    const DD frac = FastTwoSum(std::ldexp(a, scale + 75), std::ldexp(b, scale + 22));
    const DD p = TwoProd(frac.hi, kPio2Hi);
    r = FastTwoSum(p.hi, p.lo + (frac.hi * kPio2Lo + frac.lo * kPio2Hi));
  }
  if (negative) r = {-r.hi, -r.lo};
  if (x < 0) {
    r = {-r.hi, -r.lo};
    n = (4 - n) & 3;
  }
  return {n, r};
}

Reduced Reduce(double x) {
  if (std::fabs(x) < kSmallReduction) return ReduceSmall(x);
  return ReduceLarge(x);
}

// ---- arc tangent ----------------------------------------------------------

// atan(num/den) for 0 < num <= den, both finite, as a double-double.
DD AtanRatio(double num, double den) {
  const double t0 = num / den;
  // atan t = t(1 − t²/3): the rounded quotient is within 0.7 ulp.
  if (t0 < 0x1p-27) return {t0, 0};
  // The exact product below must neither overflow nor underflow: far from 1,
  // both sides are scaled near 1 first.
  double n = num, d = den;
  if (!(den > 0x1p-800 && den < 0x1p800)) {
    int ex;
    std::frexp(den, &ex);
    n = std::ldexp(num, -ex);
    d = std::ldexp(den, -ex);
  }
  const double th = n / d;
  const DD pd = TwoProd(th, d);
  const double tl = ((n - pd.hi) - pd.lo) / d;  // t = th + tl
  // atan t = atan c + atan u with c = j/32 nearest to t and u = (t − c)/(1 + t·c).
  const int j = static_cast<int>(th * 32 + 0.5);
  DD u{th, tl};
  if (j > 0) {
    const double c = j / 32.0;
    const DD diff = TwoSum(th, -c);
    const DD num_dd = TwoSum(diff.hi, diff.lo + tl);
    const DD ct = TwoProd(c, th);
    const DD one_ct = TwoSum(1, ct.hi);
    const DD den_dd = FastTwoSum(one_ct.hi, one_ct.lo + ct.lo + c * tl);
    const double uh = num_dd.hi / den_dd.hi;
    const DD pu = TwoProd(uh, den_dd.hi);
    u = {uh, (((num_dd.hi - pu.hi) - pu.lo) + num_dd.lo - uh * den_dd.lo) / den_dd.hi};
  }
  const double z = u.hi * u.hi;
  double p = kAtanCoef[5];
  for (int i = 4; i >= 0; --i) p = p * z + kAtanCoef[i];
  const double tail = u.lo + u.hi * z * p;
  const DD s = TwoSum(kAtanHi[j], u.hi);
  return FastTwoSum(s.hi, s.lo + (kAtanLo[j] + tail));
}

}  // namespace

double Sin(double x) {
  const double ax = std::fabs(x);
  if (!(ax <= std::numeric_limits<double>::max())) return x - x;  // NaN, ±∞
  if (ax < 0x1p-27) return x;  // sin x = x(1 − x²/6); keeps the sign of zero
  if (ax <= kPio4) return SinKernel({x, 0});
  const Reduced red = Reduce(x);
  switch (red.n) {
    case 0:
      return SinKernel(red.r);
    case 1:
      return CosKernel(red.r);
    case 2:
      return -SinKernel(red.r);
    default:
      return -CosKernel(red.r);
  }
}

double Cos(double x) {
  const double ax = std::fabs(x);
  if (!(ax <= std::numeric_limits<double>::max())) return x - x;
  if (ax < 0x1p-27) return 1;  // 1 − x²/2 rounds to 1
  if (ax <= kPio4) return CosKernel({x, 0});
  const Reduced red = Reduce(x);
  switch (red.n) {
    case 0:
      return CosKernel(red.r);
    case 1:
      return -SinKernel(red.r);
    case 2:
      return -CosKernel(red.r);
    default:
      return SinKernel(red.r);
  }
}

void SinCos(double x, double& s, double& c) {
  const double ax = std::fabs(x);
  if (!(ax <= std::numeric_limits<double>::max())) {
    s = c = x - x;
    return;
  }
  if (ax < 0x1p-27) {
    s = x;
    c = 1;
    return;
  }
  if (ax <= kPio4) {
    s = SinKernel({x, 0});
    c = CosKernel({x, 0});
    return;
  }
  // One reduction serves both; the quadrant picks the kernels as Sin and Cos do.
  const Reduced red = Reduce(x);
  const double sk = SinKernel(red.r), ck = CosKernel(red.r);
  switch (red.n) {
    case 0:
      s = sk, c = ck;
      break;
    case 1:
      s = ck, c = -sk;
      break;
    case 2:
      s = -sk, c = -ck;
      break;
    default:
      s = -ck, c = sk;
      break;
  }
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 0) {
    if (x > 0 || (x == 0 && !std::signbit(x))) return y;  // ±0
    return std::copysign(kPiHi, y);
  }
  if (std::isinf(y)) {
    if (std::isinf(x)) return std::copysign(x > 0 ? kPio4 : kThreePio4, y);
    return std::copysign(kPio2Hi, y);
  }
  if (std::isinf(x)) return x > 0 ? std::copysign(0.0, y) : std::copysign(kPiHi, y);
  if (x == 0) return std::copysign(kPio2Hi, y);
  const double ax = std::fabs(x), ay = std::fabs(y);
  // Angle of (|x|, |y|) from the first octant, then mirrored into place.
  const bool steep = ay > ax;
  DD a = steep ? AtanRatio(ax, ay) : AtanRatio(ay, ax);
  if (steep) a = Sub(kPio2Hi, kPio2Lo, a);
  if (x < 0) a = Sub(kPiHi, kPiLo, a);
  const double r = a.hi + a.lo;
  return y < 0 ? -r : r;
}

}  // namespace k524
