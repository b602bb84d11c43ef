// Sine, cosine and arc tangent: special values, accuracy against long double
// and against high-precision references, and identical bits on every system.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "util/fmath.h"

namespace k524 {
namespace {

using LD = long double;
// Non-finite inputs for the special-value tests; kNaN is a quiet NaN, and SameBits below accepts
// any NaN in its place.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// kPi is the double nearest π; kPi / 2 and kPi / 4 are exact halvings of it, so expected angles
// built from it are exactly those doubles.
constexpr double kPi = std::numbers::pi;

// Same double, sign of zero included.
::testing::AssertionResult SameBits(double got, double want) {
  // Comparing the 64-bit patterns tells +0.0 from -0.0, which == treats as equal. NaNs compare
  // unequal to everything under ==, so any two NaNs are accepted here whatever their sign or
  // payload.
  if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want) ||
      (std::isnan(got) && std::isnan(want)))
    return ::testing::AssertionSuccess();
  // Each value is printed both in decimal and in hexadecimal floating form so a one-ulp difference
  // shows. The stream is then set back to the default float format.
  return ::testing::AssertionFailure() << got << " (" << std::hexfloat << got << ") instead of "
                                       << want << " (" << want << ")" << std::defaultfloat;
}

// One Atan2 input pair with its expected result; name labels the failure output in "y,x" order.
struct SpecialCase {
  const char* name;
  // y and x are passed to Atan2 in that order, and want is compared bit for bit, so a zero result
  // must carry the right sign.
  double y, x, want;
};

TEST(Atan2, SignedZerosInfinitiesAndNaN) {
  // Expected angles are a half, a quarter and three quarters of a turn plus pi, each computed from
  // kPi; 3 * kPi is rounded before the exact division by 4.
  const double pi = kPi, h = kPi / 2, q = kPi / 4, q3 = 3 * kPi / 4;
  // Each signed zero, signed infinity and NaN is paired with the other argument. For example y =
  // +0 with x = -0 must give pi, while y = -0 with x = -0 must give -pi. The last entry pairs the
  // largest double with the smallest subnormal, where y / x would overflow.
  const SpecialCase cases[] = {
      {"+0,+0", 0.0, 0.0, 0.0},       {"-0,+0", -0.0, 0.0, -0.0},
      {"+0,-0", 0.0, -0.0, pi},       {"-0,-0", -0.0, -0.0, -pi},
      {"+0,-1", 0.0, -1.0, pi},       {"-0,-1", -0.0, -1.0, -pi},
      {"+0,+1", 0.0, 1.0, 0.0},       {"-0,+1", -0.0, 1.0, -0.0},
      {"+0,-inf", 0.0, -kInf, pi},    {"-0,-inf", -0.0, -kInf, -pi},
      {"+0,+inf", 0.0, kInf, 0.0},    {"-0,+inf", -0.0, kInf, -0.0},
      {"1,+0", 1.0, 0.0, h},          {"1,-0", 1.0, -0.0, h},
      {"-1,+0", -1.0, 0.0, -h},       {"-1,-0", -1.0, -0.0, -h},
      {"+inf,+inf", kInf, kInf, q},   {"-inf,+inf", -kInf, kInf, -q},
      {"+inf,-inf", kInf, -kInf, q3}, {"-inf,-inf", -kInf, -kInf, -q3},
      {"+inf,5", kInf, 5.0, h},       {"-inf,-5", -kInf, -5.0, -h},
      {"5,+inf", 5.0, kInf, 0.0},     {"-5,+inf", -5.0, kInf, -0.0},
      {"5,-inf", 5.0, -kInf, pi},     {"-5,-inf", -5.0, -kInf, -pi},
      {"1,1", 1.0, 1.0, q},           {"1,-1", 1.0, -1.0, q3},
      {"-1,-1", -1.0, -1.0, -q3},     {"NaN,1", kNaN, 1.0, kNaN},
      {"1,NaN", 1.0, kNaN, kNaN},     {"NaN,NaN", kNaN, kNaN, kNaN},
      {"NaN,inf", kNaN, kInf, kNaN},  {"max,min", 1.7976931348623157e308, 5e-324, h},
  };
  // Every result goes through SameBits, so returning +0 where -0 is expected fails.
  for (const auto& c : cases) EXPECT_TRUE(SameBits(Atan2(c.y, c.x), c.want)) << c.name;
}

TEST(SinCos, ZerosInfinitiesAndNaN) {
  // Sine keeps the sign of a zero argument, while the cosine of either zero is exactly 1.
  EXPECT_TRUE(SameBits(Sin(0.0), 0.0));
  EXPECT_TRUE(SameBits(Sin(-0.0), -0.0));
  EXPECT_TRUE(SameBits(Cos(0.0), 1.0));
  EXPECT_TRUE(SameBits(Cos(-0.0), 1.0));
  // For the smallest subnormal and for 1e-200 the true sine lies within half an ulp of x, so the
  // correctly rounded result is x itself; likewise cos(1e-200) rounds to exactly 1.
  EXPECT_TRUE(SameBits(Sin(5e-324), 5e-324));
  EXPECT_TRUE(SameBits(Sin(-1e-200), -1e-200));
  EXPECT_TRUE(SameBits(Cos(1e-200), 1.0));
  // Infinities and NaNs of either sign must yield a NaN; only isnan is checked, since the sign and
  // payload of that NaN are not pinned down.
  for (const double x : {kInf, -kInf, kNaN, -kNaN}) {
    EXPECT_TRUE(std::isnan(Sin(x))) << x;
    EXPECT_TRUE(std::isnan(Cos(x))) << x;
  }
}

