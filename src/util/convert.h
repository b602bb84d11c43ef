// Conversions between text and numbers in the forms both files use, text
// helpers and a few small system queries. None of them reports an error:
// malformed input yields 0, false or empty text. Positions and lengths count
// UTF-16 code units and start at 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace k524 {

// True when `s`, upper-cased, is one of T, TR, TRU, TRUE, 1, １, ○, ON, 真, 正.
bool StrToBoolLoose(const Text& s);
// "1" for true, "0" for false.
Text BoolToDigit(bool b);
// Decimal or hexadecimal ($, x, 0x) integer after leading blanks; 0 when it does not match.
int32_t StrToIntZero(const Text& s);
// Decimal digits, "-" first for negatives.
Text IntToText(int64_t v);
// Nearest double of a decimal number text with a full stop; 0 when it does not match or overflows.
double StrToFloatZero(const Text& s);
// The same for ASCII bytes, which read as the same units widened.
double StrToFloatZero(std::string_view s);
// 15 significant digits rounded half up, shortest form, fixed or "E" notation.
Text FloatToText(double x);

// Number of code units.
int TextLength(const Text& s);
// The unit at `pos` as a text; empty outside the text.
Text CharAt(const Text& s, int pos);
// Position of the first `part` in `s`; -1 when absent or `part` is empty.
int TextPos(const Text& part, const Text& s);
// `s` from `start` to its end; empty when `start` is at or beyond the end.
Text TextFrom(const Text& s, int start);
// Up to `count` units from `start`; empty when `start` is at or beyond the end.
Text TextMid(const Text& s, int start, int count);
// `s` without blanks, full-width blanks and units below U+0020.
Text StripBlanks(const Text& s);
// True for U+0020 to U+007E and U+FF61 to U+FF9F.
bool IsHalfWidth(char16_t c);
// 1 when `s` begins with a high surrogate, 2 with a low one, else 0.
int SurrogateKind(const Text& s);

// False for an empty name, else whether the file exists.
bool FileExistsSafe(const Text& fn);
// False for an empty name or a failed deletion, else deletes the file and gives true.
bool DeleteFileSafe(const Text& fn);
// True while the Escape key is held down.
bool EscapePressed();
// r + g * 256 + b * 65536, wrapping like the 32-bit arithmetic it stands for.
int32_t MakeRGBValue(int32_t r, int32_t g, int32_t b);

}  // namespace k524
