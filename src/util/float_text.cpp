// FloatToText: 15 significant digits rounded half up on the exact binary
// value, shortest form, fixed or scientific notation.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "util/convert.h"

namespace k524 {

namespace {

constexpr int kDigits = 15;

// Significant digits and decimal exponent of a positive finite value.
struct Decimal {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

// Parses to_chars' scientific form "d.ddde+XX" (or "de+XX").
Decimal ParseScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p)
    if (*p != '.' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *p;
  std::from_chars(p + 1 + (p[1] == '+'), last, d.exponent);
  return d;
}

// First digits of the exact decimal expansion (a double has at most 767
// significant digits, so this precision is exact).
Decimal ExactDigits(double a) {
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 766);
  return ParseScientific(buf, r.ptr);
}

// Rounds |x| to 15 digits, half up. For a normal double the shortest
// round-trip form is already the answer when it has at most 15 digits: x then
// lies far closer to it than half a unit of the 15th digit. Subnormals carry
// fewer bits, so their shortest form can be far off (5E-324). Otherwise
// 18 correctly rounded digits show which side of the half the tail lies on,
// unless they read exactly ...500; only then is the exact expansion needed.
Decimal RoundTo15(double a) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  Decimal d = ParseScientific(buf, r.ptr);
  if (d.count <= kDigits && a >= std::numeric_limits<double>::min()) return d;
  r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
  d = ParseScientific(buf, r.ptr);
  bool up = std::memcmp(d.digits + kDigits, "500", 3) > 0;
  if (std::memcmp(d.digits + kDigits, "500", 3) == 0) {
    d = ExactDigits(a);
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

}  // namespace

Text FloatToText(double x) {
  if (std::isnan(x)) return u"NAN";
  if (std::isinf(x)) return x < 0 ? u"-INF" : u"INF";
  if (x == 0) return u"0";  // negative zero too
  const Decimal d = RoundTo15(std::fabs(x));
  const int e = d.exponent;
  Text out;
  if (x < 0) out += u'-';
  auto digit = [&](int i) { return static_cast<char16_t>(i < d.count ? d.digits[i] : '0'); };
  if (e >= -4 && e <= 14) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) out += digit(i);
      if (d.count > e + 1) {
        out += u'.';
        for (int i = e + 1; i < d.count; ++i) out += digit(i);
      }
    } else {
      out += u"0.";
      out.append(static_cast<std::size_t>(-e - 1), u'0');
      for (int i = 0; i < d.count; ++i) out += digit(i);
    }
    return out;
  }
  out += digit(0);
  if (d.count > 1) {
    out += u'.';
    for (int i = 1; i < d.count; ++i) out += digit(i);
  }
  out += u'E';
  if (e < 0) out += u'-';
  for (char c : std::to_string(e < 0 ? -e : e)) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace k524
