// Helpers shared by the fuzz targets: bytes to UTF-16 text that reaches the
// interesting units, a scratch folder per process, and a loud failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/platform.h"

namespace k524::fuzz {

// ASCII stays itself; the upper half reaches the full-width forms (U+FF00..,
// full-width digits and signs among them) and a few other units a parser
// must not take for blanks or digits.
inline char16_t UnitOf(uint8_t b) {
  switch (b) {
    case 0xFF: return u'\u3000';  // full-width blank
    case 0xFE: return u'\u00A0';  // no-break space
    case 0xFD: return u'\u0660';  // Arabic-Indic zero
    case 0xFC: return u'\0';
    case 0xFB: return u'\xD800';  // lone high surrogate
    case 0xFA: return u'\xDC00';  // lone low surrogate
    case 0xF9: return u'\xFFFD';
    default: return b < 0x80 ? char16_t(b) : char16_t(0xFF00 + (b - 0x80));
  }
}

inline Text UnitsOf(const uint8_t* data, size_t size) {
  Text t;
  t.reserve(size);
  for (size_t i = 0; i < size; ++i) t.push_back(UnitOf(data[i]));
  return t;
}

// Plain ASCII of a text made of ASCII units, for the reference parsers.
inline std::string AsciiOf(const Text& t) {
  std::string s;
  for (char16_t c : t) s.push_back(c < 0x80 ? char(c) : '\x7F');
  return s;
}

inline std::string Printable(const Text& t) {
  std::string s;
  for (char16_t c : t) {
    if (c >= 0x20 && c < 0x7F) {
      s.push_back(char(c));
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      s += buf;
    }
  }
  return s;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  std::abort();
}

#define FUZZ_CHECK(cond, what)                                             \
  do {                                                                     \
    if (!(cond)) ::k524::fuzz::Fail(std::string(#cond " -- ") + (what));   \
  } while (0)

// One scratch folder per fuzzing process, on a RAM disk when there is one.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("k524-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ScratchDir(), ec);
    });
    return p;
  }();
  return dir;
}

}  // namespace k524::fuzz
