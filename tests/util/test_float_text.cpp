// FloatToText against an exact oracle: the full decimal expansion of each
// double, built with a small big integer, rounded half up by hand.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "util/convert.h"

namespace k524 {
namespace {

std::string Narrow(const Text& t) { return std::string(t.begin(), t.end()); }

// Non-negative integer in base 10^9 limbs, least significant first.
class BigDecimal {
 public:
  explicit BigDecimal(uint64_t v) {
    do {
      limbs_.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    } while (v != 0);
  }
  void Multiply(uint32_t factor) {  // factor < 2^32, limb < 10^9: no overflow
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t p = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(p % kBase);
      carry = p / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  void MultiplyPow(uint32_t base, int power, uint32_t chunkBase, int chunkPower) {
    for (; power >= chunkPower; power -= chunkPower) Multiply(chunkBase);
    for (; power > 0; --power) Multiply(base);
  }
  std::string Digits() const {
    std::string s = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(limbs_[i]);
      s += std::string(9 - part.size(), '0') + part;
    }
    return s;
  }

 private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

// The rule written out independently: exact digits, half up at the 15th
// significant digit, then fixed or scientific notation.
std::string Oracle(double x) {
  if (x == 0) return "0";
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exp2 = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  // |x| = mantissa * 2^exp2 = N * 10^scale
  BigDecimal n(mantissa);
  int scale = 0;
  if (exp2 >= 0) {
    n.MultiplyPow(2, exp2, 1u << 29, 29);
  } else {
    n.MultiplyPow(5, -exp2, 1220703125u, 13);  // 5^13
    scale = exp2;
  }
  std::string digits = n.Digits();
  int exp10 = static_cast<int>(digits.size()) - 1 + scale;
  if (digits.size() > 15) {
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
      int i = 14;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exp10;
      } else {
        ++digits[i];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = x < 0 ? "-" : "";
  if (exp10 >= -4 && exp10 <= 14) {
    if (exp10 < 0) return out + "0." + std::string(-exp10 - 1, '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exp10) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  return out + "E" + std::to_string(exp10);
}

TEST(FloatToText, Examples) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {12.5, "12.5"},
      {100, "100"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E17"},
      {-0.0, "0"},
      {0.0, "0"},
      {999999999999998.5, "999999999999999"},  // an exact tie rounds up
      {0.5, "0.5"},
      {-1.5e-7, "-1.5E-7"},
      {1e-5, "1E-5"},
      {0.00012345, "0.00012345"},
      {99999999999999.99, "100000000000000"},  // the 16th digit carries through
      {999999999999999.9, "1E15"},             // carry into a sixteenth digit
      {0.000099999999999999995, "0.0001"},     // rounds up into fixed notation
      {1e300, "1E300"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {5e-324 * 3, "1.48219693752374E-323"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(FloatToText(c.x)), c.text) << c.text;
}

TEST(FloatToText, JustBelowOneTenThousandthIsScientific) {
  const double below = std::nextafter(0.0001, 0.0);
  EXPECT_EQ(Narrow(FloatToText(9.99999999999999e-5)), "9.99999999999999E-5");
  EXPECT_EQ(Narrow(FloatToText(9.999999999999994e-5)), "9.99999999999999E-5");
  EXPECT_EQ(Narrow(FloatToText(9.999999999999995e-5)), "0.0001");
  // The neighbour of 0.0001 rounds to it again and is written in fixed form.
  EXPECT_EQ(Narrow(FloatToText(below)), "0.0001");
}

TEST(FloatToText, NonFiniteValuesAreStable) {
  EXPECT_EQ(Narrow(FloatToText(INFINITY)), "INF");
  EXPECT_EQ(Narrow(FloatToText(-INFINITY)), "-INF");
  EXPECT_EQ(Narrow(FloatToText(NAN)), "NAN");
}

TEST(FloatToText, OracleAgreesOnKnownValues) {
  // The oracle itself must be right before it judges anything.
  EXPECT_EQ(Oracle(0.1), "0.1");
  EXPECT_EQ(Oracle(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(Oracle(999999999999998.5), "999999999999999");
  EXPECT_EQ(Oracle(-1e15), "-1E15");
}

TEST(FloatToText, RandomBitPatternsMatchTheExactOracle) {
  std::mt19937_64 gen(20240524);
  for (int i = 0; i < 20000; ++i) {
    const double x = std::bit_cast<double>(gen());
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::hexfloat << x;
  }
}

TEST(FloatToText, RandomValuesInTheUsualRangeMatchTheExactOracle) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> power(-8, 18);
  for (int i = 0; i < 20000; ++i) {
    const double x = mantissa(gen) * std::pow(10.0, power(gen));
    ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::hexfloat << x;
  }
}

TEST(FloatToText, ExactTiesAtTheSixteenthDigitRoundUp) {
  std::mt19937_64 gen(11);
  // Whole numbers of 16 digits ending in 5 are exact ties below 2^53;
  // 15 digits plus one half are exact ties too.
  std::uniform_int_distribution<uint64_t> sixteen(100000000000000ull, 900719925474098ull);
  std::uniform_int_distribution<uint64_t> fifteen(100000000000000ull, 999999999999999ull);
  for (int i = 0; i < 5000; ++i) {
    const double tie16 = static_cast<double>(sixteen(gen) * 10 + 5);
    const double half = static_cast<double>(fifteen(gen)) + 0.5;
    ASSERT_EQ(Narrow(FloatToText(tie16)), Oracle(tie16)) << std::fixed << tie16;
    ASSERT_EQ(Narrow(FloatToText(half)), Oracle(half)) << std::fixed << half;
    ASSERT_EQ(Narrow(FloatToText(-half)), Oracle(-half)) << std::fixed << half;
  }
  EXPECT_EQ(Narrow(FloatToText(1000000000000005.0)), "1.00000000000001E15");
  EXPECT_EQ(Narrow(FloatToText(1000000000000015.0)), "1.00000000000002E15");
}

TEST(FloatToText, SubnormalsMatchTheExactOracle) {
  // Their shortest round-trip form is shorter than the 15 rounded digits.
  std::mt19937_64 gen(5);
  for (int i = 0; i < 2000; ++i) {
    const double x = std::bit_cast<double>(gen() >> (12 + gen() % 52));
    ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::hexfloat << x;
  }
}

TEST(FloatToText, NeighboursOfNotationBoundaries) {
  for (double b : {1e-5, 1e-4, 1e14, 1e15, 1.0, 1e-300, 1e300}) {
    double x = b;
    for (int i = 0; i < 40; ++i) x = std::nextafter(x, 0.0);
    for (int i = 0; i < 80; ++i, x = std::nextafter(x, INFINITY))
      ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::hexfloat << x;
  }
}

// Coordinates from 1e-8 to 1e15 are rounded in integers; the edges of that
// range and the decimal exponent it derives from the binary one are where it
// could slip.
TEST(FloatToText, NeighboursOfEveryPowerOfTenAndTwoMatchTheExactOracle) {
  std::vector<double> anchors;
  for (int p = -10; p <= 17; ++p) anchors.push_back(std::pow(10.0, p));
  for (int p = -36; p <= 56; ++p) anchors.push_back(std::ldexp(1.0, p));
  for (double b : anchors) {
    double x = b;
    for (int i = 0; i < 3; ++i) x = std::nextafter(x, 0.0);
    for (int i = 0; i < 7; ++i, x = std::nextafter(x, INFINITY)) {
      ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::hexfloat << x;
      ASSERT_EQ(Narrow(FloatToText(-x)), Oracle(-x)) << std::hexfloat << x;
    }
  }
}

TEST(FloatToText, TiesInBinaryFractionsRoundUp) {
  // A whole number of 16 - j digits plus an odd multiple of 2^-j has a 5 as
  // its 16th digit and nothing after it: an exact tie.
  std::mt19937_64 gen(13);
  for (int j = 1; j <= 4; ++j) {
    uint64_t low = 1, high = 10;
    for (int d = 1; d < 16 - j; ++d) low *= 10, high *= 10;
    std::uniform_int_distribution<uint64_t> whole(low, high - 1);
    std::uniform_int_distribution<uint64_t> odd(0, (uint64_t{1} << (j - 1)) - 1);
    for (int i = 0; i < 2000; ++i) {
      const double x =
          static_cast<double>(whole(gen)) + std::ldexp(static_cast<double>(2 * odd(gen) + 1), -j);
      ASSERT_EQ(Narrow(FloatToText(x)), Oracle(x)) << std::fixed << x;
    }
  }
  EXPECT_EQ(Narrow(FloatToText(12345678901234.25)), "12345678901234.3");
  EXPECT_EQ(Narrow(FloatToText(1234567890123.125)), "1234567890123.13");
}

TEST(FloatToText, ReadsBackToTheSameText) {
  std::mt19937_64 gen(3);
  for (int i = 0; i < 5000; ++i) {
    const double x = std::bit_cast<double>(gen());
    if (!std::isfinite(x)) continue;
    const Text text = FloatToText(x);
    ASSERT_EQ(FloatToText(StrToFloatZero(text)), text) << Narrow(text);
  }
}

}  // namespace
}  // namespace k524
