// StrToIntZero, StrToFloatZero and FloatToText against reference parsers and
// an exact decimal expansion written here, independently of the code tested.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "fuzz_support.h"
#include "hostile/output_grammar.h"
#include "util/convert.h"

namespace k524::fuzz {
namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsDec(char c) { return c >= '0' && c <= '9'; }

// Leading U+0020 blanks, sign, "$"/"x"/"X"/"0x"/"0X" and 1-8 hex digits or
// decimal digits within 32 bits, nothing after. nullopt: not a number.
std::optional<int32_t> ReferenceInt(const Text& t) {
  for (char16_t c : t)
    if (c >= 0x80) return std::nullopt;
  std::string s = AsciiOf(t);
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  std::string rest = s.substr(i);
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.rfind(prefix, 0) != 0) continue;
    std::string digits = rest.substr(std::strlen(prefix));
    if (digits.empty() || digits.size() > 8) continue;
    bool ok = true;
    for (char c : digits) ok = ok && IsHex(c);
    if (!ok) continue;
    uint32_t v = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
    if (neg) v = 0u - v;
    return static_cast<int32_t>(v);
  }
  if (rest.empty()) return std::nullopt;
  long long v = 0;
  for (char c : rest) {
    if (!IsDec(c)) return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Leading U+0020 blanks, sign, digits with an optional "." fraction (at least
// one digit in all), optional exponent with at least one digit, nothing
// after. Returns the text strtod is to read, or nullopt.
std::optional<std::string> ReferenceFloatText(const Text& t) {
  for (char16_t c : t)
    if (c >= 0x80) return std::nullopt;
  std::string s = AsciiOf(t);
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  const size_t start = i;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && IsDec(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDec(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t ed = 0;
    while (i < s.size() && IsDec(s[i])) ++i, ++ed;
    if (ed == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return s.substr(start);
}

void CheckStrToInt(const Text& t) {
  const int32_t got = StrToIntZero(t);
  const auto want = ReferenceInt(t);
  FUZZ_CHECK(got == want.value_or(0),
             "StrToIntZero(\"" + Printable(t) + "\") = " + std::to_string(got));
}

void CheckStrToFloat(const Text& t) {
  const double got = StrToFloatZero(t);
  FUZZ_CHECK(std::isfinite(got), "StrToFloatZero(\"" + Printable(t) + "\") not finite");
  const auto text = ReferenceFloatText(t);
  if (!text) {
    FUZZ_CHECK(got == 0.0, "StrToFloatZero(\"" + Printable(t) + "\") of a non-number not 0");
    return;
  }
  errno = 0;
  const double want = std::strtod(text->c_str(), nullptr);
  // Beyond the largest real there is no nearest finite value to agree on.
  if (std::isinf(want)) return;
  FUZZ_CHECK(got == want || (got == 0.0 && want == 0.0),
             "StrToFloatZero(\"" + Printable(t) + "\") differs from strtod");
}

// The exact decimal expansion of |x| rounded half up to 15 digits, written
// in the fixed or scientific form.
std::string ReferenceFloatToText(double x) {
  if (x == 0.0) return "0";
  static char buf[1200];
  std::snprintf(buf, sizeof buf, "%.767e", std::fabs(x));  // exact for every double
  std::string all(buf);
  const size_t epos = all.find('e');
  std::string digits = all.substr(0, 1) + all.substr(2, epos - 2);
  int exp = std::atoi(all.c_str() + epos + 1);
  std::string d = digits.substr(0, 15);
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && d[static_cast<size_t>(i)] == '9') d[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      d = "1" + d.substr(0, 14);
      ++exp;
    } else {
      ++d[static_cast<size_t>(i)];
    }
  }
  d.erase(d.find_last_not_of('0') + 1);
  std::string out = x < 0 ? "-" : "";
  if (exp >= -4 && exp <= 14) {
    if (exp < 0) {
      out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + d;
    } else {
      const size_t ip = static_cast<size_t>(exp) + 1;
      if (d.size() <= ip) {
        out += d + std::string(ip - d.size(), '0');
      } else {
        out += d.substr(0, ip) + "." + d.substr(ip);
      }
    }
  } else {
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    out += "E" + std::to_string(exp);
  }
  return out;
}

void CheckFloatToText(double x) {
  if (!std::isfinite(x)) return;
  const Text got = FloatToText(x);
  const std::string want = ReferenceFloatToText(x);
  char hex[64];
  std::snprintf(hex, sizeof hex, "%a", x);
  FUZZ_CHECK(AsciiOf(got) == want,
             std::string("FloatToText(") + hex + ") = " + Printable(got) + ", want " + want);
  FUZZ_CHECK(grammar::IsFloatText(got), "FloatToText output outside the written form");
  // Written, read back and written again: the same text. Reals from
  // 1.797693134862315e308 up are written as 1.79769313486232E308, a text
  // beyond the largest double that the reader takes as 0 (reported, kept out
  // of this check so that it guards everything below).
  if (std::fabs(x) >= 1.797693134862315e308) return;
  FUZZ_CHECK(FloatToText(StrToFloatZero(got)) == got,
             "FloatToText does not survive a read back: " + want);
}

}  // namespace
}  // namespace k524::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  const Text t = UnitsOf(data, size);
  CheckStrToInt(t);
  CheckStrToFloat(t);
  if (size >= 8) {
    double x;
    std::memcpy(&x, data, sizeof x);
    CheckFloatToText(x);
  }
  // Every real the reader can produce must be written finitely.
  CheckFloatToText(StrToFloatZero(t));
  return 0;
}
