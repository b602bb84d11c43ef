// Typed numbers: full-width forms folded to half-width, blanks trimmed, and
// the checks that keep the dialog from turning a bad text into 0.
#include "ui/number_input.h"

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

bool IsBlank(char16_t c) { return c <= u' ' || c == u'\u3000' || c == u'\u007F'; }

// The text of a number whose every digit is 0, with blanks, sign, point and
// exponent allowed where the readers allow them: the one case in which the
// readers' answer 0 is the number itself and not a refusal.
bool AllDigitsZero(const Text& s, bool allowFraction) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'0') {
      ++digits;
    } else if (c == u'.' && allowFraction && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (!allowFraction || (s[i] != u'e' && s[i] != u'E')) return false;
  ++i;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  const std::size_t expStart = i;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
  return i > expStart && i == s.size();
}

}  // namespace

Text HalfWidthNumberChars(const Text& s) {
  Text out = s;
  for (char16_t& c : out) {
    if (c >= u'０' && c <= u'９') {
      c = static_cast<char16_t>(u'0' + (c - u'０'));
    } else if (c == u'＋') {
      c = u'+';
    } else if (c == u'－' || c == u'\u2212') {
      c = u'-';
    } else if (c == u'．') {
      c = u'.';
    }
  }
  return out;
}

Text NumberInputText(const Text& s) {
  const Text half = HalfWidthNumberChars(s);
  std::size_t first = 0, last = half.size();
  while (first < last && IsBlank(half[first])) ++first;
  while (last > first && IsBlank(half[last - 1])) --last;
  return half.substr(first, last - first);
}

bool IsFiniteNumberText(const Text& s) {
  // The reader gives 0 for anything it refuses, an overflow or an underflow
  // included; only a text of zeros may honestly read as 0.
  return StrToFloatZero(s) != 0.0 || AllDigitsZero(s, true);
}

bool IsIntegerText(const Text& s) { return StrToIntZero(s) != 0 || AllDigitsZero(s, false); }

bool ReadIntervalSteps(const Text& s, std::vector<double>& steps) {
  steps.clear();
  const Text half = HalfWidthNumberChars(s);
  std::size_t i = 0;
  while (i < half.size()) {
    while (i < half.size() && IsBlank(half[i])) ++i;
    std::size_t end = i;
    while (end < half.size() && !IsBlank(half[end])) ++end;
    if (end == i) break;
    const Text part = half.substr(i, end - i);
    if (!IsFiniteNumberText(part)) return false;
    steps.push_back(StrToFloatZero(part));
    i = end;
  }
  if (steps.empty()) return false;
  if (steps.size() == 1) return true;
  // Copies on top of each other, or turning back across the chain, are
  // not what a list of steps is for.
  const bool positive = steps[0] > 0.0;
  for (const double v : steps) {
    if (v == 0.0 || (v > 0.0) != positive) return false;
  }
  return true;
}

Text IntervalStepsText(const std::vector<double>& steps) {
  Text out;
  for (const double v : steps) {
    if (!out.empty()) out += u' ';
    out += FloatToText(v);
  }
  return out;
}

bool FieldAccepts(DialogField field, const Text& number) {
  switch (field) {
    case DialogField::Interval: {
      std::vector<double> steps;
      return ReadIntervalSteps(number, steps);
    }
    case DialogField::Width: {
      const int32_t w = StrToIntZero(number);
      return IsIntegerText(number) && w >= -1 && w <= kMaxLineWidth;
    }
    case DialogField::Count:
      return IsIntegerText(number) && StrToIntZero(number) >= 0;
  }
  return false;
}

}  // namespace k524
