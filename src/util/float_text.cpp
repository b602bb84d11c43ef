// FloatToText: 15 significant digits rounded half up on the exact binary
// value, shortest form, fixed or scientific notation.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "util/convert.h"
#include "util/number_chars.h"

namespace k524 {

namespace {

constexpr int kDigits = 15;

// Significant digits and decimal exponent of a positive finite value.
struct Decimal {
  char digits[40];  // 17 significant at most, the rest room for fixed-size copies
  int count = 0;
  int exponent = 0;
};

// Parses to_chars' scientific form "d.ddde+XX" (or "de+XX"); keeps the
// first sizeof digits digits.
Decimal ParseScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p)
    if (*p != '.' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *p;
  if (p == last) return d;
  const bool negative = p[1] == '-';
  int e = 0;
  for (p += 2; p < last; ++p) e = e * 10 + (*p - '0');
  d.exponent = negative ? -e : e;
  return d;
}

// First digits of the exact decimal expansion (a double has at most 767
// significant digits, so this precision is exact).
Decimal ExactDigits(double a) {
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 766);
  return ParseScientific(buf, r.ptr);
}

// Whether the exact value of `a` lies at or above the midpoint after the
// 15th digit: 18 correctly rounded digits tell, unless they read exactly
// ...500; only then is the exact expansion needed.
bool RoundsUpSlowly(double a, Decimal& d) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
  d = ParseScientific(buf, r.ptr);
  const int tail = std::memcmp(d.digits + kDigits, "500", 3);
  if (tail != 0) return tail > 0;
  d = ExactDigits(a);
  return d.digits[kDigits] >= '5';
}

__extension__ typedef unsigned __int128 Uint128;

