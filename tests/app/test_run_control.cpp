// Run control in-process: run modes, the order of the first output lines,
// the write-back, and what happens when the processing fails.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "host_run.h"
#include "test_support.h"
#include "ui/forms.h"

namespace k524 {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::SettingsFile;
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

TEST(RunControl, RunModeIsExactlyOneTwoOrThree) {
  struct Case {
    std::vector<Text> args;
    int mode;
  } cases[] = {
      {{}, 0},           {{u"3"}, 3},
      {{u"0"}, 0},       {{u"01"}, 0},
      {{u"03"}, 0},      {{u"4"}, 0},
      {{u" 1"}, 0},      {{u"１"}, 0},
      {{u"-1"}, 0},      {{u""}, 0},
      {{u"1"}, 1},       {{u"2"}, 2},
      {{u"1", u"2"}, 1}, {{u"2", u"x", u"1"}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TForm1::RunModeFromArgs(c.args), c.mode)
        << "first argument: " << (c.args.empty() ? "(none)" : platform::ToUtf8(c.args[0]));
  }
}

// Settings with count `cnt` and interval `dist`, as the dialog saves them.
void WriteSettings(const TempDir& dir, const char* dist, const char* cnt) {
  WriteBytes(dir / "k524.dat",
             "\xEF\xBB\xBF" + CrLf({"50", "50", "0", "0", dist, "0", "0", "0", "-1", cnt}));
}

// Nothing to offset: "hq", a message saying what to select (or that the
// file is missing), exit code 1. A count of 0 asked for nothing and is no
// mistake: the layer lines only, no message.
TEST(RunControl, NothingToOffsetIsToldUnlessTheCountIsZero) {
  struct Case {
    const char* name;
    const char* input;  // nullptr: no JWC_TEMP.TXT
    const char* cnt;
    std::string output;
    const char* told;  // nullptr: silent
  } cases[] = {
      {"no exchange file", nullptr, "1", CrLf({"hq"}), "見つからない"},
      {"nothing selected", "hq\r\nlg1\r\nly2\r\nhp1 0 0\r\nhp2 5 5\r\n", "1", CrLf({"hq"}),
       "線・円弧・円・楕円を範囲選択"},
      {"text only", "hq\r\nlg1\r\nly2\r\nch 0 0 1 0 \"abc\r\n", "3", CrLf({"hq"}),
       "線・円弧・円・楕円を範囲選択"},
      {"count 0, nothing selected", "hq\r\nlg1\r\nly2\r\n", "0", CrLf({"lg1", "ly2"}), nullptr},
      {"count 0, a line selected", "hq\r\nlg1\r\nly2\r\n0 0 10 0\r\n", "0", CrLf({"lg1", "ly2"}),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteSettings(dir, "10", c.cnt);
    if (c.input) WriteBytes(dir / "JWC_TEMP.TXT", c.input);
    for (Text mode : {u"1", u"2"}) {
      RunResult r = RunForm(dir, {mode});
      EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), c.output);
      if (c.told) {
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(platform::ToUtf8(r.errors[0]).find(c.told), std::string::npos)
            << platform::ToUtf8(r.errors[0]);
      } else {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.errors.empty());
      }
      if (c.input)
        WriteBytes(dir / "JWC_TEMP.TXT", c.input);
      else
        std::filesystem::remove(dir / "JWC_TEMP.TXT");
    }
    EXPECT_TRUE(c.input || c.told) << "a processing run never saves settings";
    EXPECT_EQ(ReadBytes(dir / "k524.dat").substr(0, 3), "\xEF\xBB\xBF");
  }
}

TEST(RunControl, OutputStartsWithBzThenHostsCurrentLayerGroupAndLayer) {
  TempDir dir;
  WriteSettings(dir, "10", "0");
  WriteBytes(dir / "JWC_TEMP.TXT", CrLf({"hq", "bz", "lgA", "ly3", "lg2", "ly1", "0 0 1 0"}));
  RunForm(dir, {u"2"});
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"bz", "lgA", "ly3"}));
}

