// Numbers typed into the dialogs: full-width digits, sign and decimal point
// (typed with the input method on) become half-width, and the blanks around
// the number go, before the text is read; the checks say whether a text
// really is a number of the kind a field needs.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace k524 {

// Full-width digits, "＋", "－" (and the minus sign U+2212) and "．" turned
// into their half-width forms; other characters are kept.
Text HalfWidthNumberChars(const Text& s);

// HalfWidthNumberChars, then half-width and full-width blanks and control
// characters removed from both ends.
Text NumberInputText(const Text& s);

// A finite decimal number as the settings file reads it; "12,5", "1e400"
// and "abc" are not.
bool IsFiniteNumberText(const Text& s);

// A whole number that fits a 32-bit integer as the settings file reads it.
bool IsIntegerText(const Text& s);

// The interval field's text: one finite number, or several separated by
// blanks (half- or full-width), one interval per copy. Several must all be
// non-zero and of one sign. On success `steps` holds the numbers in order.
bool ReadIntervalSteps(const Text& s, std::vector<double>& steps);
// The numbers as the interval field and the settings file show them,
// separated by one blank.
Text IntervalStepsText(const std::vector<double>& steps);

// The number fields of the settings dialog, and the value lists behind them.
enum class DialogField { Interval, Width, Count };

// True when `number` (already through NumberInputText) is a value the field
// takes: any finite number or a list of steps (ReadIntervalSteps) for the interval, -1 to
// kMaxLineWidth for the width, 0 or more for the count.
bool FieldAccepts(DialogField field, const Text& number);

}  // namespace k524