// ---- accuracy ---------------------------------------------------------------

// Distance of got from the reference value, in units in the last place of a
// double at the reference.
double UlpError(double got, LD want) {
  // frexp writes want = f · 2^e with f in [0.5, 1), so a double in that binade has an ulp of 2^(e
  // − 53). For want = 1, e is 1 and the ulp is 2^-52.
  int e;
  std::frexp(want, &e);
  // The exponent is clamped at -1074 because all subnormals share the spacing of the smallest
  // subnormal.
  const LD ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
  // The difference is taken in long double so it is not rounded to the double grid before being
  // scaled.
  return double(std::fabs(LD(got) - want) / ulp);
}

// Same, against a reference held as an unevaluated sum hi + lo.
double UlpError(double got, double hi, double lo) {
  // Same binade rule as the long double overload, taken from hi alone.
  int e;
  std::frexp(hi, &e);
  const double ulp = std::ldexp(1.0, std::max(e - 53, -1074));
  // got − hi is exact for got within a few ulps of hi; beyond that the error is large anyway.
  return std::fabs((got - hi) - lo) / ulp;
}

// Inputs are built from raw mt19937_64 output with the helper's own arithmetic rather than std
// distributions, whose algorithms the standard leaves to each library. The same seed therefore
// yields the same inputs on every system, which the hash test depends on.
struct Rng {
  std::mt19937_64 g;
  explicit Rng(std::uint64_t seed) : g(seed) {}
  // g() >> 11 keeps 53 random bits, and scaling by 2^-53 turns them into an exact fraction in [0,
  // 1), which is then stretched over [lo, hi).
  double U(double lo, double hi) { return lo + (hi - lo) * double(g() >> 11) * 0x1p-53; }
  // Log-uniform magnitude in [2^lo, 2^hi) with a random sign.
  double Mag(int lo, int hi) {
    // One draw per statement: the order must not depend on the compiler.
    const double m = 1.0 + double(g() >> 11) * 0x1p-53;
    // The exponent is lo plus a remainder below hi − lo, so it runs from lo to hi − 1. With m in
    // [1, 2), Mag(-2, 2) gives magnitudes in [0.25, 4). The lowest bit of a third draw picks the
    // sign.
    const double v = std::ldexp(m, lo + int(g() % unsigned(hi - lo)));
    return (g() & 1) ? -v : v;
  }
  // The double next to k·π/2 (k up to kmax), moved by up to 4 ulps.
  double NearQuarterTurn(double kmax) {
    // trunc of a value in [1, kmax) gives a whole k from 1 to kmax − 1. Multiplying by kPi / 2
    // puts x within rounding of k·π/2, where sine or cosine is near zero and small absolute errors
    // become large relative ones.
    double x = std::trunc(U(1, kmax)) * (kPi / 2);
    // s is drawn from -4 to 4, and the loop takes |s| one-ulp steps: upward for positive s, toward
    // zero for negative s. s = 0 leaves x on the product; s = -3 moves it three doubles toward
    // zero.
    for (int s = int(g() % 9) - 4; s != 0; s += s > 0 ? -1 : 1)
      x = std::nextafter(x, s > 0 ? kInf : 0.0);
    return (g() & 1) ? -x : x;
  }
  // Any finite double.
  double Bits() {
    // Retries until the raw 64 bits are finite. Only patterns with an all-ones exponent, 1 in 2048
    // of them, are rejected.
    for (;;) {
      const double v = std::bit_cast<double>(g());
      if (std::isfinite(v)) return v;
    }
  }
};

// Input families for the Sin and Cos tests; Draw maps each to a generator and kRanges gives each a
// label.
enum class Range {
  kTiny,
  kQuarter,
  kTurns,
  kNearQuarterTurns,
  kNearQuarterTurnsFar,
  kMillion,
  kBillion,
  kHuge,
  kAnyBits
};

struct RangeCase {
  const char* name;
  Range range;
  // Only the first two kRanges entries set this; on Windows the long double comparison is limited
  // to them.
  bool within_quarter_turn = false;  // every |x| <= π/4
};

// The order of these entries fixes the sequence of draws in the hash test below, which walks this
// array with one shared Rng.
constexpr RangeCase kRanges[] = {
    {"tiny", Range::kTiny, true},
    {"within pi/4", Range::kQuarter, true},
    {"a few turns", Range::kTurns},
    {"near k pi/2, k < 1000", Range::kNearQuarterTurns},
    {"near k pi/2, k < 1e6", Range::kNearQuarterTurnsFar},
    {"up to 1e6", Range::kMillion},
    {"up to 1e9", Range::kBillion},
    {"2^30 to 2^1000", Range::kHuge},
    {"random bit patterns", Range::kAnyBits},
};

