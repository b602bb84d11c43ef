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

#include "settings_file.h"
#include "test_support.h"

namespace k524::test {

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
