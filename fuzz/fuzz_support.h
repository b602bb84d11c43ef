// Helpers shared by the fuzz targets: bytes to UTF-16 text that reaches the
// interesting units, a scratch folder per process, and a loud failure.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "hostile/run_input.h"
#include "platform/platform.h"

namespace k524::fuzz {

// UnitOf and UnitsOf come from there: the corpus replay test uses them too.
using hostile::UnitOf;
using hostile::UnitsOf;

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

#define FUZZ_CHECK(cond, what)                                           \
  do {                                                                   \
    if (!(cond)) ::k524::fuzz::Fail(std::string(#cond " -- ") + (what)); \
  } while (0)

// One scratch folder per fuzzing process, on a RAM disk when there is one.
inline const std::filesystem::path& ScratchDir() {
  // Never destroyed: the exit handler below runs after the destructors of
  // statics whose construction registered it (a fault on Windows).
  static const std::filesystem::path& dir = *new std::filesystem::path([] {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("k524-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ScratchDir(), ec);
    });
    return p;
  }());
  return dir;
}

}  // namespace k524::fuzz