// kTiny spans magnitudes from 2^-1070, deep in the subnormals, up to 2^-20, and kHuge spans 2^30
// to 2^1000. The two near-quarter-turn ranges differ only in the largest multiple k.
double Draw(Rng& rng, Range r) {
  switch (r) {
    case Range::kTiny:
      return rng.Mag(-1070, -20);
    case Range::kQuarter:
      return rng.U(-kPi / 4, kPi / 4);
    case Range::kTurns:
      return rng.U(-20, 20);
    case Range::kNearQuarterTurns:
      return rng.NearQuarterTurn(1000);
    case Range::kNearQuarterTurnsFar:
      return rng.NearQuarterTurn(1e6);
    case Range::kMillion:
      return rng.U(-1e6, 1e6);
    case Range::kBillion:
      return rng.U(-1e9, 1e9);
    case Range::kHuge:
      return rng.Mag(30, 1000);
    case Range::kAnyBits:
      return rng.Bits();
  }
  // Reached only if r holds a value outside the enumerators, which a cast could produce; it also
  // gives every path a return value.
  return 0;
}

// mingw's long double sine and cosine are accurate only within π/4 (5 ulps
// off at x = 20, millions near 1e6). Beyond that the reference table below
// and the bits hash shared with Linux cover Windows.
constexpr bool kLongDoubleSineReducesWell =
#ifdef _WIN32
    false;
#else
    // On other targets every range in kRanges is compared against long double.
    true;
#endif

// The ellipse search relies on SinCos being Sin and Cos to the bit.
TEST(SinCos, TogetherGivesTheBitsOfSinAndCos) {
  // Fixed edge inputs are both zeros, the smallest subnormal, multiples of π, large values, the
  // largest finite double, infinities and NaN; SameBits lets NaN outputs match.
  std::vector<double> xs = {0.0,  -0.0,  5e-324, 1e-10, kPi / 4, -kPi / 4, kPi / 2,
                            kPi,  3.0,   -3.0,   1e5,   1e22,    -1e300,   1.7976931348623157e308,
                            kInf, -kInf, kNaN};
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns across the exponent range, and angles of a few turns.
    xs.push_back(std::bit_cast<double>(rng()));
    // std::uniform_real_distribution may give different values under different standard libraries.
    // That is harmless here, because only SinCos and Sin/Cos on the same input are compared.
    xs.push_back(std::uniform_real_distribution<double>(-20, 20)(rng));
  }
  for (double x : xs) {
    double s = 0, c = 0;
    // SinCos fills s with the sine and c with the cosine.
    SinCos(x, s, c);
    ASSERT_TRUE(SameBits(s, Sin(x))) << "sin of " << std::hexfloat << x;
    // ASSERT stops at the first mismatch, so one bad path does not flood the log with thousands of
    // failures.
    ASSERT_TRUE(SameBits(c, Cos(x))) << "cos of " << std::hexfloat << x;
  }
}

// Geometry turns by -a with the pair of a, negating the sine.
TEST(SinCos, NegatedAngleNegatesTheSineAndKeepsTheCosine) {
  // Only non-negative inputs are listed, because the loop below negates each one itself.
  std::vector<double> xs = {0.0, 5e-324,      1e-10,   0x1p-27, kPi / 4, kPi / 2,
                            kPi, 3 * kPi / 2, 2 * kPi, 0x1p20,  1e22,    1.7976931348623157e308};
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    // fabs clears the sign bit of the raw pattern, which can still be infinity or NaN; those are
    // skipped below.
    xs.push_back(std::fabs(std::bit_cast<double>(rng())));
    xs.push_back(std::uniform_real_distribution<double>(0, 2 * kPi)(rng));
  }
  for (double x : xs) {
    if (!std::isfinite(x)) continue;
    double s = 0, c = 0, sn = 0, cn = 0;
    SinCos(x, s, c);
    SinCos(-x, sn, cn);
    // The sine of -x must be exactly the negated sine, including -0.0 for x = 0, and the cosine
    // must keep the same bits.
    ASSERT_TRUE(SameBits(sn, -s)) << "sin of -" << std::hexfloat << x;
    ASSERT_TRUE(SameBits(cn, c)) << "cos of -" << std::hexfloat << x;
  }
}

TEST(SinCos, WithinOneUlpOfLongDouble) {
  for (const auto& rc : kRanges) {
    if (!kLongDoubleSineReducesWell && !rc.within_quarter_turn) continue;
    // The Rng is rebuilt with the same seed for every range, so each range sees the same draws
    // whatever ranges come before it or are skipped.
    Rng rng(0x5eed0001);
    double worst_sin = 0, worst_cos = 0, at_sin = 0, at_cos = 0;
    for (int i = 0; i < 100000; ++i) {
      const double x = Draw(rng, rc.range);
      // The long double sine and cosine of x are the reference; UlpError measures the gap in ulps
      // of a double at that reference.
      const double es = UlpError(Sin(x), std::sin(LD(x)));
      const double ec = UlpError(Cos(x), std::cos(LD(x)));
      // The comma operator records the new worst error together with the input that caused it, so
      // the failure message can name that input.
      if (es > worst_sin) worst_sin = es, at_sin = x;
      if (ec > worst_cos) worst_cos = ec, at_cos = x;
      // Odd and even functions: the reduction must treat both signs alike.
      ASSERT_TRUE(SameBits(Sin(-x), -Sin(x))) << std::hexfloat << x;
      ASSERT_TRUE(SameBits(Cos(-x), Cos(x))) << std::hexfloat << x;
    }
    // A worst error below 1 ulp still allows a result that is not correctly rounded, as long as it
    // is one of the two doubles around the reference.
    EXPECT_LT(worst_sin, 1.0) << rc.name << " sin at " << std::hexfloat << at_sin;
    EXPECT_LT(worst_cos, 1.0) << rc.name << " cos at " << std::hexfloat << at_cos;
  }
}

