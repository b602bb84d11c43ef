// Text to number and back (except FloatToText), text helpers and the small
// system queries. Malformed input gives 0, false or empty text.
#include "util/convert.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/number_chars.h"

namespace k524 {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Index after the leading U+0020 blanks and an optional sign.
std::size_t SkipBlanksAndSign(const Text& s, bool& negative) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  return i;
}

// Upper-casing as the user's locale does it for the letters that matter
// here: ASCII and full-width Latin. No other letter upper-cases into one of
// the accepted words.
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= u'\uFF41' && c <= u'\uFF5A') return static_cast<char16_t>(c - 0x20);
  return c;
}

}  // namespace

bool StrToBoolLoose(const Text& s) {
  static const Text kTrue[] = {u"T",  u"TR",     u"TRU", u"TRUE", u"1",
                               u"１", u"\u25CB", u"ON",  u"真",   u"正"};
  Text upper = s;
  for (char16_t& c : upper) c = UpperUnit(c);
  for (const Text& word : kTrue)
    if (upper == word) return true;
  return false;
}

Text BoolToDigit(bool b) { return b ? u"1" : u"0"; }

// Hexadecimal texts of eight digits above 7FFFFFFF read as the 32-bit two's
// complement ($FFFFFFFF is -1), as the host's own reader does; the sign then
// negates that value modulo 2^32.
int32_t StrToIntZero(const Text& s) {
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(s, negative);
  std::size_t prefix = 0;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    prefix = 1;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    prefix = 2;
  }
  if (prefix > 0) {
    i += prefix;
    const std::size_t digits = s.size() - i;
    if (digits == 0 || digits > 8) return 0;
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
      const int h = HexValue(s[i]);
      if (h < 0) return 0;
      v = (v << 4) | static_cast<uint32_t>(h);
    }
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
  }
  if (i == s.size()) return 0;
  int64_t v = 0;
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return 0;
    v = v * 10 + (s[i] - u'0');
    if (v > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

char* IntToChars(char* out, int64_t v) { return std::to_chars(out, out + kNumberCharsMax, v).ptr; }

Text IntToText(int64_t v) {
  char buf[kNumberCharsMax];
  char* end = IntToChars(buf, v);
  return Text(buf, end);
}

namespace {

// The grammar is checked here; from_chars then gives the nearest double of
// the digits. "5." reads as 5 like ".5" as 0.5; the digits before and after
// the full stop must not both be missing. A value too large for a double
// reads as 0, since an infinity would poison every later computation.
// `Unit` is char16_t for domain text and char for the reader's ASCII lines.
// Powers of ten a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

template <class Unit>
double FloatFromUnits(std::basic_string_view<Unit> s) {
  auto digit = [](Unit c) { return c >= Unit('0') && c <= Unit('9'); };
  std::size_t i = 0;
  while (i < s.size() && s[i] == Unit(' ')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == Unit('+') || s[i] == Unit('-'))) negative = s[i++] == Unit('-');
  const std::size_t start = i;
  // The digits as one integer while it stays exact, and the power of ten it is scaled by.
  uint64_t mantissa = 0;
  bool exact = true;
  auto take = [&](Unit c) {
    if (mantissa >= kExactMantissa / 10) {
      exact = false;
    } else {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - Unit('0'));
    }
  };
  int power = 0;
  std::size_t mantissaDigits = 0;
  for (; i < s.size() && digit(s[i]); ++i, ++mantissaDigits) take(s[i]);
  if (i < s.size() && s[i] == Unit('.')) {
    for (++i; i < s.size() && digit(s[i]); ++i, ++mantissaDigits, --power) take(s[i]);
  }
  if (mantissaDigits == 0) return 0.0;
  if (i < s.size() && (s[i] == Unit('e') || s[i] == Unit('E'))) {
    ++i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == Unit('+') || s[i] == Unit('-')))
      negativeExponent = s[i++] == Unit('-');
    const std::size_t expStart = i;
    int exponent = 0;
    for (; i < s.size() && digit(s[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + static_cast<int>(s[i] - Unit('0'));
    }
    if (i == expStart) return 0.0;
    power += negativeExponent ? -exponent : exponent;
  }
  if (i != s.size()) return 0.0;
  // Both operands exact: one correctly rounded operation gives the nearest
  // double, as from_chars does.
  if (exact && power >= -22 && power <= 22) {
    const double m = static_cast<double>(mantissa);
    const double v = power < 0 ? m / kExactPow10[-power] : m * kExactPow10[power];
    return negative ? -v : v;
  }
  const std::size_t len = s.size() - start;
  const char* first = nullptr;
  // The grammar above admits only ASCII: UTF-16 is narrowed on the stack when short.
  char shortBuf[64];
  std::string longBuf;
  if constexpr (std::is_same_v<Unit, char>) {
    first = s.data() + start;
  } else {
    char* to = shortBuf;
    if (len > sizeof shortBuf) {
      longBuf.resize(len);
      to = longBuf.data();
    }
    for (std::size_t k = 0; k < len; ++k) to[k] = static_cast<char>(s[start + k]);
    first = to;
  }
  double v = 0.0;
  const auto r = std::from_chars(first, first + len, v);
  if (r.ec != std::errc() || r.ptr != first + len || !std::isfinite(v)) return 0.0;
  return negative ? -v : v;
}

}  // namespace

double StrToFloatZero(const Text& s) { return FloatFromUnits(std::u16string_view(s)); }

double StrToFloatZero(std::string_view s) { return FloatFromUnits(s); }

int TextLength(const Text& s) { return static_cast<int>(s.size()); }

Text CharAt(const Text& s, int pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return Text();
  return Text(1, s[static_cast<std::size_t>(pos)]);
}

// An empty part is never found.
int TextPos(const Text& part, const Text& s) {
  if (part.empty()) return -1;
  const std::size_t p = s.find(part);
  return p == Text::npos ? -1 : static_cast<int>(p);
}

Text TextFrom(const Text& s, int start) { return TextMid(s, start, TextLength(s)); }

Text TextMid(const Text& s, int start, int count) {
  if (start < 0) start = 0;
  if (count <= 0 || static_cast<std::size_t>(start) >= s.size()) return Text();
  return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

Text StripBlanks(const Text& s) {
  Text out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (c != u' ' && c != u'\u3000' && c >= 0x20) out += c;
  return out;
}

bool IsHalfWidth(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

int SurrogateKind(const Text& s) {
  if (s.empty()) return 0;
  if (s[0] >= 0xD800 && s[0] <= 0xDBFF) return 1;
  if (s[0] >= 0xDC00 && s[0] <= 0xDFFF) return 2;
  return 0;
}

bool FileExistsSafe(const Text& fn) { return !fn.empty() && platform::FileExists(fn); }

bool DeleteFileSafe(const Text& fn) { return !fn.empty() && platform::RemoveFile(fn); }

bool EscapePressed() { return platform::EscapeKeyHeld(); }

// Unsigned arithmetic: out-of-range components wrap instead of overflowing.
int32_t MakeRGBValue(int32_t r, int32_t g, int32_t b) {
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}

}  // namespace k524