// After a settings run the host reads the file back: "hq" (nothing to
// draw, the input's byte-order mark kept), never an earlier answer. No file
// is made where the host left none.
TEST(RunControl, SettingsRunLeavesNothingToDraw) {
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    TempDir dir;
    for (Text arg : {u"", u"0", u"１"}) {
      WriteBytes(dir / "JWC_TEMP.TXT", mark + CrLf({"lg1", "ly2", "lc3", "0 0 10 0"}));
      RunResult r = RunForm(dir, {arg});
      EXPECT_EQ(r.runMode, 0);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), mark + CrLf({"hq"}));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "k524.dat")) << "cancel saves nothing";
  }
  TempDir empty;
  RunForm(empty, {});
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

// The ask run ("3"): the dialog over a processing run. OK saves and draws
// exactly what a run in mode 1 with the saved settings draws; cancel draws
// nothing and saves nothing.
TEST(RunControl, AskRunOkSavesAndDrawsCancelDrawsNothing) {
  const std::string input = CrLf({"hq", "lg1", "ly2", "hp1 0 0", "hp2 5 5", "0 0 100 0"});
  TempDir plain;
  WriteSettings(plain, "25", "2");
  WriteBytes(plain / "JWC_TEMP.TXT", input);
  ASSERT_EQ(RunForm(plain, {u"1"}).exitCode, 0);
  const std::string drawn = ReadBytes(plain / "JWC_TEMP.TXT");
  ASSERT_NE(drawn.find(" 25 100 25\r\n"), std::string::npos) << drawn;

  TempDir dir;
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  TForm2 form2;
  TForm1 form1(test::ToText(dir / "k524.exe"), {u"3"}, form2);
  std::vector<Text> errors;
  form1.ReportError = [&](const Text&, const Text& message) { errors.push_back(message); };
  form1.FormShow();
  ASSERT_EQ(form1.RunMode, 3);
  ASSERT_TRUE(form1.Window.Visible);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"})) << "nothing to draw while asking";
  form1.ComboBox1.Text_ = u"２５";
  form1.ComboBox5.Text_ = u"2";
  form1.Button1Click();
  EXPECT_TRUE(form1.Window.Closed);
  EXPECT_EQ(form1.ExitCode, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), drawn);
  EXPECT_TRUE(ReadBytes(dir / "k524.dat").starts_with(ReadBytes(plain / "k524.dat")));

  // Cancel: the saved settings stay, the host finds nothing to draw.
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  const std::string saved = ReadBytes(dir / "k524.dat");
  RunResult r = RunForm(dir, {u"3"});  // shows, then cancel
  EXPECT_EQ(r.runMode, 3);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
  EXPECT_EQ(ReadBytes(dir / "k524.dat"), saved);
}

// OK in the ask run with an interval of 0 or nothing selected: the same
// message and "hq" as a processing run, the settings saved all the same.
TEST(RunControl, AskRunReportsWhatARunInModeOneReports) {
  for (const char* selection : {"0 0 100 0", "ch 0 0 1 0 \"abc"}) {
    SCOPED_TRACE(selection);
    TempDir dir;
    WriteBytes(dir / "JWC_TEMP.TXT", CrLf({"hq", "hp1 0 0", "hp2 5 5", selection}));
    TForm2 form2;
    TForm1 form1(test::ToText(dir / "k524.exe"), {u"3"}, form2);
    std::vector<Text> errors;
    form1.ReportError = [&](const Text&, const Text& message) { errors.push_back(message); };
    form1.FormShow();
    form1.Button1Click();  // the defaults: interval 0
    EXPECT_TRUE(form1.Window.Closed);
    EXPECT_EQ(form1.ExitCode, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "k524.dat"));
  }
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

TEST(RunControl, AnswerTooLargeDrawsNothingAndNamesTheCountThatFits) {
  // The real engine with the largest count on a 3-line wall: refused before
  // anything is written, and the message gives the count to set.
  TempDir dir;
  WriteBytes(dir / "k524.dat", test::SettingsFile({.dist = 10, .cnt = 2147483647}));
  WriteBytes(dir / "JWC_TEMP.TXT", CrLf({"hq", "lg1", "ly2", "hp1 0 0", "hp2 5 5", "0 0 10 0",
                                         "10 0 10 10", "10 10 0 10"}));
  RunResult r = RunForm(dir, {u"1"});
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
  EXPECT_NE(r.exitCode, 0);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(platform::ToUtf8(r.errors[0]).find("「複線回数：」を 3333333 以下"), std::string::npos)
      << platform::ToUtf8(r.errors[0]);
}

