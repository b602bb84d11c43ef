// Writes that fail: a full disk part way through, a folder that takes no
// files, an exchange file that cannot be replaced. A failed write never
// leaves a half-written file, never costs the user the previous settings,
// and is never passed off as success.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "host_run.h"
#include "test_support.h"
#include "ui/forms.h"

namespace k524 {
namespace {

namespace fs = std::filesystem;
using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Turns the injected write failure on for one scope.
class DiskFull {
 public:
  explicit DiskFull(long room) { platform::SetWriteFailureForTesting(room); }
  ~DiskFull() { platform::SetWriteFailureForTesting(-1); }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;
};

// The main form of a program installed as dir/k524.exe, with the errors it
// reports collected.
struct Program {
  TForm2 form2;
  TForm1 form1;
  std::vector<Text> errors;
  Program(const TempDir& dir, std::vector<Text> args)
      : form1(test::ToText(dir / "k524.exe"), std::move(args), form2) {
    form1.ReportError = [this](const Text&, const Text& message) { errors.push_back(message); };
    form1.ShowModalForm2 = [](TForm2&) {};
  }
};

const std::string kInput =
    CrLf({"hq", "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", "lg0", "ly0",
          "lc2", "lt1", "hp1 0 0", "hp2 0 1", "0 0 10 0", "10 0 10 10"});

const std::string kSettings = test::SettingsFile({.left = 120,
                                                  .top = 80,
                                                  .listLeft = 300,
                                                  .listTop = 200,
                                                  .dist = 10,
                                                  .col = 3,
                                                  .ltp = 2,
                                                  .cnt = 2,
                                                  .dists = "100,200",
                                                  .widths = "-1,0",
                                                  .counts = "1,2"});

TEST(FailedWrites, ExchangeFileOnAFullDisk) {
  // No room at all, room for a part of the first line, room for all but the
  // last byte: the host never finds a half-written answer, nor its own input
  // (it would draw the selection twice). The empty answer "hq" takes the
  // file's place where it fits; otherwise no file is left.
  for (long room : {0L, 3L, 40L}) {
    for (bool utf8 : {false, true}) {
      SCOPED_TRACE("room " + std::to_string(room) + (utf8 ? ", UTF-8 input" : ", ANSI input"));
      TempDir dir;
      WriteBytes(dir / "JWC_TEMP.TXT", (utf8 ? "\xEF\xBB\xBF" : "") + kInput);
      WriteBytes(dir / "k524.dat", kSettings);
      Program p(dir, {u"1"});
      {
        DiskFull full(room);
        p.form1.FormShow();
      }
      EXPECT_NE(p.form1.ExitCode, 0);
      EXPECT_EQ(p.errors.size(), 1u);
      const std::string empty = std::string(utf8 ? "\xEF\xBB\xBF" : "") + "hq\r\n";
      if (room >= static_cast<long>(empty.size())) {
        EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), empty);
      } else {
        EXPECT_FALSE(fs::exists(dir / "JWC_TEMP.TXT"));
      }
      EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
      EXPECT_EQ(ReadBytes(dir / "k524.dat"), kSettings);
    }
  }
}

TEST(FailedWrites, FullDiskWithRoomToSpareIsNoFailure) {
  // The same run with more room than the answer needs.
  TempDir dir;
  WriteBytes(dir / "JWC_TEMP.TXT", kInput);
  WriteBytes(dir / "k524.dat", kSettings);
  Program p(dir, {u"1"});
  {
    DiskFull full(1 << 20);
    p.form1.FormShow();
  }
  EXPECT_EQ(p.form1.ExitCode, 0);
  EXPECT_TRUE(p.errors.empty());
  EXPECT_TRUE(ReadBytes(dir / "JWC_TEMP.TXT").starts_with("lg0\r\nly0\r\n"));
}

TEST(FailedWrites, ExchangeFileThatIsAFolder) {
  // JWC_TEMP.TXT cannot be opened for reading or writing at all; the folder
  // of that name is not the program's to delete.
  TempDir dir;
  fs::create_directory(dir / "JWC_TEMP.TXT");
  WriteBytes(dir / "JWC_TEMP.TXT" / "keep", "x");
  Program p(dir, {u"2"});
  p.form1.FormShow();
  EXPECT_NE(p.form1.ExitCode, 0);
  EXPECT_EQ(p.errors.size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir / "JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT" / "keep"), "x");
}

