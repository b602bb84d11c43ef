// FloatToText and IntToText written straight into a character buffer, for
// the command lines that carry millions of numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace k524 {

// Room the functions need at `out`: the longest results take 22 characters
// ("-9.99999999999999E-308", "-9223372036854775808"), and digits are copied
// in fixed blocks that may write scratch beyond the end.
inline constexpr std::size_t kNumberCharsMax = 40;

// Write the same characters as FloatToText / IntToText (ASCII only) at
// `out`, which must have kNumberCharsMax chars of room; return the end.
// Characters after the end may have been overwritten.
char* FloatToChars(char* out, double x);
char* IntToChars(char* out, int64_t v);

}  // namespace k524
