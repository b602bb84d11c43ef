// Run control in-process: run modes, the order of the first output lines,
// the write-back, and what happens when the processing fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"
#include "ui/forms.h"

namespace k524 {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct RunResult {
  int runMode;
  int exitCode;
  std::vector<Text> errors;
};

// Runs the main form as the program would, with its program file in `dir`.
RunResult RunForm(const TempDir& dir, std::vector<Text> args,
                  std::function<void(TJGdata&, const TOneLineTable&, int)> processor = nullptr) {
  TForm2 form2;
  TForm1 form1(test::ToText(dir / "k524.exe"), std::move(args), form2);
  RunResult r{};
  form1.ReportError = [&](const Text&, const Text& message) { r.errors.push_back(message); };
  form1.ShowModalForm2 = [](TForm2&) {};
  if (processor) form1.Processor = std::move(processor);
  form1.FormShow();
  r.runMode = form1.RunMode;
  r.exitCode = form1.ExitCode;
  if (!form1.Window.Closed) form1.Button2Click();  // a settings run: cancel
  return r;
}

TEST(RunControl, RunModeIsExactlyOneOrTwo) {
  struct Case {
    std::vector<Text> args;
    int mode;
  } cases[] = {
      {{}, 0},      {{u"3"}, 0},  {{u"0"}, 0},       {{u"01"}, 0},
      {{u" 1"}, 0}, {{u"１"}, 0}, {{u"-1"}, 0},      {{u""}, 0},
      {{u"1"}, 1},  {{u"2"}, 2},  {{u"1", u"2"}, 1}, {{u"2", u"x", u"1"}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TForm1::RunModeFromArgs(c.args), c.mode)
        << "first argument: " << (c.args.empty() ? "(none)" : platform::ToUtf8(c.args[0]));
  }
}

TEST(RunControl, ProcessingRunInEmptyFolderWritesLayerGroupAndLayer) {
  TempDir dir;
  RunResult r = RunForm(dir, {u"1"});
  EXPECT_EQ(r.runMode, 1);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"lg0", "ly0"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "k524.dat"))
      << "a processing run never saves settings";
}

TEST(RunControl, OutputStartsWithBzThenHostsCurrentLayerGroupAndLayer) {
  TempDir dir;
  WriteBytes(dir / "JWC_TEMP.TXT", CrLf({"hq", "bz", "lgA", "ly3", "lg2", "ly1"}));
  RunForm(dir, {u"2"});
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"bz", "lgA", "ly3"}));
}

TEST(RunControl, SettingsRunLeavesExchangeFileUntouched) {
  TempDir dir;
  const std::string input = CrLf({"hq", "lg1", "ly2", "0 0 10 0"});
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  for (Text arg : {u"", u"3", u"１"}) {
    RunResult r = RunForm(dir, {arg});
    EXPECT_EQ(r.runMode, 0);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), input);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "k524.dat")) << "cancel saves nothing";
}

TEST(RunControl, FailedProcessingWritesEmptyFormAndTellsTheUser) {
  TempDir dir;
  WriteBytes(dir / "JWC_TEMP.TXT", CrLf({"hq", "bz", "lg1", "ly2", "0 0 10 0"}));
  RunResult r = RunForm(dir, {u"1"}, [](TJGdata& jg, const TOneLineTable&, int) {
    jg.S_Line(0, 0, 5, 5);  // sent before the failure: must not reach the file
    throw std::runtime_error("injected failure");
  });
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}))
      << "the host must read back nothing to draw, not its own input";
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(platform::ToUtf8(r.errors[0]).find("injected failure"), std::string::npos);
  EXPECT_NE(r.exitCode, 0);
}

TEST(RunControl, ExchangeFileThatCannotBeWrittenIsReported) {
  TempDir dir;
  std::filesystem::create_directory(dir / "JWC_TEMP.TXT");  // a folder in the file's place
  RunResult r = RunForm(dir, {u"1"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.errors.size(), 1u);
}

TEST(RunControl, CopiesOnTheSelectionDrawNothingAndTellTheUserWhatToDo) {
  // The real engine: mode 1 with the default interval 0, mode 2 with the
  // side point on the line. Each message says what to change.
  struct Case {
    Text mode;
    const char* sidePoint;
    const char* advice;
  } cases[] = {
      {u"1", "hp2 5 5", "k524_settings.bat"},
      {u"2", "hp2 5 0", "2 点目"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.mode));
    TempDir dir;
    WriteBytes(dir / "JWC_TEMP.TXT",
               CrLf({"hq", "bz", "lg1", "ly2", "hp1 0 0", c.sidePoint, "0 0 10 0"}));
    RunResult r = RunForm(dir, {c.mode});
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
    EXPECT_NE(r.exitCode, 0);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(platform::ToUtf8(r.errors[0]).find(c.advice), std::string::npos)
        << platform::ToUtf8(r.errors[0]);
  }
}

}  // namespace
}  // namespace k524
