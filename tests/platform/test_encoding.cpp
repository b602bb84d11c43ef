// Text codecs at the file boundary: UTF-8, UTF-16, byte-order marks and
// code page 932, with what happens to bytes and characters that do not fit.
#include <gtest/gtest.h>

#include <random>

#include "platform/platform.h"

namespace k524::platform {
namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char b : bytes) (s += digits[b >> 4]) += digits[b & 15], s += ' ';
  return s;
}

std::string Units(const Text& t) {
  std::string s;
  for (char16_t u : t) s += std::to_string(int(u)) + ' ';
  return s;
}

const Text R = u"\uFFFD";

TEST(Utf8, DecodesAndReplacesEachIllFormedPart) {
  struct Case {
    std::string bytes;
    Text text;
  } cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"é"},
      {"\xE3\x81\x82", u"あ"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"a\xC3", u"a" + R},  // truncated at the end
      {"\xE3\x81", R},      // one U+FFFD for the maximal part
      {"\xE3\x81"
       "A",
       R + u"A"},  // the breaking byte is read afresh
      {"\x80", R},
      {"\xFF", R},
      {"\xC0\xAF", R + R},                  // overlong
      {"\xE0\x80\xAF", R + R + R},          // overlong
      {"\xED\xA0\x80", R + R + R},          // an encoded surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xF0\x9F\x98\r\n", R + u"\r\n"},
      {std::string("a\0b", 3), Text(u"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << Hex(c.bytes);
}

TEST(Utf8, Encodes) {
  EXPECT_EQ(ToUtf8(u"aé€\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // UTF-8 cannot carry a lone surrogate: it becomes U+FFFD.
  EXPECT_EQ(ToUtf8(Text(u"a\xD800"
                        u"b",
                        3)),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ToUtf8(Text(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(Text(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
}

TEST(Utf8, RoundTripsEveryScalarValue) {
  std::mt19937 gen(1);
  std::uniform_int_distribution<char32_t> cp(1, 0x10FFFF);
  Text text;
  while (text.size() < 20000) {
    const char32_t c = cp(gen);
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Utf16, BothByteOrders) {
  EXPECT_EQ(FromUtf16(std::string("h\0\x42\x30", 4), false), u"hあ");
  EXPECT_EQ(FromUtf16(std::string("\0h\x30\x42", 4), true), u"hあ");
  EXPECT_EQ(FromUtf16(std::string("h\0i", 3), false), u"h" + R);  // odd last byte
  EXPECT_EQ(FromUtf16(std::string("\x00\xD8", 2), false), Text(1, char16_t(0xD800)));
}

TEST(DecodeText, TheMarkPicksTheEncoding) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    Text text;
  } cases[] = {
      {"\xEF\xBB\xBFhq\r\n", TextEncoding::Utf8Bom, u"hq\r\n"},
      {"\xEF\xBB\xBF", TextEncoding::Utf8Bom, u""},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", TextEncoding::Utf8Bom, u"\uFEFF"},  // only one mark
      {std::string("\xFF\xFEh\0q\0", 6), TextEncoding::Utf16LE, u"hq"},
      {std::string("\xFE\xFF\0h\0q", 6), TextEncoding::Utf16BE, u"hq"},
      {"\x82\xA0\r\n", TextEncoding::Ansi, u"あ\r\n"},
      {"hq", TextEncoding::Ansi, u"hq"},
      {"", TextEncoding::Ansi, u""},
  };
  for (const Case& c : cases) {
    TextEncoding encoding = TextEncoding::Utf16BE;
    EXPECT_EQ(DecodeText(c.bytes, encoding), c.text) << Hex(c.bytes);
    EXPECT_EQ(encoding, c.encoding) << Hex(c.bytes);
  }
}

TEST(EncodeText, Utf8WithMarkOrAnsi) {
  EXPECT_EQ(EncodeText(u"hq\r\n", true), "\xEF\xBB\xBFhq\r\n");
  EXPECT_EQ(EncodeText(u"", true), "\xEF\xBB\xBF");
  EXPECT_EQ(EncodeText(u"線\r\n", true), "\xEF\xBB\xBF\xE7\xB7\x9A\r\n");
  EXPECT_EQ(EncodeText(u"hq\r\n", false), "hq\r\n");
  EXPECT_EQ(EncodeText(u"", false), "");
}

// Pairs from the code page 932 table, in both directions.
TEST(ShiftJis, TableCharacters) {
  struct Case {
    Text text;
    std::string bytes;
  } cases[] = {
      {u"あ", "\x82\xA0"},
      {u"漢字", "\x8A\xBF\x8E\x9A"},
      {u"ｱﾟ", "\xB1\xDF"},
      {u"｡", "\xA1"},
      {u"\\~", "\\~"},
      {u"ＭＳ ゴシック", "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"},
      {u"①", "\x87\x40"},   // NEC special characters
      {u"ⅰ", "\xFA\x40"},   // IBM extensions
      {u"≒", "\x81\xE0"},   // the JIS row, not its NEC duplicate
      {u"纊", "\xFA\x5C"},  // the IBM code, not the NEC-selected one
      {u"―", "\x81\x5C"},   // U+2015
      {u"～", "\x81\x60"},  // U+FF5E
      {u"－", "\x81\x7C"},  // U+FF0D
      {u"￢", "\x81\xCA"},
      {u"\uE000", "\xF0\x40"},  // user-defined area
      {u"\r\n\t", "\r\n\t"},
      {u"\u0080", "\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToShiftJis(c.text), c.bytes) << Units(c.text);
    EXPECT_EQ(FromShiftJis(c.bytes), c.text) << Hex(c.bytes);
  }
}

TEST(ShiftJis, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
  struct Case {
    Text text;
    std::string bytes;
  } cases[] = {
      {u"é", "?"},
      {u"a\U0001F600b", "a?b"},  // a surrogate pair is one character
      {Text(u"a\xD800"
            u"b",
            3),
       "a?b"},
      {Text(u"\xDC00\xD800", 2), "??"},
      // look-alikes that the table maps one way only: no best fit
      {u"\u00A5", "?"},
      {u"\u2212", "?"},
      {u"\u301C", "?"},
      {u"\u2014", "?"},
      {u"漢\u00A5字", "\x8A\xBF?\x8E\x9A"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToShiftJis(c.text), c.bytes) << Units(c.text);
}

TEST(ShiftJis, UndecodableBytesBecomeReplacementAndReadingGoesOn) {
  struct Case {
    std::string bytes;
    Text text;
  } cases[] = {
      {"a\x82", u"a" + R},            // lead byte cut off at the end
      {"\x82\r\nhq", R + u"\r\nhq"},  // the line end survives
      {"\x82 1", R + u" 1"},          // so does the blank
      {"\x85\x40"
       "a",
       R + u"a"},  // an unassigned pair: one character
      {"\x82\xA0\x82", u"あ" + R},
      {"\x81\x7F\x82\xA0", R + u"あ"},  // a pair whose trail byte is not one
  };
  for (const Case& c : cases) EXPECT_EQ(FromShiftJis(c.bytes), c.text) << Hex(c.bytes);
}

// ASCII bytes are copied directly and the runs between them decoded: a trail
// byte in the ASCII range must stay with its lead byte.
TEST(ShiftJis, AsciiBetweenDoubleByteRuns) {
  struct Case {
    std::string bytes;
    Text text;
  } cases[] = {
      {"a\x83\x5C\\\x83\x40"
       "b",
       u"aソ\\ァb"},  // trails 0x5C and 0x40
      {"\x81\x5C\x81\x5C", u"――"},
      {"1 \xB1\xB2 2", u"1 ｱｲ 2"},
      {"x\xFD\x82\xA0y", u"x" + R + u"あy"},
      {"\x80\x41\x82\x0D\x0A", u"\u0080A" + R + u"\r\n"},
      {"ci 0 0 5 \"\x8E\x9A\x20", u"ci 0 0 5 \"字 "},
  };
  for (const Case& c : cases) EXPECT_EQ(FromShiftJis(c.bytes), c.text) << Hex(c.bytes);
}

TEST(ShiftJis, RoundTripsAllOfJisX0208Kanji) {
  // Every assigned pair of the first kanji level decodes and encodes back.
  std::string bytes;
  for (int lead = 0x88; lead <= 0x9F; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F || (lead == 0x88 && trail < 0x9F)) continue;
      if (lead == 0x98 && trail >= 0x73 && trail <= 0x9E) continue;  // gap between the levels
      bytes += static_cast<char>(lead);
      bytes += static_cast<char>(trail);
    }
  const Text text = FromShiftJis(bytes);
  EXPECT_EQ(text.size(), bytes.size() / 2);
  EXPECT_EQ(text.find(u'\uFFFD'), Text::npos);
  EXPECT_EQ(ToShiftJis(text), bytes);
}

// The wrapper that runs the Windows tests sets a Japanese locale, where the
// ANSI code page is 932; elsewhere it is 932 by definition.
TEST(Ansi, IsShiftJisHere) {
  const Text text = u"k524－連続複線 ＭＳ ゴシック ｱｲｳ";
  EXPECT_EQ(ToAnsi(text), ToShiftJis(text));
  EXPECT_EQ(FromAnsi(ToShiftJis(text)), text);
  EXPECT_EQ(ToAnsi(u"a\U0001F600é"), "a??");
  EXPECT_EQ(FromAnsi("\x82\r\n"), R + u"\r\n");
}

}  // namespace
}  // namespace k524::platform