TEST(FailedWrites, ReadOnlyExchangeFile) {
  TempDir dir;
  WriteBytes(dir / "JWC_TEMP.TXT", kInput);
  fs::permissions(dir / "JWC_TEMP.TXT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bool blocked = !std::ofstream(dir / "JWC_TEMP.TXT", std::ios::app);
  if (!blocked) {
    fs::permissions(dir / "JWC_TEMP.TXT", fs::perms::owner_all);
    GTEST_SKIP() << "a read-only file is still writable here (as root)";
  }
  Program p(dir, {u"1"});
  p.form1.FormShow();
  fs::permissions(dir / "JWC_TEMP.TXT", fs::perms::owner_all, fs::perm_options::add);
  // The answer is written beside the file and renamed over it: where the
  // folder allows that (POSIX), the read-only file is replaced whole.
  // Otherwise the run fails, and the file holds the empty answer, the
  // untouched input (nothing could be written at all), or nothing: never a part.
  if (p.form1.ExitCode == 0) {
    EXPECT_TRUE(p.errors.empty());
    EXPECT_TRUE(ReadBytes(dir / "JWC_TEMP.TXT").starts_with("lg0\r\nly0\r\n"));
    return;
  }
  EXPECT_EQ(p.errors.size(), 1u);
  if (fs::exists(dir / "JWC_TEMP.TXT")) {
    const std::string left = ReadBytes(dir / "JWC_TEMP.TXT");
    EXPECT_TRUE(left == kInput || left == "hq\r\n") << left;
  }
}

// A settings run closed with OK: the dialog's values are saved by OK.
void SaveFromDialog(Program& p) {
  p.form1.FormShow();
  ASSERT_EQ(p.form1.RunMode, 0);
  p.form1.Button1Click();
}

TEST(FailedWrites, SettingsSaveOnAFullDiskKeepsTheOldFile) {
  for (long room : {0L, 1L, 20L, static_cast<long>(kSettings.size()) - 1}) {
    SCOPED_TRACE("room " + std::to_string(room));
    TempDir dir;
    WriteBytes(dir / "JWC_TEMP.TXT", kInput);
    WriteBytes(dir / "k524.dat", kSettings);
    Program p(dir, {});
    p.form1.FormShow();
    // Something to save that differs from the file: the window moved.
    p.form1.Window.Left = 400;
    {
      DiskFull full(room);
      p.form1.Button1Click();
    }
    EXPECT_EQ(ReadBytes(dir / "k524.dat"), kSettings);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "hq\r\n") << "a settings run leaves nothing to draw";
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(entry.path().filename() == "k524.dat" ||
                  entry.path().filename() == "JWC_TEMP.TXT")
          << "left behind: " << entry.path().filename();
    EXPECT_FALSE(p.form1.Window.Closed) << "the dialog stays open with what was typed";
    EXPECT_EQ(p.errors.size(), 1u);
  }
}