struct PairRange {
  const char* name;
  // Both y and x are drawn by Mag with these bounds, so each magnitude is log-uniform in [2^lo,
  // 2^hi) with its own sign.
  int lo, hi;  // exponents of |y| and |x|
};

TEST(Atan2, WithinOneUlpOfLongDouble) {
  // "far apart" and "extreme" let the ratio y / x span many binades. "extreme" starts at the
  // smallest subnormal exponent and stays below 2^1023, so no draw overflows.
  const PairRange ranges[] = {{"unit", -2, 2},
                              {"drawing sizes", -20, 20},
                              {"far apart", -500, 500},
                              {"extreme", -1074, 1023}};
  for (const auto& pr : ranges) {
    Rng rng(0x5eed0002);
    double worst = 0, wy = 0, wx = 0;
    for (int i = 0; i < 100000; ++i) {
      const double y = rng.Mag(pr.lo, pr.hi), x = rng.Mag(pr.lo, pr.hi);
      const double e = UlpError(Atan2(y, x), std::atan2(LD(y), LD(x)));
      if (e > worst) worst = e, wy = y, wx = x;
      // Atan2 is odd in y: flipping the sign of y must flip the result bit for bit.
      ASSERT_TRUE(SameBits(Atan2(-y, x), -Atan2(y, x))) << std::hexfloat << y << " " << x;
    }
    EXPECT_LT(worst, 1.0) << pr.name << " at " << std::hexfloat << wy << ", " << wx;
  }
  // Equal and nearly equal sides: the octant boundary.
  Rng rng(0x5eed0003);
  for (int i = 0; i < 20000; ++i) {
    // y starts as a copy of x, sign included, so the pair lies on a diagonal; with no step taken,
    // atan2 is ±π/4 or ±3π/4.
    double x = rng.Mag(-30, 30), y = x;
    // Zero to six one-ulp steps toward zero make |y| slightly smaller than |x|, and the random
    // swap below puts the smaller side in either argument.
    for (int s = int(rng.g() % 7); s > 0; --s) y = std::nextafter(y, 0.0);
    if (rng.g() & 1) std::swap(x, y);
    EXPECT_LT(UlpError(Atan2(y, x), std::atan2(LD(y), LD(x))), 1.0)
        << std::hexfloat << y << " " << x;
  }
}

// ---- high-precision references (computed with exact decimal arithmetic) -----

struct SinCosCase {
  // Holds x, then sin x and cos x, each as hi + lo, which UlpError reads as one value more precise
  // than a double.
  double x, sin_hi, sin_lo, cos_hi, cos_lo;
};
struct Atan2Case {
  // Inputs y and x, then atan2(y, x) as hi + lo.
  double y, x, hi, lo;
};

