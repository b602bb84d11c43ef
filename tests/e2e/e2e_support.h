// Running the built program as the host does: a fresh folder holding the
// program, JWC_TEMP.TXT and the settings file; failures keep their files
// and drawings in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace k524::e2e {

namespace fs = std::filesystem;

// The settings of a run as the dialog stores them.
struct Settings {
  double dist = 0;
  bool zusu = false;
  int col = 0, ltp = 0, wid = -1, cnt = 1;
  bool both = false;  // 両側
};

// The 13-line settings file, UTF-8 with a byte-order mark; a 14th line "1"
// when both sides are on.
inline std::string SettingsFile(const Settings& s) {
  char dist[64];
  std::snprintf(dist, sizeof dist, "%.17g", s.dist);
  std::vector<std::string> lines = {"50",
                                    "50",
                                    "0",
                                    "0",
                                    dist,
                                    s.zusu ? "1" : "0",
                                    std::to_string(s.col),
                                    std::to_string(s.ltp),
                                    std::to_string(s.wid),
                                    std::to_string(s.cnt),
                                    "100,200,300",
                                    "-1,0,13",
                                    "1,2,5"};
  if (s.both) lines.push_back("1");
  return "\xEF\xBB\xBF" + test::CrLf(lines);
}

struct RunResult {
  int exitCode = -1;
  std::string output;  // JWC_TEMP.TXT as the program left it
};

// Copies the program into a temporary folder beside the exchange file and
// its settings file, and runs it with the run mode as the host does.
inline RunResult RunHost(const std::string& input, const Settings& s, int mode) {
  test::TempDir dir;
  const fs::path exe = dir / test::ProgramPath().filename().string();
  fs::copy_file(test::ProgramPath(), exe);
  fs::path dat = exe;
  dat.replace_extension(".dat");
  test::WriteBytes(dat, SettingsFile(s));
  test::WriteBytes(dir / "JWC_TEMP.TXT", input);
  RunResult r;
  r.exitCode = test::RunProgram(exe, {std::to_string(mode)}, dir.path());
  r.output = test::ReadBytes(dir / "JWC_TEMP.TXT");
  return r;
}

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
