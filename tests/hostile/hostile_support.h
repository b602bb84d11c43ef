// Running the built program on a hostile JWC_TEMP.TXT in a folder of its
// own, with a time limit, and checking that the file it leaves is one the
// host can read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_run.h"
#include "hostile/output_grammar.h"
#include "test_support.h"

namespace k524::hostile {

namespace fs = std::filesystem;

using test::HostRun;
using test::HostSettings;
using test::RunAsHost;
using test::SettingsFile;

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
  HostSettings settings;
};

// Runs one case in both run modes and checks what the host gets back: a
// drawing (exit 0) or, when the run refused, the empty answer "hq" with a
// failure exit code; never a crash and never a malformed line.
inline void ExpectReadableOutcome(const Case& c) {
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(std::string(c.name) + ", run mode " + mode);
    test::TempDir dir;
    const HostRun o = RunAsHost(dir, c.input, c.settings, mode);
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