// 10^k for k = 0..22; 10^22 times a 53-bit mantissa still fits in 128 bits.
constexpr int kMaxScale = 22;
constexpr std::array<Uint128, kMaxScale + 1> kPow10 = [] {
  std::array<Uint128, kMaxScale + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();
constexpr uint64_t kLow15 = 100000000000000;    // 10^14
constexpr uint64_t kHigh15 = 1000000000000000;  // 10^15

// Eight decimal digits of n < 10^8, two at a time: n / 10^6 as a fixed-point
// number with 48 fraction bits (rounded up, so each step's error stays below
// the gap to the next digit), then the fraction times 100 for each next pair.
[[gnu::always_inline]] inline void WriteEightDigits(char* out, uint32_t n) {
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819"
      "2021222324252627282930313233343536373839"
      "4041424344454647484950515253545556575859"
      "6061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  constexpr uint64_t kFraction = (uint64_t{1} << 48) - 1;
  uint64_t t = uint64_t{n} * 281474977;  // ceil(2^48 / 10^6)
  auto pair = [&](int i) {
    std::memcpy(out + i, kPairs + 2 * (t >> 48), 2);
    t = (t & kFraction) * 100;
  };
  pair(0), pair(2), pair(4), pair(6);
}

// The 15 digits of q (10^14 <= q < 10^15) at out[1..15]; out[0] gets a '0'.
void WriteDigits(char* out, uint64_t q) {
  WriteEightDigits(out, static_cast<uint32_t>(q / 100000000));
  WriteEightDigits(out + 8, static_cast<uint32_t>(q % 100000000));
}

// The usual coordinates (normal values from about 1e-8 up to 1e15) exactly
// in integers: a = m / 2^s, so a * 10^k = m * 10^k / 2^s; the quotient holds
// the 15 digits and the remainder decides half up. Writes the digits at
// out[1..15] and gives the decimal exponent; false outside that range.
bool RoundTo15Exact(double a, char* out, int& exponent) {
  const auto bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int s = 1075 - biased;
  // floor(log10(2^e2)) with 2^e2 <= a: the exponent, or one below it.
  int e10 = ((biased - 1023) * 78913) >> 18;
  const int k = kDigits - 1 - e10;
  if (k < 0 || k > kMaxScale || s < 1 || s > 127) return false;
  const Uint128 p = Uint128{m} * kPow10[static_cast<std::size_t>(k)];
  const Uint128 whole = p >> s;
  uint64_t q = 0;
  bool up = false;
  if (whole >= kHigh15) {
    // Sixteen digits: the exponent is one higher. What lies below the 16th
    // digit is less than one unit of it, so the 16th digit alone decides.
    if (k == 0) return false;
    const auto q16 = static_cast<uint64_t>(whole);
    q = q16 / 10;
    up = q16 % 10 >= 5;
    ++e10;
  } else {
    q = static_cast<uint64_t>(whole);
    up = ((p >> (s - 1)) & 1) != 0;  // the first bit below the quotient: half or more
  }
  if (up && ++q == kHigh15) {
    q = kLow15;
    ++e10;
  }
  WriteDigits(out, q);
  exponent = e10;
  return true;
}

// Rounds |x| to 15 digits, half up. Outside the integer range the shortest
// round-trip form S decides: with at most 15 digits it is the answer (x lies
// far closer to it than half a unit of the 15th digit). With more, no
// decimal of 16 digits lies between x and S other than S itself (it would
// round-trip too and be shorter or closer), so S and x round alike unless S
// is such a midpoint, ending in a 16th digit 5. Only then, and for
// subnormals whose shortest form carries few digits (5E-324), is the slow
// path taken.
Decimal RoundTo15(double a) {
  Decimal d;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  d = ParseScientific(buf, r.ptr);
  bool up = false;
  if (a < std::numeric_limits<double>::min()) {
    up = RoundsUpSlowly(a, d);
  } else if (d.count <= kDigits) {
    return d;
  } else if (d.count == kDigits + 1 && d.digits[kDigits] == '5') {
    up = RoundsUpSlowly(a, d);
  } else {
    up = d.digits[kDigits] >= '5';
  }
  d.count = kDigits;
  if (up) {
    int i = kDigits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {  // 999...9 carried into a new leading digit
      d.digits[0] = '1';
      ++d.exponent;
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

char* Put(char* out, const char* s) {
  const std::size_t n = std::strlen(s);
  std::memcpy(out, s, n);
  return out + n;
}

// Drops the zeros before `end` down to `keep` at the least.
char* TrimZeros(char* keep, char* end) {
  while (end - keep >= 8 && std::memcmp(end - 8, "00000000", 8) == 0) end -= 8;
  while (end > keep && end[-1] == '0') --end;
  return end;
}

// Writes the 15 digits (trailing zeros dropped) with decimal exponent e in
// fixed or scientific notation. Digits and text are moved in fixed blocks of
// 16, which the room of `digits` and of the output allows.
char* Format(char* out, const char* digits, int e) {
  if (e >= 0 && e <= 14) {
    std::memcpy(out, digits, 16);
    if (e == kDigits - 1) return out + kDigits;
    out[e + 1] = '.';  // the integer part keeps its zeros, the fraction loses them
    std::memcpy(out + e + 2, digits + e + 1, 16);
    char* end = TrimZeros(out + e + 2, out + kDigits + 1);
    return end == out + e + 2 ? end - 1 : end;
  }
  if (e < 0 && e >= -4) {
    std::memcpy(out, "0.000", 5);
    char* first = out + 1 - e;  // after "0." and the zeros |x| < 1 needs
    std::memcpy(first, digits, 16);
    return TrimZeros(first, first + kDigits);
  }
  out[0] = digits[0];
  out[1] = '.';
  std::memcpy(out + 2, digits + 1, 16);
  char* end = TrimZeros(out + 2, out + kDigits + 1);
  if (end == out + 2) end = out + 1;
  *end++ = 'E';
  if (e < 0) *end++ = '-';
  return std::to_chars(end, end + 8, e < 0 ? -e : e).ptr;
}

}  // namespace

char* FloatToChars(char* out, double x) {
  if (std::isnan(x)) return Put(out, "NAN");
  if (std::isinf(x)) return Put(out, x < 0 ? "-INF" : "INF");
  if (x == 0) return Put(out, "0");  // negative zero too
  if (x < 0) *out++ = '-';
  const double a = std::fabs(x);
  // Whole numbers below 10^15 (radii, angles, flatness 1 in most drawings)
  // are their own 15 digits: written as the integer they are. (Below 10^15
  // the integer part converts exactly, so it equals a only for a whole a.)
  if (a < 1e15) {
    const auto whole = static_cast<uint64_t>(a);
    if (static_cast<double>(whole) == a) return std::to_chars(out, out + 16, whole).ptr;
  }
  char buf[48];  // the 15 digits at buf[1..15]; the rest is room for the block moves
  int e = 0;
  if (!RoundTo15Exact(a, buf, e)) {
    const Decimal d = RoundTo15(a);
    std::memcpy(buf + 1, d.digits, kDigits);
    std::memset(buf + 1 + d.count, '0', static_cast<std::size_t>(kDigits - d.count));
    e = d.exponent;
  }
  return Format(out, buf + 1, e);
}

Text FloatToText(double x) {
  char buf[kNumberCharsMax];
  char* end = FloatToChars(buf, x);
  return Text(buf, end);
}

}  // namespace k524