TEST(FailedWrites, SettingsSaveIntoAFolderThatTakesNoFilesLeavesNone) {
  TempDir dir;
  Program p(dir, {});
  {
    DiskFull full(0);
    SaveFromDialog(p);
  }
  EXPECT_FALSE(fs::exists(dir / "k524.dat"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(p.form1.Window.Closed);
  EXPECT_EQ(p.errors.size(), 1u);
}

// Opens the dialog on the settings in `dir`, moves the window and saves
// with OK under the given conditions.
void MoveAndSave(Program& p, long diskRoom, bool noNewFiles) {
  p.form1.FormShow();
  ASSERT_EQ(p.form1.RunMode, 0);
  p.form1.Window.Left = 400;
  DiskFull full(diskRoom);
  if (noNewFiles) platform::SetCreateRefusedForTesting(true);
  p.form1.Button1Click();
  platform::SetCreateRefusedForTesting(false);
}

TEST(FailedWrites, SettingsSaveThatSucceedsReplacesTheFile) {
  TempDir dir;
  WriteBytes(dir / "k524.dat", kSettings);
  Program p(dir, {});
  MoveAndSave(p, -1, false);
  EXPECT_EQ(p.form1.ExitCode, 0);
  EXPECT_TRUE(p.errors.empty());
  const std::string saved = ReadBytes(dir / "k524.dat");
  EXPECT_TRUE(
      saved.starts_with("\xEF\xBB\xBF"
                        "400\r\n80\r\n"))
      << saved;
}

bool OnlyFilesLeft(const TempDir& dir, const std::vector<std::string>& names) {
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (std::find(names.begin(), names.end(), entry.path().filename().string()) == names.end())
      return false;
  }
  return true;
}

TEST(FailedWrites, SettingsSaveWhereOnlyTheFileIsWritableWritesInPlace) {
  // A shorter old file and a longer one: the new content must not keep a
  // tail of the old.
  for (const std::string& old : {kSettings, kSettings + std::string(300, ' ') + "\r\n"}) {
    TempDir dir;
    WriteBytes(dir / "k524.dat", old);
    Program p(dir, {});
    MoveAndSave(p, -1, true);
    EXPECT_EQ(p.form1.ExitCode, 0);
    EXPECT_TRUE(p.errors.empty());
    const std::string saved = ReadBytes(dir / "k524.dat");
    EXPECT_TRUE(
        saved.starts_with("\xEF\xBB\xBF"
                          "400\r\n80\r\n"))
        << saved;
    EXPECT_TRUE(saved.ends_with("\r\n1,2\r\n")) << saved;
    EXPECT_TRUE(OnlyFilesLeft(dir, {"k524.dat"}));
  }
}

TEST(FailedWrites, SettingsSaveInPlaceThatFailsKeepsTheOldContent) {
  // Room for the old content but not for the new, longer one.
  const std::string old = "\xEF\xBB\xBF" + CrLf({"120", "80"});
  TempDir dir;
  WriteBytes(dir / "k524.dat", old);
  Program p(dir, {});
  MoveAndSave(p, 20, true);
  EXPECT_EQ(ReadBytes(dir / "k524.dat"), old);
  EXPECT_FALSE(p.form1.Window.Closed);
  EXPECT_EQ(p.errors.size(), 1u);
  EXPECT_TRUE(OnlyFilesLeft(dir, {"k524.dat"}));
}

TEST(FailedWrites, SettingsSaveInAFolderThatTakesNoFilesCreatesNone) {
  TempDir dir;
  Program p(dir, {});
  MoveAndSave(p, -1, true);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(p.form1.Window.Closed);
  EXPECT_EQ(p.errors.size(), 1u);
}

#ifndef _WIN32
TEST(FailedWrites, SettingsSaveKeepsPermissionsAndFollowsALink) {
  TempDir dir, elsewhere;
  WriteBytes(elsewhere / "shared.dat", kSettings);
  fs::permissions(elsewhere / "shared.dat",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(elsewhere / "shared.dat", dir / "k524.dat");
  Program p(dir, {});
  MoveAndSave(p, -1, false);
  EXPECT_EQ(p.form1.ExitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "k524.dat"));
  EXPECT_TRUE(ReadBytes(elsewhere / "shared.dat")
                  .starts_with("\xEF\xBB\xBF"
                               "400\r\n"));
  EXPECT_EQ(fs::status(elsewhere / "shared.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(OnlyFilesLeft(elsewhere, {"shared.dat"}));
}

TEST(FailedWrites, SettingsSaveInAReadOnlyFolderWritesTheFileInPlace) {
  // The real case behind the in-place save; root may create files anyway.
  TempDir dir;
  WriteBytes(dir / "k524.dat", kSettings);
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool blocked = !std::ofstream(dir / "probe");
  if (!blocked) {
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::remove(dir / "probe");
    GTEST_SKIP() << "a read-only folder still takes files here (as root)";
  }
  Program p(dir, {});
  MoveAndSave(p, -1, false);
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(p.form1.ExitCode, 0);
  EXPECT_TRUE(ReadBytes(dir / "k524.dat")
                  .starts_with("\xEF\xBB\xBF"
                               "400\r\n"));
}
#endif

TEST(FailedWrites, ProcessingRunNeverTouchesTheSettings) {
  // Even when its own write fails.
  for (long room : {-1L, 0L}) {
    TempDir dir;
    WriteBytes(dir / "JWC_TEMP.TXT", kInput);
    WriteBytes(dir / "k524.dat", kSettings);
    Program p(dir, {u"1"});
    {
      DiskFull full(room);
      p.form1.FormShow();
    }
    EXPECT_EQ(ReadBytes(dir / "k524.dat"), kSettings);
  }
}

}  // namespace
}  // namespace k524
