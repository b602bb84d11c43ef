// The fuzz corpora of the reader and of the whole run, replayed as the host
// runs the program: no crash, no hang, and a file the host can read
// afterwards, the answer or "hq". Each input runs inside this test program
// (the program's run control and files, without a start per input, which
// costs about a second under Wine); the end-to-end cases start the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "hostile/hostile_support.h"
#include "hostile/run_input.h"
#include "in_process_run.h"

namespace k524::hostile {
namespace {

struct CorpusInput {
  std::string target;  // "reader" or "run"
  fs::path file;
};

std::vector<CorpusInput> CorpusFiles(const std::string& target) {
  std::vector<CorpusInput> files;
  for (const auto& entry : fs::directory_iterator(test::SourceDir() / "fuzz" / "corpus" / target))
    if (entry.is_regular_file()) files.push_back({target, entry.path()});
  std::sort(files.begin(), files.end(),
            [](const CorpusInput& a, const CorpusInput& b) { return a.file < b.file; });
  return files;
}

// One input; a hang ends the test (CTest's time limit).
void ExpectReadable(const fs::path& from, const std::string& input, const HostSettings& settings,
                    const std::string& mode) {
  SCOPED_TRACE(from.filename().string() + ", run mode " + mode);
  static const test::TempDir dir;  // one folder for every input
  const HostRun o = test::RunInProcess(dir, input, settings, mode);
  ASSERT_TRUE(o.outputExists);
  EXPECT_EQ(grammar::CheckWrittenFile(o.output), "") << o.output.substr(0, 2000);
  if (o.exitCode != 0) {
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.output == "hq\r\n" || o.output == "\xEF\xBB\xBFhq\r\n")
        << o.output.substr(0, 200);
  }
}

TEST(CorpusReplayInputs, BothCorporaHaveInputs) {
  EXPECT_FALSE(CorpusFiles("reader").empty());
  EXPECT_FALSE(CorpusFiles("run").empty());
}

class CorpusReplay : public testing::TestWithParam<CorpusInput> {};

// Reader inputs run with the default settings; the whole-run inputs carry
// theirs on the first line, which the program takes from k524.dat.
TEST_P(CorpusReplay, EndsWithAReadableFile) {
  const CorpusInput& c = GetParam();
  const std::string bytes = test::ReadBytes(c.file);
  if (c.target == "reader") {
    ExpectReadable(c.file, bytes, HostSettings{}, "1");
    return;
  }
  const RunInput in = SplitRunInput(bytes);
  const HostSettings s{.dist = in.pa.dist,
                       .zusu = in.pa.zusu,
                       .col = in.pa.col,
                       .ltp = in.pa.ltp,
                       .wid = in.pa.wid,
                       .cnt = in.pa.cnt,
                       .both = in.pa.both};
  ExpectReadable(c.file, std::string(in.file), s, in.mode == 2 ? "2" : "1");
}

std::string NameOf(const testing::TestParamInfo<CorpusInput>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.file.filename().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Reader, CorpusReplay, testing::ValuesIn(CorpusFiles("reader")), NameOf);
INSTANTIATE_TEST_SUITE_P(Run, CorpusReplay, testing::ValuesIn(CorpusFiles("run")), NameOf);

}  // namespace
}  // namespace k524::hostile
