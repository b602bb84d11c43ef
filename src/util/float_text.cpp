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
void WriteEightDigits(char* out, uint32_t n) {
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

// The 15 digits of q (10^14 <= q < 10^15).
void WriteDigits(char* out, uint64_t q) {
  char sixteen[16];
  WriteEightDigits(sixteen, static_cast<uint32_t>(q / 100000000));
  WriteEightDigits(sixteen + 8, static_cast<uint32_t>(q % 100000000));
  std::memcpy(out, sixteen + 1, kDigits);
}

// The usual coordinates (normal values from about 1e-8 up to 1e15) exactly
// in integers: a = m / 2^s, so a * 10^k = m * 10^k / 2^s; the quotient holds
// the 15 digits and the remainder decides half up. False outside that range.
bool RoundTo15Exact(double a, Decimal& d) {
  const auto bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int s = 1075 - biased;
  // floor(log10(2^e2)) with 2^e2 <= a: the exponent, or one below it.
  int e10 = ((biased - 1023) * 78913) >> 18;
  int k = kDigits - 1 - e10;
  if (k < 0 || k > kMaxScale || s < 1 || s > 127) return false;
  Uint128 p = Uint128{m} * kPow10[static_cast<std::size_t>(k)];
  if ((p >> s) >= kHigh15) {
    ++e10;
    if (--k < 0) return false;
    p = Uint128{m} * kPow10[static_cast<std::size_t>(k)];
  }
  auto q = static_cast<uint64_t>(p >> s);
  const bool up = ((p >> (s - 1)) & 1) != 0;  // the first bit below the quotient: half or more
  if (up && ++q == kHigh15) {
    q = kLow15;
    ++e10;
  }
  WriteDigits(d.digits, q);
  d.count = kDigits;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  d.exponent = e10;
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
  if (RoundTo15Exact(a, d)) return d;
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

// Copies `count` (at most 16) digits from `from` on; a fixed-size copy, which
// the room of the digit array and of the output allows.
char* PutDigits(char* out, const Decimal& d, int from, int count) {
  std::memcpy(out, d.digits + from, 16);
  return out + count;
}

}  // namespace

char* FloatToChars(char* out, double x) {
  if (std::isnan(x)) return Put(out, "NAN");
  if (std::isinf(x)) return Put(out, x < 0 ? "-INF" : "INF");
  if (x == 0) return Put(out, "0");  // negative zero too
  const Decimal d = RoundTo15(std::fabs(x));
  const int e = d.exponent;
  if (x < 0) *out++ = '-';
  if (e >= -4 && e <= 14) {
    if (e < 0) {
      out = Put(out, "0.");
      for (int i = -1; i > e; --i) *out++ = '0';
      return PutDigits(out, d, 0, d.count);
    }
    // Integer part, filled up with zeros when the digits run out.
    const int whole = std::min(d.count, e + 1);
    out = PutDigits(out, d, 0, whole);
    for (int i = whole; i <= e; ++i) *out++ = '0';
    if (d.count > e + 1) {
      *out++ = '.';
      out = PutDigits(out, d, e + 1, d.count - e - 1);
    }
    return out;
  }
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = '.';
    out = PutDigits(out, d, 1, d.count - 1);
  }
  *out++ = 'E';
  if (e < 0) *out++ = '-';
  return std::to_chars(out, out + 8, e < 0 ? -e : e).ptr;
}

Text FloatToText(double x) {
  char buf[kNumberCharsMax];
  char* end = FloatToChars(buf, x);
  return Text(buf, end);
}

}  // namespace k524
