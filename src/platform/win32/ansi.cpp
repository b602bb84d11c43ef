// Code pages on Windows: the system's ANSI code page (CP_ACP) and 932,
// through WideCharToMultiByte / MultiByteToWideChar.
#include <windows.h>

#include <algorithm>

#include "platform/codepage.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace k524::platform {

using win32::Wide;

namespace {

// Pieces keep the API's int counts small and let a bad byte cost only the
// piece it lies in.
constexpr std::size_t kPiece = 4096;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Converts units exactly, without best-fit look-alikes; false when a
// character had to be replaced or the call failed.
bool EncodeExact(UINT cp, const char16_t* units, int count, std::string& out) {
  if (count == 0) return true;
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(units),
                                    count, nullptr, 0, "?", &usedDefault);
  if (n <= 0 || usedDefault) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n));
  WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(units), count, &out[at], n,
                      "?", &usedDefault);
  return true;
}

std::string Encode(UINT cp, const Text& text) {
  if (cp == CP_UTF8) return ToUtf8(text);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = std::min(text.size(), i + kPiece);
    if (end < text.size() && IsHigh(text[end - 1])) ++end;  // keep a pair whole
    const std::size_t mark = out.size();
    if (!EncodeExact(cp, &text[i], static_cast<int>(end - i), out)) {
      out.resize(mark);
      // One character at a time: "?" for each that has no exact equivalent.
      while (i < end) {
        const int count = IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]) ? 2 : 1;
        if (!EncodeExact(cp, &text[i], count, out)) out += '?';
        i += static_cast<std::size_t>(count);
      }
    }
    i = std::max(i, end);
  }
  return out;
}

bool DecodeExact(UINT cp, const char* bytes, int count, Text& out) {
  if (count == 0) return true;
  const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, count, nullptr, 0);
  if (n <= 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n));
  MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, count, Wide(&out[at]), n);
  return true;
}

Text Decode(UINT cp, std::string_view bytes) {
  if (cp == CP_UTF8) return FromUtf8(bytes);
  bool lead[256];
  for (int b = 0; b < 256; ++b) lead[b] = IsDBCSLeadByteEx(cp, static_cast<BYTE>(b)) != 0;
  auto leadAt = [&](std::size_t i) { return lead[static_cast<unsigned char>(bytes[i])]; };
  Text out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A piece ends on a character boundary.
    std::size_t end = i;
    while (end < bytes.size() && end - i < kPiece) end += leadAt(end) ? 2 : 1;
    end = std::min(end, bytes.size());
    const std::size_t mark = out.size();
    if (DecodeExact(cp, &bytes[i], static_cast<int>(end - i), out)) {
      i = end;
      continue;
    }
    out.resize(mark);
    while (i < end) {
      const bool isLead = leadAt(i);
      const std::size_t count = isLead ? 2 : 1;
      if (i + count <= bytes.size() && DecodeExact(cp, &bytes[i], static_cast<int>(count), out)) {
        i += count;
      } else {
        out += u'\uFFFD';
        i += codepage::UndecodableLength(bytes, i, isLead);
      }
    }
  }
  return out;
}

}  // namespace

std::string ToAnsi(const Text& text) { return Encode(GetACP(), text); }
Text FromAnsi(std::string_view bytes) { return Decode(GetACP(), bytes); }
std::string ToShiftJis(const Text& text) { return Encode(932, text); }
Text FromShiftJis(std::string_view bytes) { return Decode(932, bytes); }

}  // namespace k524::platform
