// End-to-end runs of the built program (tests/support/host_run.h): failures
// keep their files and drawings in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer.h"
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

using test::OutputLines;

}  // namespace k524::e2e