// Generated by tools/fmath_constants.py cases: x, sin x and cos x as hi + lo.
constexpr SinCosCase kSinCosCases[] = {
    {0x1.0000000000000p-1, 0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58, 0x1.c1528065b7d50p-1,
     -0x1.892111312e828p-55},
    {-0x1.0000000000000p-1, -0x1.eaee8744b05f0p-2, 0x1.789b43c9b027dp-58, 0x1.c1528065b7d50p-1,
     -0x1.892111312e828p-55},
    {0x1.0000000000000p+0, 0x1.aed548f090ceep-1, 0x1.06374f484e288p-59, 0x1.14a280fb5068cp-1,
     -0x1.b71edcc9344bcp-55},
    {-0x1.0000000000000p+0, -0x1.aed548f090ceep-1, -0x1.06374f484e288p-59, 0x1.14a280fb5068cp-1,
     -0x1.b71edcc9344bcp-55},
    {0x1.0000000000000p+1, 0x1.d18f6ead1b446p-1, -0x1.02a3dbf3bffb2p-56, -0x1.aa22657537205p-2,
     0x1.6f3341d4d1235p-56},
    {-0x1.0000000000000p+1, -0x1.d18f6ead1b446p-1, 0x1.02a3dbf3bffb2p-56, -0x1.aa22657537205p-2,
     0x1.6f3341d4d1235p-56},
    {0x1.8000000000000p+1, 0x1.210386db6d55bp-3, 0x1.3c7205d08d063p-57, -0x1.fae04be85e5d2p-1,
     -0x1.83effc17efb54p-55},
    {-0x1.8000000000000p+1, -0x1.210386db6d55bp-3, -0x1.3c7205d08d063p-57, -0x1.fae04be85e5d2p-1,
     -0x1.83effc17efb54p-55},
    {0x1.4000000000000p+3, -0x1.1689ef5f34f52p-1, -0x1.673fd915f0127p-55, -0x1.ad9ac890c6b1fp-1,
     -0x1.04f7e2a0b9995p-56},
    {-0x1.4000000000000p+3, 0x1.1689ef5f34f52p-1, 0x1.673fd915f0127p-55, -0x1.ad9ac890c6b1fp-1,
     -0x1.04f7e2a0b9995p-56},
    {0x1.9000000000000p+6, -0x1.03425b78c4db8p-1, -0x1.c23d8557420fbp-59, 0x1.b981dbf665fdfp-1,
     0x1.8fd0cdcd985e8p-55},
    {-0x1.9000000000000p+6, 0x1.03425b78c4db8p-1, 0x1.c23d8557420fbp-59, 0x1.b981dbf665fdfp-1,
     0x1.8fd0cdcd985e8p-55},
    {0x1.f400000000000p+9, 0x1.a75cc150a206bp-1, 0x1.64b8b22673741p-55, 0x1.1ff026793f1bbp-1,
     0x1.dc0807412e446p-55},
    {-0x1.f400000000000p+9, -0x1.a75cc150a206bp-1, -0x1.64b8b22673741p-55, 0x1.1ff026793f1bbp-1,
     0x1.dc0807412e446p-55},
    {0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1, -0x1.6a6c3056ad519p-56, 0x1.6b94c3bbe24b8p-1,
     -0x1.c9c50dc8917f6p-56},
    {-0x1.81cd6c8b43958p+13, 0x1.687d5890974a5p-1, 0x1.6a6c3056ad519p-56, 0x1.6b94c3bbe24b8p-1,
     -0x1.c9c50dc8917f6p-56},
    {0x1.e848000000000p+19, -0x1.6664b2568d867p-2, -0x1.264732d26e9b9p-56, 0x1.df9df9906d32cp-1,
     0x1.abb226a0c6680p-55},
    {-0x1.e848000000000p+19, 0x1.6664b2568d867p-2, 0x1.264732d26e9b9p-56, 0x1.df9df9906d32cp-1,
     0x1.abb226a0c6680p-55},
    {0x1.ab3f000000000p+21, 0x1.e61e1f0b3782bp-1, -0x1.74f80cde3be69p-55, -0x1.4174f1376c668p-2,
     0x1.dd0e22d1fad4fp-56},
    {-0x1.ab3f000000000p+21, -0x1.e61e1f0b3782bp-1, 0x1.74f80cde3be69p-55, -0x1.4174f1376c668p-2,
     0x1.dd0e22d1fad4fp-56},
    {0x1.dcd6500000000p+29, 0x1.1778cae83c69bp-1, 0x1.c7b04e0a2a2ddp-58, 0x1.acff8c7364234p-1,
     -0x1.f8b0e8a7df5a3p-55},
    {-0x1.dcd6500000000p+29, -0x1.1778cae83c69bp-1, -0x1.c7b04e0a2a2ddp-58, 0x1.acff8c7364234p-1,
     -0x1.f8b0e8a7df5a3p-55},
    {0x1.d1a94a2000000p+39, -0x1.38f4477984352p-1, -0x1.a7f739a953515p-57, 0x1.9538731dff223p-1,
     0x1.bebeccbf44c16p-55},
    {-0x1.d1a94a2000000p+39, 0x1.38f4477984352p-1, 0x1.a7f739a953515p-57, 0x1.9538731dff223p-1,
     0x1.bebeccbf44c16p-55},
    {0x1.c6bf526340000p+49, 0x1.b76f88136cebap-1, -0x1.b5acbdcf56c2ap-56, -0x1.06c154609d33fp-1,
     0x1.ea7fabcd955c1p-55},
    {-0x1.c6bf526340000p+49, -0x1.b76f88136cebap-1, 0x1.b5acbdcf56c2ap-56, -0x1.06c154609d33fp-1,
     0x1.ea7fabcd955c1p-55},
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, -0x1.f453790772648p-58, 0x1.0be2cef01c8f4p-1,
     -0x1.b2d1bc8018c4fp-55},
    {-0x1.0f0cf064dd592p+73, 0x1.b453ab76bf397p-1, 0x1.f453790772648p-58, 0x1.0be2cef01c8f4p-1,
     -0x1.b2d1bc8018c4fp-55},
    {0x1.0000000000000p+60, -0x1.a94adab06665cp-1, -0x1.4031e5f71e2bbp-56, -0x1.1d146047d6947p-1,
     -0x1.bdba6cc761d14p-56},
    {-0x1.0000000000000p+60, 0x1.a94adab06665cp-1, 0x1.4031e5f71e2bbp-56, -0x1.1d146047d6947p-1,
     -0x1.bdba6cc761d14p-56},
    {0x1.249ad2594c37dp+332, -0x1.85c5e5b929359p-2, 0x1.d798cb7be01afp-57, 0x1.d9757496841f5p-1,
     0x1.33eb4677577a7p-56},
    {-0x1.249ad2594c37dp+332, 0x1.85c5e5b929359p-2, -0x1.d798cb7be01afp-57, 0x1.d9757496841f5p-1,
     0x1.33eb4677577a7p-56},
    {0x1.4e718d7d7625ap+664, -0x1.49b644938c64cp-1, 0x1.326ddaeed4b69p-58, 0x1.87b4df51f679ep-1,
     -0x1.ceaee16115a58p-55},
    {-0x1.4e718d7d7625ap+664, 0x1.49b644938c64cp-1, -0x1.326ddaeed4b69p-58, 0x1.87b4df51f679ep-1,
     -0x1.ceaee16115a58p-55},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1,
     -0x1.e038d934070f1p-56},
    {-0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, 0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1,
     -0x1.e038d934070f1p-56},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1,
     -0x1.e038d934070f1p-56},
    {-0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, 0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1,
     -0x1.e038d934070f1p-56},
    {0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.2b089ea1e692bp-123, -0x1.14ae72e6ba22fp-61,
     0x1.73eef1477d90ep-118},
    {-0x1.6ac5b262ca1ffp+849, -0x1.0000000000000p+0, 0x1.2b089ea1e692bp-123, -0x1.14ae72e6ba22fp-61,
     0x1.73eef1477d90ep-118},
    {0x1.0000000000000p-74, 0x1.0000000000000p-74, -0x1.5555555555555p-225, 0x1.0000000000000p+0,
     -0x1.0000000000000p-149},
    {-0x1.0000000000000p-74, -0x1.0000000000000p-74, 0x1.5555555555555p-225, 0x1.0000000000000p+0,
     -0x1.0000000000000p-149},
    {0x1.921fb54442d18p+0, 0x1.0000000000000p+0, -0x1.377ce858a5d48p-109, 0x1.1a62633145c07p-54,
     -0x1.f1976b7ed8fbcp-110},
    {-0x1.921fb54442d18p+0, -0x1.0000000000000p+0, 0x1.377ce858a5d48p-109, 0x1.1a62633145c07p-54,
     -0x1.f1976b7ed8fbcp-110},
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.f1976b7ed8fbdp-109, -0x1.0000000000000p+0,
     0x1.377ce858a5d48p-107},
    {-0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, 0x1.f1976b7ed8fbdp-109, -0x1.0000000000000p+0,
     0x1.377ce858a5d48p-107},
    {0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, 0x1.5e6c8563ba8f1p-106, -0x1.a79394c9e8a0ap-53,
     -0x1.456737b06ea19p-107},
    {-0x1.2d97c7f3321d2p+2, 0x1.0000000000000p+0, -0x1.5e6c8563ba8f1p-106, -0x1.a79394c9e8a0ap-53,
     -0x1.456737b06ea19p-107},
    {0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.f1976b7ed8fbfp-108, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-105},
    {-0x1.921fb54442d18p+2, 0x1.1a62633145c07p-52, -0x1.f1976b7ed8fbfp-108, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-105},
    {0x1.f6a7a2955385ep+2, 0x1.0000000000000p+0, -0x1.e6b32b0a831c0p-105, 0x1.60fafbfd97309p-52,
     -0x1.9b7f5197a3cecp-106},
    {-0x1.f6a7a2955385ep+2, -0x1.0000000000000p+0, 0x1.e6b32b0a831c0p-105, 0x1.60fafbfd97309p-52,
     -0x1.9b7f5197a3cecp-106},
    {0x1.5fdbbe9bba775p+3, -0x1.0000000000000p+0, 0x1.dcf743c7bded6p-104, -0x1.ee2c2d963a10cp-52,
     -0x1.326e07c4088c9p-109},
    {-0x1.5fdbbe9bba775p+3, 0x1.0000000000000p+0, -0x1.dcf743c7bded6p-104, -0x1.ee2c2d963a10cp-52,
     -0x1.326e07c4088c9p-109},
    {0x1.921fb54442d18p+3, -0x1.1a62633145c07p-51, 0x1.f1976b7ed8fcap-107, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-103},
    {-0x1.921fb54442d18p+3, 0x1.1a62633145c07p-51, -0x1.f1976b7ed8fcap-107, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-103},
    {0x1.3a28c59d5433bp+7, 0x1.1b19140c0c0d5p-50, 0x1.2f92fec6610dap-109, 0x1.0000000000000p+0,
     -0x1.391074c78e91bp-101},
    {-0x1.3a28c59d5433bp+7, -0x1.1b19140c0c0d5p-50, -0x1.2f92fec6610dap-109, 0x1.0000000000000p+0,
     -0x1.391074c78e91bp-101},
    {0x1.16d0fc2ed4544p+9, -0x1.0000000000000p+0, 0x1.c303d709a7177p-91, -0x1.53cb37c6a9dcfp-45,
     0x1.d8813e8446320p-100},
    {-0x1.16d0fc2ed4544p+9, 0x1.0000000000000p+0, -0x1.c303d709a7177p-91, -0x1.53cb37c6a9dcfp-45,
     0x1.d8813e8446320p-100},
    {0x1.16d0fc2ed4544p+10, 0x1.53cb37c6a9dcfp-44, -0x1.d8813e846b9c4p-99, -0x1.0000000000000p+0,
     0x1.c303d709a7177p-89},
    {-0x1.16d0fc2ed4544p+10, -0x1.53cb37c6a9dcfp-44, 0x1.d8813e846b9c4p-99, -0x1.0000000000000p+0,
     0x1.c303d709a7177p-89},
    {0x1.88b2f704a940ap+10, 0x1.2c3beb21e1e21p-44, 0x1.217b77be66c4ap-98, 0x1.0000000000000p+0,
     -0x1.601c7d1da2ff3p-89},
    {-0x1.88b2f704a940ap+10, -0x1.2c3beb21e1e21p-44, -0x1.217b77be66c4ap-98, 0x1.0000000000000p+0,
     -0x1.601c7d1da2ff3p-89},
    {0x1.4022ba40fde9fp+17, 0x1.d9f0c02c1c0a4p-37, 0x1.f880cd99cdf68p-91, 0x1.0000000000000p+0,
     -0x1.b6b5c445f14a6p-74},
    {-0x1.4022ba40fde9fp+17, -0x1.d9f0c02c1c0a4p-37, -0x1.f880cd99cdf68p-91, 0x1.0000000000000p+0,
     -0x1.b6b5c445f14a6p-74},
    {0x1.4022ba40fde9fp+18, 0x1.d9f0c02c1c0a4p-36, 0x1.f8809ad6a7407p-90, 0x1.0000000000000p+0,
     -0x1.b6b5c445f14a6p-72},
    {-0x1.4022ba40fde9fp+18, -0x1.d9f0c02c1c0a4p-36, -0x1.f8809ad6a7407p-90, 0x1.0000000000000p+0,
     -0x1.b6b5c445f14a6p-72},
    {0x1.921fb54442d18p+19, -0x1.1a62633145c07p-35, 0x1.f198508e629e5p-91, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-71},
    {-0x1.921fb54442d18p+19, 0x1.1a62633145c07p-35, -0x1.f198508e629e5p-91, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-71},
    {0x1.921fb54442d18p+20, -0x1.1a62633145c07p-34, 0x1.f19affbcff860p-90, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-69},
    {-0x1.921fb54442d18p+20, 0x1.1a62633145c07p-34, -0x1.f19affbcff860p-90, 0x1.0000000000000p+0,
     -0x1.377ce858a5d48p-69},
    {0x1.2d97c7f3321d2p+22, -0x1.a79394c9e8a0ap-33, -0x1.455b235eac8efp-87, 0x1.0000000000000p+0,
     -0x1.5e6c8563ba8f1p-66},
    {-0x1.2d97c7f3321d2p+22, 0x1.a79394c9e8a0ap-33, 0x1.455b235eac8efp-87, 0x1.0000000000000p+0,
     -0x1.5e6c8563ba8f1p-66},
    {0x1.921fb54442d18p+30, -0x1.1a62633145c03p-24, -0x1.32a18af731e0ap-78, 0x1.fffffffffffedp-1,
     -0x1.df3a16297517fp-55},
    {-0x1.921fb54442d18p+30, 0x1.1a62633145c03p-24, 0x1.32a18af731e0ap-78, 0x1.fffffffffffedp-1,
     -0x1.df3a16297517fp-55},
    {0x1.921fb54442d18p+40, -0x1.1a62632db1824p-14, -0x1.e1e79ec1d9096p-68, 0x1.ffffffec88318p-1,
     -0x1.5ab1f8ca68abbp-55},
    {-0x1.921fb54442d18p+40, 0x1.1a62632db1824p-14, 0x1.e1e79ec1d9096p-68, 0x1.ffffffec88318p-1,
     -0x1.5ab1f8ca68abbp-55},
};
// y, x and atan2(y, x) as hi + lo.
constexpr Atan2Case kAtan2Cases[] = {
    {0x1.0000000000000p+0, 0x1.0000000000000p+0, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    {0x1.0000000000000p+0, -0x1.0000000000000p+0, 0x1.2d97c7f3321d2p+1, 0x1.a79394c9e8a0ap-54},
    {-0x1.0000000000000p+0, -0x1.0000000000000p+0, -0x1.2d97c7f3321d2p+1, -0x1.a79394c9e8a0ap-54},
    {0x1.0000000000000p+0, 0x1.8000000000000p+1, 0x1.4978fa3269ee1p-2, 0x1.2419a87f2a458p-57},
    {0x1.8000000000000p+1, 0x1.0000000000000p+0, 0x1.3fc176b7a8560p+0, -0x1.441a3bd3f1083p-59},
    {-0x1.0000000000000p+1, 0x1.c000000000000p+2, -0x1.1cfa95f7a8dcep-2, -0x1.55992f4f1456fp-56},
    {0x1.0624dd2f1a9fcp-10, 0x1.0000000000000p+0, 0x1.0624d77516e16p-10, -0x1.e3ed32865fadbp-64},
    {0x1.0000000000000p+0, 0x1.0624dd2f1a9fcp-10, 0x1.91de2c0e658bdp+0, -0x1.f6494304314f5p-55},
    {-0x1.0000000000000p+0, -0x1.b7cdfd9d7bdbbp-34, -0x1.921fb544b0c50p+0, -0x1.e87441d88b7d8p-55},
    {0x1.b7cdfd9d7bdbbp-34, -0x1.0000000000000p+0, 0x1.921fb5440bd7cp+1, 0x1.2d768453c5c14p-53},
    {0x1.0000000000000p+0, 0x1.0000000000000p-40, 0x1.921fb54441d18p+0, 0x1.1a62633145c07p-54},
    {0x1.3333333333333p-2, 0x1.6666666666666p-1, 0x1.9e9bf3d20dc71p-2, 0x1.46e8ddda6e507p-62},
    {-0x1.3333333333333p-2, -0x1.6666666666666p-1, -0x1.5e4c36ca0118ap+1, -0x1.337ddd84b1129p-54},
    {0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996, 0.0, 0.0},
    {0x1.56e1fc2f8f359p-997, -0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {0x0.0000000000001p-1022, 0x1.0000000000000p+0, 0x0.0000000000001p-1022, 0.0},
    {-0x0.0000000000001p-1022, -0x1.0000000000000p+0, -0x1.921fb54442d18p+1,
     -0x1.1a62633145c07p-53},
    {0x1.0000000000000p+0, 0x1.8000000000000p-4, 0x1.7a319d1e3fe07p+0, 0x1.775dc87d51fe0p-54},
    {0x1.8000000000000p-4, 0x1.0000000000000p+0, 0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.e240c9fbe76c9p+16, -0x1.0624dd2f1a9fcp-10, 0x1.921fb5670cdcep+0, -0x1.a46d2c12b4831p-54},
    {0x1.0000000000000p+1000, 0x1.ff7ced916872bp+999, 0x1.926146dfc1a90p-1, 0x1.636bba0f4f87dp-56},
    {-0x1.e000000000000p+2, 0x1.4000000000000p+1, -0x1.3fc176b7a8560p+0, 0x1.441a3bd3f1083p-59},
};

TEST(SinCos, WithinOneUlpOfReferenceTable) {
  for (const auto& c : kSinCosCases) {
    // Unlike the long double test, this runs on every target, since the reference sits in the
    // table itself.
    EXPECT_LT(UlpError(Sin(c.x), c.sin_hi, c.sin_lo), 1.0) << "sin " << std::hexfloat << c.x;
    EXPECT_LT(UlpError(Cos(c.x), c.cos_hi, c.cos_lo), 1.0) << "cos " << std::hexfloat << c.x;
  }
}

TEST(Atan2, WithinOneUlpOfReferenceTable) {
  for (const auto& c : kAtan2Cases) {
    // Covers octant and quadrant edges, nearly vertical and horizontal directions, and ratios far
    // beyond the double range, without relying on long double.
    EXPECT_LT(UlpError(Atan2(c.y, c.x), c.hi, c.lo), 1.0) << std::hexfloat << c.y << ", " << c.x;
  }
}

// ---- the same bits everywhere ------------------------------------------------

struct Fnv {
  // The 64-bit FNV offset basis; Add mixes each value into h with FNV-1a.
  std::uint64_t h = 14695981039346656037ULL;
  void Add(double v) {
    // Every NaN counts the same: only the value matters, not its payload.
    const std::uint64_t b = std::isnan(v) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(v);
    // Bytes are taken from least to most significant, so the hash depends only on the value's bits
    // and not on the machine's byte order. Each byte is XORed in, and the product with the FNV
    // prime wraps modulo 2^64.
    for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xff)) * 1099511628211ULL;
  }
};

