// End-to-end runs of the built program (tests/support/host_run.h): failures
// keep their files and drawings in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_run.h"
#include "test_support.h"

namespace k524::e2e {

namespace fs = std::filesystem;

using test::HostSettings;
using test::RunAsHost;
using test::SettingsFile;

// Keeps the input, the output (and the expected output) of a failed case in
// the build tree, with drawings of both where k524-view exists.
inline fs::path KeepFailure(const std::string& name, const std::string& input,
                            const std::string& output, const std::string& expected = {}) {
  const fs::path out = test::BinaryDir() / "tests" / "e2e" / "failures" / name;
  fs::create_directories(out);
  test::WriteBytes(out / "input.txt", input);
  test::WriteBytes(out / "output.txt", output);
  if (!expected.empty()) test::WriteBytes(out / "expected.txt", expected);
#ifndef _WIN32
  const fs::path view = test::BinaryDir() / "tools" / "k524-view";
  if (fs::exists(view)) {
    for (const char* f : {"input", "output", "expected"}) {
      if (!fs::exists(out / (std::string(f) + ".txt"))) continue;
      test::RunProgram(view, {std::string(f) + ".txt", "-o", std::string(f) + ".svg"}, out);
    }
  }
#endif
  return out;
}

// Splits the program's output into its lines (without CR LF or the mark).
inline std::vector<std::string> OutputLines(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

}  // namespace k524::e2e
