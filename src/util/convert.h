// Conversions between text and numbers in the forms both files use, text
// helpers and a few small system queries. None of them reports an error:
// malformed input yields 0, false or empty text.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace k524 {

bool StrToBoolLoose(const Text& s);
Text BoolToDigit(bool b);
int32_t StrToIntZero(const Text& s);
Text IntToText(int64_t v);
double StrToFloatZero(const Text& s);
Text FloatToText(double x);

int TextLength(const Text& s);
Text CharAt(const Text& s, int pos);
int TextPos(const Text& part, const Text& s);  // -1 when absent
Text TextFrom(const Text& s, int start);
Text TextMid(const Text& s, int start, int count);
Text StripBlanks(const Text& s);
bool IsHalfWidth(char16_t c);
int SurrogateKind(const Text& s);

bool FileExistsSafe(const Text& fn);
bool DeleteFileSafe(const Text& fn);
bool EscapePressed();
int32_t MakeRGBValue(int32_t r, int32_t g, int32_t b);

}  // namespace k524