// A failure at any stage of a processing run, injected: the file holds "hq"
// (with the mark when the input had one), the user is told what went wrong
// and the exit code is not 0.
TEST(RunControl, FailureAtEveryStageLeavesHqAndTellsTheUser) {
  using platform::ReadFailure;
  struct Stage {
    const char* name;
    const char16_t* unreadable;  // file whose reading fails, or null
    ReadFailure kind;
    long diskRoom;  // bytes before writes fail, or -1
    std::function<void(TJGdata&, const TOneLineTable&, int)> processor;
    const char* told;  // part of the message
    bool inputRead;    // the input's mark is known, and kept
  };
  const auto throws = [](TJGdata& jg, const TOneLineTable&, int) {
    jg.S_Line(0, 0, 5, 5);
    throw std::runtime_error("injected failure");
  };
  const auto exhausts = [](TJGdata& jg, const TOneLineTable&, int) {
    jg.S_Line(0, 0, 5, 5);
    throw std::bad_alloc();
  };
  const Stage stages[] = {
      {"settings file, I/O error", u"k524.dat", ReadFailure::IoError, -1, nullptr, "設定ファイル",
       true},
      {"settings file, out of memory", u"k524.dat", ReadFailure::OutOfMemory, -1, nullptr, "メモリ",
       false},
      {"exchange file, I/O error", u"JWC_TEMP.TXT", ReadFailure::IoError, -1, nullptr,
       "Jw_cad から渡された", false},
      {"exchange file, out of memory", u"JWC_TEMP.TXT", ReadFailure::OutOfMemory, -1, nullptr,
       "メモリ", false},
      {"processing, error", nullptr, ReadFailure::IoError, -1, throws, "injected failure", true},
      {"processing, out of memory", nullptr, ReadFailure::IoError, -1, exhausts, "メモリ", true},
      {"writing, disk full", nullptr, ReadFailure::IoError, 20, nullptr, "Jw_cad に返す", true},
  };
  for (const Stage& stage : stages) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(std::string(stage.name) + (mark.empty() ? "" : ", UTF-8 input"));
      TempDir dir;
      WriteBytes(dir / "k524.dat", SettingsFile({.dist = 10, .cnt = 3}));
      WriteBytes(dir / "JWC_TEMP.TXT",
                 mark + CrLf({"hq", "lg1", "ly2", "hp1 0 0", "hp2 5 5", "0 0 100 0"}));
      if (stage.unreadable) platform::SetReadFailureForTesting(stage.unreadable, stage.kind);
      platform::SetWriteFailureForTesting(stage.diskRoom);
      RunResult r = RunForm(dir, {u"1"}, stage.processor);
      platform::SetReadFailureForTesting(u"");
      platform::SetWriteFailureForTesting(-1);
      EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), (stage.inputRead ? mark : "") + CrLf({"hq"}));
      EXPECT_NE(r.exitCode, 0);
      ASSERT_EQ(r.errors.size(), 1u);
      EXPECT_NE(platform::ToUtf8(r.errors[0]).find(stage.told), std::string::npos)
          << platform::ToUtf8(r.errors[0]);
    }
  }
}

TEST(RunControl, UnreadableFilesDoNotStopASettingsRun) {
  TempDir dir;
  const std::string input = CrLf({"hq", "lg1", "ly2", "0 0 10 0"});
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  WriteBytes(dir / "k524.dat", CrLf({"50", "50"}));
  for (const char16_t* name : {u"k524.dat", u"JWC_TEMP.TXT"}) {
    platform::SetReadFailureForTesting(name);
    RunResult r = RunForm(dir, {});
    platform::SetReadFailureForTesting(u"");
    EXPECT_EQ(r.runMode, 0);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), CrLf({"hq"}));
    WriteBytes(dir / "JWC_TEMP.TXT", input);
  }
}

// Without its own folder the program has no exchange file: it must not use
// the one in the current directory.
TEST(RunControl, UnknownProgramFolderTouchesNothing) {
  TempDir dir;
  const std::string input = CrLf({"hq", "lg1", "ly2", "0 0 10 0"});
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  TForm2 form2;
  TForm1 form1(Text(), {u"1"}, form2);
  std::vector<Text> errors;
  form1.ReportError = [&](const Text&, const Text& message) { errors.push_back(message); };
  form1.FormShow();
  std::filesystem::current_path(before);
  EXPECT_NE(form1.ExitCode, 0);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), input);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace k524
