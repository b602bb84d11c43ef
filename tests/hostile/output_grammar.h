// What a processing run may write into JWC_TEMP.TXT, line by line: the keys
// and field counts of the figure and attribute commands, numbers in the exact
// written form (finite, 15 significant digits at most). Shared by the hostile
// end-to-end tests and the whole-run fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace k524::grammar {

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An integer as IntToText writes it: "0" or an optional "-" and digits
// without a leading zero.
inline bool IsIntText(std::u16string_view s) {
  if (!s.empty() && s[0] == u'-') s.remove_prefix(1);
  if (s.empty() || s.size() > 10) return false;
  for (char16_t c : s)
    if (!IsDigit(c)) return false;
  return s.size() == 1 || s[0] != u'0';
}

inline long long IntValue(std::u16string_view s) {
  bool neg = !s.empty() && s[0] == u'-';
  if (neg) s.remove_prefix(1);
  long long v = 0;
  for (char16_t c : s) v = v * 10 + (c - u'0');
  return neg ? -v : v;
}

// A real as FloatToText writes it: shortest form of at most 15 significant
// digits; fixed notation exactly for 1e-4 <= |x| < 1e15, otherwise d.dddE±e.
// Never "inf", "nan", "-0" or trailing zeros.
inline bool IsFloatText(std::u16string_view s) {
  if (s == u"0") return true;
  if (!s.empty() && s[0] == u'-') s.remove_prefix(1);
  if (s.empty()) return false;
  const size_t e = s.find(u'E');
  std::u16string_view mant = s.substr(0, e);
  const size_t dot = mant.find(u'.');
  std::u16string_view ip = mant.substr(0, dot);
  std::u16string_view fp = dot == std::u16string_view::npos ? u"" : mant.substr(dot + 1);
  if (ip.empty()) return false;
  for (char16_t c : ip)
    if (!IsDigit(c)) return false;
  for (char16_t c : fp)
    if (!IsDigit(c)) return false;
  if (dot != std::u16string_view::npos && (fp.empty() || fp.back() == u'0')) return false;
  if (e != std::u16string_view::npos) {
    // Scientific: one non-zero digit before the point, exponent outside -4..14.
    if (ip.size() != 1 || ip[0] == u'0' || 1 + fp.size() > 15) return false;
    std::u16string_view ex = s.substr(e + 1);
    if (!ex.empty() && ex[0] == u'-') ex.remove_prefix(1);
    if (ex.empty() || ex.size() > 3 || ex[0] == u'0') return false;
    for (char16_t c : ex)
      if (!IsDigit(c)) return false;
    long long exp = IntValue(s.substr(e + 1));
    return (exp < -4 || exp > 14) && exp >= -324 && exp <= 308;
  }
  // Fixed notation.
  if (ip.size() > 1 && ip[0] == u'0') return false;
  if (ip == u"0") {
    if (fp.empty()) return false;  // a bare zero is only "0", handled above
    size_t zeros = fp.find_first_not_of(u'0');
    if (zeros > 3) return false;  // below 1e-4 is scientific
    return fp.size() - zeros <= 15;
  }
  if (ip.size() > 15) return false;  // 1e15 and above is scientific
  size_t digits = ip.size() + fp.size();
  if (fp.empty()) {
    // Trailing zeros of a whole number are not significant.
    digits = ip.find_last_not_of(u'0') + 1;
  }
  return digits <= 15;
}

inline std::vector<std::u16string_view> SplitBlanks(std::u16string_view line) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  while (true) {
    size_t b = line.find(u' ', start);
    out.push_back(line.substr(start, b - start));
    if (b == std::u16string_view::npos) break;
    start = b + 1;
  }
  return out;
}

inline bool AllFloats(const std::vector<std::u16string_view>& f, size_t from) {
  for (size_t i = from; i < f.size(); ++i)
    if (!IsFloatText(f[i])) return false;
  return true;
}

inline bool IsHexDigitUpper(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F'); }

// Empty when `line` is one a processing run writes; else why not. `first`:
// the line is the first of the output ("bz" may stand only there).
inline std::string CheckRunLine(std::u16string_view line, bool first) {
  if (line == u"bz") return first ? "" : "\"bz\" not first";
  if (line.size() == 3 && (line.starts_with(u"lg") || line.starts_with(u"ly")))
    return IsHexDigitUpper(line[2]) ? "" : "layer digit not 0-F";
  if (line.starts_with(u"lc") || line.starts_with(u"lt"))
    return IsIntText(line.substr(2)) ? "" : "colour or line type not an integer";
  if (line.starts_with(u"lw")) {
    std::u16string_view w = line.substr(2);
    if (!IsIntText(w)) return "width not an integer";
    long long v = IntValue(w);
    return v >= 0 && v <= 30000 ? "" : "width outside 0-30000";
  }
  const auto f = SplitBlanks(line);
  if (f[0] == u"ci") {
    if (f.size() != 4 && f.size() != 8) return "\"ci\" without 3 or 7 numbers";
    return AllFloats(f, 1) ? "" : "\"ci\" field not a number in written form";
  }
  if (f.size() == 4) return AllFloats(f, 0) ? "" : "line field not a number in written form";
  return "unknown line";
}

// Empty when every line is one a processing run writes.
inline std::string CheckRunLines(const std::vector<std::u16string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string why = CheckRunLine(lines[i], i == 0);
    if (!why.empty()) return "line " + std::to_string(i + 1) + ": " + why;
  }
  return "";
}

// Splits a written exchange file (ASCII content, every line ended by CR LF,
// optional UTF-8 mark) into lines; `why` says what is malformed.
inline std::vector<std::u16string> SplitWrittenFile(std::string_view bytes, std::string& why) {
  std::vector<std::u16string> lines;
  why.clear();
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.empty()) {
    why = "empty file";
    return lines;
  }
  std::u16string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
        why = "lone CR";
        return lines;
      }
      lines.push_back(cur);
      cur.clear();
      ++i;
    } else if (c == '\n') {
      why = "lone LF";
      return lines;
    } else if (c < 0x20 || c > 0x7E) {
      why = "byte outside printable ASCII";
      return lines;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) why = "last line without CR LF";
  return lines;
}

// Empty when `bytes` is a whole file a processing run may leave: "hq" alone,
// or well-formed command lines.
inline std::string CheckWrittenFile(std::string_view bytes) {
  std::string why;
  auto lines = SplitWrittenFile(bytes, why);
  if (!why.empty()) return why;
  if (lines.size() == 1 && lines[0] == u"hq") return "";
  return CheckRunLines(lines);
}

}  // namespace k524::grammar
