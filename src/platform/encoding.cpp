// Portable text codecs: UTF-8, UTF-16, byte-order-mark detection and the
// choice between UTF-8 and the ANSI code page at the file boundary.
#include <cstdint>

#include "platform/platform.h"

namespace k524::platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// High surrogates lead and low ones trail a UTF-16 pair; ToUtf8 joins a high one only when a low
// one follows it directly.
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Picks one to four bytes by the size of cp. For example, U+00E9 gives 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points above U+FFFF split into a pair. For example, U+1F600 less 0x10000 is 0xF600, which
// gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void AppendUtf16(Text& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// substr clamps to the input, so input shorter than the mark compares unequal instead of throwing.
bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::string ToUtf8(const Text& text) {
  std::string out;
  // Only a first guess of 1.5 bytes per unit; the string still grows for longer output.
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      AppendUtf8(out, kReplacement);  // UTF-8 cannot carry a lone surrogate
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

// Each maximal ill-formed subpart becomes one U+FFFD (the usual practice of
// Unicode decoders, Windows' among them).
Text FromUtf8(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    int need = 0;
    char32_t cp = 0;
    // Only the second byte gets this narrowed range, which rejects overlong forms, encoded
    // surrogates and values past U+10FFFF; later bytes must lie in 0x80..0xBF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const unsigned char c = static_cast<unsigned char>(bytes[j]);
      const bool inRange = k == 0 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
      if (!inRange) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok) {
      AppendUtf16(out, cp);
    } else {
      // j stops at the failing byte, or at the end when input runs out. For example, E3 41 gives
      // U+FFFD then 'A'.
      out += kReplacement;  // the offending byte is looked at afresh
    }
    i = j;
  }
  return out;
}

// Lone surrogates pass through: they are valid code units of the domain text.
Text FromUtf16(std::string_view bytes, bool bigEndian) {
  Text out;
  out.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    out += static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  // An odd trailing byte cannot form a code unit and becomes one U+FFFD.
  if (i < bytes.size()) out += kReplacement;
  return out;
}

// Each mark is removed before decoding. With no known mark, the bytes go to the ANSI decoder.
Text DecodeText(std::string_view bytes, TextEncoding& encoding) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    encoding = TextEncoding::Utf8Bom;
    return FromUtf8(bytes.substr(3));
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    encoding = TextEncoding::Utf16LE;
    return FromUtf16(bytes.substr(2), false);
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    encoding = TextEncoding::Utf16BE;
    return FromUtf16(bytes.substr(2), true);
  }
  encoding = TextEncoding::Ansi;
  return FromAnsi(bytes);
}

bool LoadTextFile(const Text& path, Text& text, TextEncoding& encoding) {
  // Cleared first, so a failed read leaves empty text and Ansi instead of stale values.
  text.clear();
  encoding = TextEncoding::Ansi;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  text = DecodeText(bytes, encoding);
  return true;
}

std::string EncodeText(const Text& text, bool utf8Bom) {
  // Output is either ANSI without a mark or UTF-8 with one; this function writes no UTF-16.
  if (!utf8Bom) return ToAnsi(text);
  return "\xEF\xBB\xBF" + ToUtf8(text);
}

}  // namespace k524::platform
