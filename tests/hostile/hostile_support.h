// Running the built program on a hostile JWC_TEMP.TXT in a folder of its
// own, with a time limit, and checking that the file it leaves is one the
// host can read.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostile/output_grammar.h"
#include "test_support.h"

namespace k524::hostile {

namespace fs = std::filesystem;

// The settings a processing run takes from k524.dat.
struct Settings {
  std::string dist = "10";
  std::string zusu = "0";
  std::string col = "0";
  std::string ltp = "0";
  std::string wid = "-1";
  std::string cnt = "3";
};

inline std::string SettingsFile(const Settings& s) {
  return "\xEF\xBB\xBF" + test::CrLf({"50", "50", "0", "0", s.dist, s.zusu, s.col, s.ltp, s.wid,
                                      s.cnt, "100,200", "-1,0", "1,2"});
}

struct Outcome {
  bool finished = false;
  int exitCode = -1;
  std::string output;  // JWC_TEMP.TXT afterwards
  bool outputExists = false;
};

// Installs the program into `dir` with `input` as JWC_TEMP.TXT and runs it
// in run mode `mode`; gives up after `limit`.
inline Outcome RunHostile(const test::TempDir& dir, const std::string& input,
                          const Settings& settings, const std::string& mode,
                          std::chrono::seconds limit = std::chrono::seconds(120)) {
  const fs::path exe = dir / test::ProgramPath().filename().string();
  if (!fs::exists(exe)) fs::copy_file(test::ProgramPath(), exe);
  test::WriteBytes(dir / "JWC_TEMP.TXT", input);
  test::WriteBytes(exe.parent_path() / (exe.stem().string() + ".dat"), SettingsFile(settings));
  Outcome o;
  // The runner thread is left behind only when the program hangs; the test
  // has then failed and the process ends right after reporting it.
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> code = done->get_future();
  std::thread([done, exe, mode, cwd = dir.path()] {
    done->set_value(test::RunProgram(exe, {mode}, cwd));
  }).detach();
  if (code.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "the program did not end within " << limit.count() << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  o.finished = true;
  o.exitCode = code.get();
  o.outputExists = fs::exists(dir / "JWC_TEMP.TXT");
  if (o.outputExists) o.output = test::ReadBytes(dir / "JWC_TEMP.TXT");
  return o;
}

// Lines of an input file, each ended by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) { return test::CrLf(lines); }

// A normal host header: scales 1:100, layer group 0, layer 0.
inline std::vector<std::string> Header() {
  return {"hq",  "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
          "lg0", "ly0",
          "lc2", "lt1",
          "lw0"};
}

inline std::string WithHeader(std::vector<std::string> body) {
  std::vector<std::string> all = Header();
  all.insert(all.end(), body.begin(), body.end());
  return Lines(all);
}

struct Case {
  std::string name;
  std::string input;
  Settings settings;
};

// Runs one case in both run modes and checks what the host gets back: a
// drawing (exit 0) or, when the run refused, the empty answer "hq" with a
// failure exit code; never a crash and never a malformed line.
inline void ExpectReadableOutcome(const Case& c) {
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(std::string(c.name) + ", run mode " + mode);
    test::TempDir dir;
    Outcome o = RunHostile(dir, c.input, c.settings, mode);
    ASSERT_TRUE(o.outputExists);
    EXPECT_EQ(grammar::CheckWrittenFile(o.output), "") << o.output.substr(0, 2000);
    if (o.exitCode == 0) {
      const std::string_view body =
          std::string_view(o.output).substr(o.output.starts_with("\xEF\xBB\xBF") ? 3 : 0);
      EXPECT_TRUE(body.starts_with("lg0\r\nly0\r\n") || body.starts_with("bz\r\nlg"))
          << o.output.substr(0, 200);
    } else {
      EXPECT_EQ(o.exitCode, 1);
      EXPECT_EQ(o.output, "hq\r\n");
    }
  }
}

}  // namespace k524::hostile
