// The Linux program under a memory limit (ulimit -v) on a large input: at
// whatever stage memory runs out, the host finds either the whole answer or
// "hq", never its own input, and the user is told.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hostile/hostile_support.h"

namespace k524::hostile {
namespace {

#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
TEST(MemoryLimit, LargeInputUnderALimit) {
  GTEST_SKIP() << "needs a POSIX shell's ulimit and a program without AddressSanitizer";
}
#else

// 100,000 short random segments (about 5 MB) linked end to end from the
// start point (only what is linked is offset), five copies each.
std::string LargeInput() {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> step(-50, 50);
  std::vector<std::string> lines = Header();
  lines.push_back("hp1 0 0");
  lines.push_back("hp2 0 1");
  char buf[128];
  double x = 0, y = 0;
  for (int i = 0; i < 100000; ++i) {
    const double nx = x + step(rng), ny = y + step(rng);
    std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f", x, y, nx, ny);
    lines.push_back(buf);
    // The next segment starts at this one's end as written.
    x = std::round(nx * 1e4) / 1e4, y = std::round(ny * 1e4) / 1e4;
  }
  return Lines(lines);
}

struct Limited {
  int exitCode;
  std::string output;
  std::string told;  // standard error
};

// Runs the installed program in `dir` with the address space limited to
// `kib` KiB (0: no limit).
Limited RunLimited(const test::TempDir& dir, const std::string& input, long kib) {
  test::WriteBytes(dir / "JWC_TEMP.TXT", input);
  const std::string limit = kib > 0 ? "ulimit -v " + std::to_string(kib) + " && " : "";
  Limited r;
  r.exitCode = test::RunProgram("/bin/sh", {"-c", limit + "exec ./k524 1 2>told.txt"}, dir.path());
  r.output = test::ReadBytes(dir / "JWC_TEMP.TXT");
  r.told = test::ReadBytes(dir / "told.txt");
  return r;
}

TEST(MemoryLimit, LargeInputUnderALimit) {
  test::TempDir dir;
  fs::copy_file(test::ProgramPath(), dir / "k524");
  HostSettings s;
  s.cnt = "5";
  test::WriteBytes(dir / "k524.dat", SettingsFile(s));
  const std::string input = LargeInput();

  const Limited full = RunLimited(dir, input, 0);
  ASSERT_EQ(full.exitCode, 0) << full.told;
  ASSERT_GT(full.output.size(), input.size());

  // From too little to read the file up to enough for the whole run.
  int failed = 0, whole = 0;
  for (long kib : {10000L, 30000L, 60000L, 120000L, 400000L}) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    const Limited r = RunLimited(dir, input, kib);
    if (r.exitCode == 0) {
      EXPECT_EQ(r.output, full.output);
      ++whole;
    } else {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.output, "hq\r\n");
      EXPECT_NE(r.told.find("メモリが足りない"), std::string::npos) << r.told;
      ++failed;
    }
  }
  EXPECT_GE(failed, 2) << "the limits no longer reach the stages where memory runs out";
  EXPECT_GE(whole, 1);
}

// Lines too short to hold a figure ("ci" alone, blanks) take no room for
// figures: about 20 MB of them read within a limit that the room for a
// figure per line (over 600 MB) would exceed.
TEST(MemoryLimit, ShortLinesReserveNoRoomForFigures) {
  test::TempDir dir;
  fs::copy_file(test::ProgramPath(), dir / "k524");
  test::WriteBytes(dir / "k524.dat", SettingsFile(HostSettings{}));
  std::string input = Lines(Header());
  for (int i = 0; i < 2000000; ++i) input += "ci\r\n \r\n";
  input += "hp1 0 0\r\nhp2 0 1\r\n0 0 10 0\r\n";
  const Limited r = RunLimited(dir, input, 200000);
  EXPECT_EQ(r.exitCode, 0) << r.told;
  EXPECT_NE(r.output.find(" 10 10 10\r\n"), std::string::npos) << r.output.substr(0, 200);
}
#endif

}  // namespace
}  // namespace k524::hostile