// Hash of the results on a fixed sample of every range. The value was taken
// on Linux; the Windows build must reproduce it bit for bit.
TEST(Fmath, SameBitsOnEverySystem) {
  // A one-bit change in any single Sin, Cos or Atan2 result changes this value, and so does any
  // change to the sequence of draws.
  constexpr std::uint64_t kExpected = 0x26bf8aff4dd7c77cULL;
  Fnv fnv;
  // One Rng feeds every range in kRanges order and then the Atan2 pairs. Adding a range, changing
  // a count or reordering draws therefore alters the hash even when every function is unchanged.
  Rng rng(0x5eed0004);
  for (const auto& rc : kRanges) {
    for (int i = 0; i < 5000; ++i) {
      const double x = Draw(rng, rc.range);
      fnv.Add(Sin(x));
      fnv.Add(Cos(x));
    }
  }
  for (int i = 0; i < 20000; ++i) {
    // The two declarators are initialised in order, y first, so the draw order is fixed.
    const double y = rng.Mag(-40, 40), x = rng.Mag(-40, 40);
    fnv.Add(Atan2(y, x));
    // Bits never returns infinity or NaN, so this half covers finite pairs across the whole
    // exponent range, zeros and subnormals included.
    const double by = rng.Bits(), bx = rng.Bits();
    fnv.Add(Atan2(by, bx));
  }
  // On mismatch the actual hash is printed in hexadecimal, ready to compare with kExpected.
  EXPECT_EQ(fnv.h, kExpected) << std::hex << fnv.h;
}

}  // namespace
}  // namespace k524
