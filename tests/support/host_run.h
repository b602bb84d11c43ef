// Running the built program as the host does: the program in a folder of its
// own beside JWC_TEMP.TXT and its settings file, started with the run mode,
// given a time limit. Every test that starts the program for a run uses this.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "test_support.h"

namespace k524::test {

// One value as the program reads it from its settings file or command line:
// a number or flag written as the program writes it, or any text (what a
// hand-edited file or a fuzz finding holds).
struct Value {
  std::string text;
  Value(const char* t) : text(t) {}
  Value(std::string t) : text(std::move(t)) {}
  Value(int v) : text(std::to_string(v)) {}
  Value(bool v) : text(v ? "1" : "0") {}
  Value(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    text = buf;
  }
};

// The settings a processing run takes from k524.dat. Left out, a field is a
// run that draws: an interval of 10, three copies, the host's current
// colour, line type and width, on one side; the windows at their default
// places and short suggestion lists.
struct HostSettings {
  Value left = 50, top = 50;        // the settings dialog
  Value listLeft = 0, listTop = 0;  // the list editor
  Value dist = 10;
  Value zusu = false;
  Value col = 0;
  Value ltp = 0;
  Value wid = -1;
  Value cnt = 3;
  std::string dists = "100,200,300", widths = "-1,0,13", counts = "1,2,5";  // suggestions
  bool both = false;    // 両側: the 14th line "1"
  std::string steps{};  // line 15: the intervals, blank-separated; empty: none
  bool caps = false;    // 留線: line 16 "1"
};

// The settings file: 13 lines, then 両側, the intervals and 留線 as far as
// they are needed; UTF-8 with a byte-order mark, CR LF.
inline std::string SettingsFile(const HostSettings& s) {
  std::vector<std::string> lines = {s.left.text, s.top.text,  s.listLeft.text, s.listTop.text,
                                    s.dist.text, s.zusu.text, s.col.text,      s.ltp.text,
                                    s.wid.text,  s.cnt.text,  s.dists,         s.widths,
                                    s.counts};
  if (s.caps || !s.steps.empty()) {
    lines.push_back(s.both ? "1" : "0");
    lines.push_back(s.steps);
    if (s.caps) lines.push_back("1");
  } else if (s.both) {
    lines.push_back("1");
  }
  return "\xEF\xBB\xBF" + CrLf(lines);
}

struct HostRun {
  int exitCode = -1;
  std::string output;  // JWC_TEMP.TXT as the program left it
  bool outputExists = false;
};

// Installs the program into `dir` (once) with `input` as JWC_TEMP.TXT and
// `settings` as its settings file, and runs it with `mode`. A program still
// running after `limit` fails the test and ends the test program.
inline HostRun RunAsHost(const TempDir& dir, const std::string& input, const HostSettings& settings,
                         const Value& mode,
                         std::chrono::seconds limit = std::chrono::seconds(120)) {
  const fs::path exe = dir / ProgramPath().filename().string();
  if (!fs::exists(exe)) fs::copy_file(ProgramPath(), exe);
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  WriteBytes(exe.parent_path() / (exe.stem().string() + ".dat"), SettingsFile(settings));
  // The runner thread is left behind only when the program hangs; the test
  // has then failed and the process ends right after reporting it.
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> code = done->get_future();
  std::thread([done, exe, arg = mode.text, cwd = dir.path()] {
    done->set_value(RunProgram(exe, {arg}, cwd));
  }).detach();
  if (code.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "the program did not end within " << limit.count() << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  HostRun r;
  r.exitCode = code.get();
  r.outputExists = fs::exists(dir / "JWC_TEMP.TXT");
  if (r.outputExists) r.output = ReadBytes(dir / "JWC_TEMP.TXT");
  // A finished run, failed or not, leaves no temporary file.
  EXPECT_TRUE(TempFilesIn(dir.path()).empty()) << "a temporary file was left behind";
  return r;
}

// The same in a fresh folder of its own.
inline HostRun RunAsHost(const std::string& input, const HostSettings& settings,
                         const Value& mode) {
  TempDir dir;
  return RunAsHost(dir, input, settings, mode);
}

}  // namespace k524::test
