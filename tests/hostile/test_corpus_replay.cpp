// The fuzz corpora of the reader and of the whole run, replayed through the
// built program as the host runs it (under Wine for k524.exe): no crash, no
// hang, and a file the host can read afterwards, the answer or "hq".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "hostile/hostile_support.h"
#include "hostile/run_input.h"

namespace k524::hostile {
namespace {

std::vector<fs::path> CorpusFiles(const std::string& target) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(test::SourceDir() / "fuzz" / "corpus" / target))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// One input through the program in `dir`; a hang ends the test program.
void ExpectReadable(const test::TempDir& dir, const fs::path& from, const std::string& input,
                    const HostSettings& settings, const std::string& mode) {
  SCOPED_TRACE(from.filename().string() + ", run mode " + mode);
  const HostRun o = RunAsHost(dir, input, settings, mode, std::chrono::seconds(60));
  ASSERT_TRUE(o.outputExists);
  EXPECT_EQ(grammar::CheckWrittenFile(o.output), "") << o.output.substr(0, 2000);
  if (o.exitCode != 0) {
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.output == "hq\r\n" || o.output == "\xEF\xBB\xBFhq\r\n")
        << o.output.substr(0, 200);
  }
}

TEST(CorpusReplay, ReaderCorpus) {
  const auto files = CorpusFiles("reader");
  ASSERT_FALSE(files.empty());
  test::TempDir dir;
  for (const fs::path& f : files) ExpectReadable(dir, f, test::ReadBytes(f), HostSettings{}, "1");
}

// The whole-run inputs carry their settings on the first line; the program
// takes them from k524.dat.
TEST(CorpusReplay, RunCorpus) {
  const auto files = CorpusFiles("run");
  ASSERT_FALSE(files.empty());
  test::TempDir dir;
  int found = 0;  // inputs the runs found, named by their hash
  for (const fs::path& f : files) {
#ifdef _WIN32
    // A program start costs about a second under Wine: the seeds and every
    // fourth input a run found (each is also replayed through the target's
    // own checks, and all of them through the Linux program).
    if (f.filename().string().size() == 40 && found++ % 4 != 0) continue;
#else
    (void)found;
#endif
    const std::string bytes = test::ReadBytes(f);
    const RunInput in = SplitRunInput(bytes);
    const HostSettings s{.dist = in.pa.dist,
                         .zusu = in.pa.zusu,
                         .col = in.pa.col,
                         .ltp = in.pa.ltp,
                         .wid = in.pa.wid,
                         .cnt = in.pa.cnt};
    ExpectReadable(dir, f, std::string(in.file), s, in.mode == 2 ? "2" : "1");
  }
}

}  // namespace
}  // namespace k524::hostile
