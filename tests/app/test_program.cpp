// The built program run as the host runs it: in its own folder, started
// from elsewhere, rewriting JWC_TEMP.TXT beside itself.
#include <gtest/gtest.h>

#include "host_run.h"
#include "test_support.h"

namespace k524 {
namespace {

namespace fs = std::filesystem;
using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

fs::path InstallProgram(const TempDir& dir) {
  fs::path exe = dir / test::ProgramPath().filename().string();
  fs::copy_file(test::ProgramPath(), exe);
  return exe;
}

TEST(Program, ProcessingRunInEmptyFolderFromAnotherDirectory) {
  TempDir dir, elsewhere;
  fs::path exe = InstallProgram(dir);
  // A count of 0 asks for nothing: no message, the layer lines only.
  WriteBytes(dir / "k524.dat",
             "\xEF\xBB\xBF" + CrLf({"50", "50", "0", "0", "10", "0", "0", "0", "-1", "0"}));
  EXPECT_EQ(test::RunProgram(exe, {"1"}, elsewhere.path()), 0);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"lg0", "ly0"}));
  EXPECT_FALSE(fs::exists(elsewhere / "JWC_TEMP.TXT"));
}

TEST(Program, HostCaptureRoundTrip) {
  const test::HostRun r = test::RunAsHost(ReadBytes(test::FixturePath("host-line-shift-jis.txt")),
                                          {.dist = 250, .cnt = 1}, 1);
  EXPECT_EQ(r.exitCode, 0);
  // The fixture's start and side points are both (0, 0): the copy lies on the left.
  EXPECT_EQ(r.output, CrLf({"lg0", "ly0", "lc2", "lt1", "-5000 250 5000 250"}));
}

#ifndef _WIN32  // the Windows program shows a message box here: the GUI test covers it
TEST(Program, ZeroIntervalOutOfTheBoxDrawsNothingAndFails) {
  // No settings file: the interval is 0 and the copy would lie on the line
  // itself. The host gets the empty answer, the user a message, the caller
  // a failure.
  TempDir dir;
  fs::path exe = InstallProgram(dir);
  fs::copy_file(test::FixturePath("host-line-shift-jis.txt"), dir / "JWC_TEMP.TXT");
  EXPECT_NE(test::RunProgram(exe, {"1"}, dir.path()), 0);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
  EXPECT_FALSE(fs::exists(dir / "k524.dat"));
}

// Started through a symbolic link, the program works in the link's folder,
// where the caller put JWC_TEMP.TXT, and takes the link's name for its
// settings file; the folder of the program file itself stays untouched.
TEST(Program, LinuxStartedThroughALinkWorksInTheLinksFolder) {
  TempDir real, linked, elsewhere;
  fs::path exe = InstallProgram(real);
  fs::create_symlink(exe, linked / "k524");
  WriteBytes(linked / "k524.dat",
             "\xEF\xBB\xBF" + CrLf({"50", "50", "0", "0", "2", "0", "0", "0", "-1", "1"}));
  const std::string input =
      CrLf({"hq", "lg0", "ly0", "lc2", "lt1", "hp1 100 0", "hp2 150 10", "100 0 200 0"});
  struct Way {
    fs::path program;  // as the caller names it
    fs::path cwd;
  } ways[] = {
      {linked / "k524", elsewhere.path()},  // absolute
      {"./k524", linked.path()},            // relative, in its folder
      {fs::path("..") / linked.path().filename() / "k524",
       elsewhere.path()},  // relative, from a sibling
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.program.string());
    WriteBytes(linked / "JWC_TEMP.TXT", input);
    EXPECT_EQ(test::RunProgram(way.program, {"1"}, way.cwd), 0);
    EXPECT_EQ(ReadBytes(linked / "JWC_TEMP.TXT"),
              CrLf({"lg0", "ly0", "lc2", "lt1", "100 2 200 2"}));
    EXPECT_FALSE(fs::exists(real / "JWC_TEMP.TXT"));
    EXPECT_FALSE(fs::exists(elsewhere / "JWC_TEMP.TXT"));
  }
}

// Nothing the program can offset (text only, or no exchange file): the
// host gets "hq", the user a message saying what to select, the caller 1.
TEST(Program, NothingToOffsetIsToldAndFails) {
  struct Case {
    const char* name;
    const char* input;  // nullptr: no JWC_TEMP.TXT
    const char* told;
  } cases[] = {
      {"text only", "hq\r\nlg0\r\nly0\r\nhp1 0 0\r\nhp2 0 1\r\nch 0 0 1 0 \"abc\r\n",
       "線・円弧・円・楕円を範囲選択してから"},
      {"no exchange file", nullptr, "見つからない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    InstallProgram(dir);
    WriteBytes(dir / "k524.dat",
               "\xEF\xBB\xBF" + CrLf({"50", "50", "0", "0", "10", "0", "0", "0", "-1", "1"}));
    if (c.input) WriteBytes(dir / "JWC_TEMP.TXT", c.input);
    const std::string name = test::ProgramPath().filename().string();
    EXPECT_EQ(test::RunProgram("/bin/sh", {"-c", "exec ./" + name + " 1 2>told.txt"}, dir.path()),
              1);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
    EXPECT_NE(ReadBytes(dir / "told.txt").find(c.told), std::string::npos)
        << ReadBytes(dir / "told.txt");
  }
}

TEST(Program, LinuxSettingsRunSaysSoAndWritesNothing) {
  TempDir dir;
  fs::path exe = InstallProgram(dir);
  const std::string input = CrLf({"hq", "0 0 1 1"});
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"3"}}) {
    EXPECT_EQ(test::RunProgram(exe, args, dir.path()), 2);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), input);
    EXPECT_FALSE(fs::exists(dir / "k524.dat"));
  }
}
#endif

}  // namespace
}  // namespace k524
