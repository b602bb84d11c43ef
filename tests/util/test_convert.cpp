// Number grammars, text helpers and the small system queries.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "support/test_support.h"
#include "util/convert.h"

namespace k524 {
namespace {

// Narrow keeps only the low byte of each unit. It is used only to label failure messages.
std::string Narrow(const Text& t) { return std::string(t.begin(), t.end()); }

// The whole text must match: optional U+0020 blanks, one sign, then decimal digits, or hex after
// $, x or 0x. Anything else gives 0, as do decimals outside int32. Eight hex digits wrap as two's
// complement, so $FFFFFFFF is -1 and -$FFFFFFFF is 1, while a ninth digit is refused even as a
// leading zero.
TEST(StrToIntZero, Grammar) {
  struct Case {
    Text s;
    int32_t v;
  } cases[] = {
      {u"12", 12},
      {u" 7", 7},
      {u"   -7", -7},
      {u"+7", 7},
      {u"007", 7},
      {u"$A", 10},
      {u"$a", 10},
      {u"$F", 15},
      {u"-$10", -16},
      {u"x1f", 31},
      {u"X1F", 31},
      {u"0x10", 16},
      {u"0X10", 16},
      {u"+$7FFFFFFF", 2147483647},
      {u"$FFFFFFFF", -1},         // eight hex digits: 32-bit two's complement
      {u"$80000000", INT32_MIN},  //
      {u"-$FFFFFFFF", 1},
      {u"$00000001", 1},
      {u"2147483647", 2147483647},
      {u"-2147483648", INT32_MIN},
      {u"000000000002147483647", 2147483647},
      // not matching the grammar
      {u"2147483648", 0},
      {u"-2147483649", 0},
      {u"99999999999999999999999", 0},
      {u"$100000000", 0},  // nine hex digits
      {u"$000000001", 0},
      {u"$", 0},
      {u"0x", 0},
      {u"x", 0},
      {u"$G", 0},
      {u"12 ", 0},
      {u"1.5", 0},
      {u"1e3", 0},
      {u"", 0},
      {u" ", 0},
      {u"-", 0},
      {u"- 5", 0},
      {u"+-5", 0},
      {u"\t5", 0},
      {u"\u30005", 0},  // only U+0020 counts as a leading blank
      {u"１２", 0},     // full-width digits are not digits
      {u"0x-1", 0},
      {u"$+1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntZero(c.s), c.v) << "\"" << Narrow(c.s) << "\"";
}

// The whole text must match: at least one digit around an optional point, and an exponent needs
// digits. The result is the nearest double, with the smallest subnormal and the largest finite
// value reached. Overflow gives 0, and so does an underflow such as 1e-99999.
TEST(StrToFloatZero, Grammar) {
  struct Case {
    Text s;
    double v;
  } cases[] = {
      {u"12.5", 12.5},
      {u"-3", -3.0},
      {u"1e-3", 0.001},
      {u".5", 0.5},
      {u"5.", 5.0},
      {u"-.5", -0.5},
      {u"  +2.25E+2", 225.0},
      {u"0.1", 0.1},
      {u"7306.10278372591", 7306.10278372591},
      {u"-2989.07922912206", -2989.07922912206},
      {u"1E15", 1e15},
      {u"9.99999999999999E-5", 9.99999999999999e-5},
      {u"00012", 12.0},
      {u"4.9406564584124654e-324", 4.9406564584124654e-324},
      {u"1.7976931348623157e308", 1.7976931348623157e308},
      // the nearest double of a long text, not a digit-by-digit sum
      {u"0.30000000000000001665334536937734810635447502136230468749", 0.3},
      // not matching the grammar
      {u"1,5", 0.0},
      {u"12.5mm", 0.0},
      {u"1e", 0.0},
      {u"1e+", 0.0},
      {u"NaN", 0.0},
      {u"inf", 0.0},
      {u"", 0.0},
      {u".", 0.0},
      {u"-.", 0.0},
      {u".e1", 0.0},
      {u"e5", 0.0},
      {u"1.2.3", 0.0},
      {u"12 ", 0.0},
      {u"0x10", 0.0},
      {u"$10", 0.0},
      {u"1 e5", 0.0},
      {u"\t1", 0.0},
      {u"１", 0.0},
      // overflow reads as 0, never as an infinity
      {u"1e309", 0.0},
      {u"-1e99999", 0.0},
      {u"1e-99999", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToFloatZero(c.s), c.v) << "\"" << Narrow(c.s) << "\"";
}

// Random number texts of every length, with and without a fraction, an
// exponent and leading zeros: the nearest double, bit for bit as strtod
// gives it, from the text and from its ASCII bytes alike.
TEST(StrToFloatZero, RandomTextsGiveTheNearestDouble) {
  // The fixed seed gives the same 300000 texts on every run. upTo(n) returns 0 to n inclusive.
  std::mt19937_64 gen(524);
  auto upTo = [&gen](int n) { return static_cast<int>(gen() % static_cast<uint64_t>(n + 1)); };
  for (int i = 0; i < 300000; ++i) {
    std::string t;
    if (upTo(4) == 0) t += upTo(1) ? "-" : "+";
    // Every third text takes up to 25 whole digits and every fifth up to 25 fraction digits, more
    // than a double holds, so rounding must be correct.
    const int whole = upTo(i % 3 == 0 ? 25 : 16), fraction = upTo(i % 5 == 0 ? 25 : 16);
    for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + upTo(9));
    // A point is added when there is a fraction or no whole digit, and then at least one fraction
    // digit follows, so no text is left without digits.
    if (fraction > 0 || whole == 0) t += '.';
    for (int k = 0; k < fraction || (whole == 0 && k == 0); ++k)
      t += static_cast<char>('0' + upTo(9));
    // Exponents from -30 to 30 keep every result finite and nonzero, so strtod's value is the
    // right reference.
    if (upTo(3) == 0) t += (upTo(1) ? "e" : "E") + std::to_string(upTo(60) - 30);
    const double expected = std::strtod(t.c_str(), nullptr);
    const Text wide(t.begin(), t.end());
    // Bit patterns are compared so that -0.0 from a signed all-zero text must match exactly, which
    // an equality of doubles would let pass.
    ASSERT_EQ(std::bit_cast<uint64_t>(StrToFloatZero(wide)), std::bit_cast<uint64_t>(expected))
        << t;
    ASSERT_EQ(std::bit_cast<uint64_t>(StrToFloatZero(std::string_view(t))),
              std::bit_cast<uint64_t>(expected))
        << t;
  }
}

// Taken: case-free prefixes of TRUE, ON in any case, "1", full-width "１" and the listed symbols,
// each as the whole text. Blanks around, full-width letters, longer words and an embedded NUL are
// refused.
TEST(StrToBoolLoose, Words) {
  const Text yes[] = {u"T",  u"t", u"tR", u"TRU", u"true", u"True", u"1",
                      u"１", u"○", u"ON", u"On",  u"oN",   u"真",   u"正"};
  const Text no[] = {u" true", u"true ",    u"yes", u"0",  u"",    u"F",  u"TRUEE",
                     u"Ｔ",    u"ｔｒｕｅ", u"〇",  u"２", u"off", u"11", Text(u"T\0", 2)};
  for (const Text& s : yes) EXPECT_TRUE(StrToBoolLoose(s)) << Narrow(s);
  for (const Text& s : no) EXPECT_FALSE(StrToBoolLoose(s)) << Narrow(s);
}

// IntToText covers both ends of int64 without overflow, and every int32 case reads back unchanged
// through StrToIntZero.
TEST(NumbersToText, IntegersAndBooleans) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(-16), u"-16");
  EXPECT_EQ(IntToText(30000), u"30000");
  EXPECT_EQ(IntToText(std::numeric_limits<int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(IntToText(std::numeric_limits<int64_t>::max()), u"9223372036854775807");
  EXPECT_EQ(BoolToDigit(true), u"1");
  EXPECT_EQ(BoolToDigit(false), u"0");
  EXPECT_TRUE(StrToBoolLoose(BoolToDigit(true)));
  EXPECT_FALSE(StrToBoolLoose(BoolToDigit(false)));
  for (int32_t v : {0, 1, -1, 255, INT32_MAX, INT32_MIN}) EXPECT_EQ(StrToIntZero(IntToText(v)), v);
}

// Positions count from 0 in 16-bit units. TextPos gives -1 for no match and for an empty needle.
// TextMid shortens a count that runs past the end, and TextFrom past the end gives empty text.
TEST(TextHelpers, PositionsAndCuts) {
  EXPECT_EQ(TextLength(u"a\U0001F600b"), 4);  // a surrogate pair is two units
  EXPECT_EQ(CharAt(u"hp12-", 4), u"-");
  EXPECT_EQ(CharAt(u"abc", 3), u"");  // past the end: empty, no fault
  EXPECT_EQ(TextPos(u"-", u"hp12-"), 4);
  EXPECT_EQ(TextPos(u"x", u"abc"), -1);
  EXPECT_EQ(TextPos(u"ln", u"hp12ln"), 4);
  EXPECT_EQ(TextPos(u"abcd", u"abc"), -1);
  EXPECT_EQ(TextPos(u"", u"abc"), -1);
  EXPECT_EQ(TextMid(u"abc", 1, 10), u"bc");
  EXPECT_EQ(TextMid(u"abc", 0, 2), u"ab");
  EXPECT_EQ(TextMid(u"abc", 3, 1), u"");
  EXPECT_EQ(TextMid(u"abc", 1, 0), u"");
  EXPECT_EQ(TextFrom(u"abc", 5), u"");
  EXPECT_EQ(TextFrom(u"abc", 3), u"");
  EXPECT_EQ(TextFrom(u"file=C:\\a.jww", 5), u"C:\\a.jww");
}

// StripBlanks removes U+0020, the full-width blank and controls below 0x20, but keeps 0x7F and
// surrogate pairs.
TEST(TextHelpers, StripBlanks) {
  EXPECT_EQ(StripBlanks(u"Ａ Ｂ\u3000C\tD"), u"ＡＢCD");
  EXPECT_EQ(StripBlanks(u"\r\n\x1F x\x7F"), u"x\x7F");
  EXPECT_EQ(StripBlanks(u"\U0001F600 "), u"\U0001F600");
  EXPECT_EQ(StripBlanks(u""), u"");
}

// By these cases, half width means printable ASCII from space to ~ and U+FF61 to U+FF9F.
// SurrogateKind looks only at the first unit: 1 for a high surrogate, 2 for a low one, 0
// otherwise, so "a\xD800" gives 0.
TEST(TextHelpers, ClassifyUnits) {
  struct Case {
    char16_t c;
    bool half;
  } cases[] = {{u' ', true},      {u'~', true},       {u'A', true},       {u'\x1F', false},
               {u'\t', false},    {u'\x7F', false},   {u'\uFF60', false}, {u'\uFF61', true},
               {u'\uFF9F', true}, {u'\uFFA0', false}, {u'あ', false},     {u'\u3000', false}};
  for (const Case& c : cases) EXPECT_EQ(IsHalfWidth(c.c), c.half) << int(c.c);
  EXPECT_EQ(SurrogateKind(u""), 0);
  EXPECT_EQ(SurrogateKind(u"a\xD800"), 0);
  EXPECT_EQ(SurrogateKind(Text(1, char16_t(0xD800))), 1);
  EXPECT_EQ(SurrogateKind(Text(1, char16_t(0xDBFF))), 1);
  EXPECT_EQ(SurrogateKind(Text(1, char16_t(0xDC00))), 2);
  EXPECT_EQ(SurrogateKind(Text(1, char16_t(0xDFFF))), 2);
  EXPECT_EQ(SurrogateKind(Text(1, char16_t(0xE000))), 0);
  EXPECT_EQ(SurrogateKind(u"\U0001F600"), 1);
}

// An empty name and a folder do not count as existing files. Deleting a missing file returns
// false.
TEST(SystemQueries, FilesByName) {
  test::TempDir dir;
  const Text name = test::ToText(dir / "a.txt");
  EXPECT_FALSE(FileExistsSafe(u""));
  EXPECT_FALSE(DeleteFileSafe(u""));
  EXPECT_FALSE(FileExistsSafe(name));
  EXPECT_FALSE(DeleteFileSafe(name));  // nothing to delete: the error shows
  test::WriteBytes(dir / "a.txt", "x");
  EXPECT_TRUE(FileExistsSafe(name));
  EXPECT_TRUE(DeleteFileSafe(name));
  EXPECT_FALSE(FileExistsSafe(name));
  EXPECT_FALSE(FileExistsSafe(test::ToText(dir.path())));  // a folder is not a file
}

// The override is reset to None at the end, so later tests see the real key state.
TEST(SystemQueries, EscapeFollowsTheKeyState) {
  platform::SetEscapeKeyForTesting(platform::KeyOverride::Held);
  EXPECT_TRUE(EscapePressed());
  platform::SetEscapeKeyForTesting(platform::KeyOverride::Up);
  EXPECT_FALSE(EscapePressed());
  platform::SetEscapeKeyForTesting(platform::KeyOverride::None);
}

// Red goes in the low byte, green in the middle byte and blue in the third: (1,2,3) gives
// 0x030201.
TEST(SystemQueries, RgbValue) {
  EXPECT_EQ(MakeRGBValue(0, 0, 0), 0);
  EXPECT_EQ(MakeRGBValue(255, 0, 0), 0x0000FF);
  EXPECT_EQ(MakeRGBValue(0, 255, 0), 0x00FF00);
  EXPECT_EQ(MakeRGBValue(0, 0, 255), 0xFF0000);
  EXPECT_EQ(MakeRGBValue(1, 2, 3), 0x030201);
}

}  // namespace
}  // namespace k524
