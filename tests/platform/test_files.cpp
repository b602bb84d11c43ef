// Files, the program's own path, the Escape key and the test hooks.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "support/test_support.h"
#ifndef _WIN32
#include "platform/posix/program_path.h"
#endif

namespace k524::platform {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::ToText;
using test::WriteBytes;

// Every byte value from 0 to 255 once, in order, so a write or read that changed, dropped or
// stopped at any byte, zero included, shows up as a mismatch.
std::string AllByteValues() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// Turns the simulated full disk off again whatever the test's outcome.
struct WriteFailureGuard {
  // The count is the room the simulated disk has left, in bytes: with 3, "abcdef" gets only "abc"
  // onto the disk below; -1 switches the simulation off again.
  explicit WriteFailureGuard(long bytes) { SetWriteFailureForTesting(bytes); }
  ~WriteFailureGuard() { SetWriteFailureForTesting(-1); }
};

// The name holds kanji, kana and a blank; reading it back through std::filesystem::path built from
// the same UTF-16 text shows that the name created on disk is the one the standard library would
// use.
TEST(Files, WriteAndReadBytesUnderAJapaneseName) {
  TempDir dir;
  const Text name = ToText(dir.path()) + u"/連続複線 テスト.txt";
  ASSERT_TRUE(WriteFileBytes(name, AllByteValues()));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(name, back));
  EXPECT_EQ(back, AllByteValues());
  EXPECT_TRUE(FileExists(name));
  EXPECT_EQ(ReadBytes(std::filesystem::path(name)), AllByteValues());
}

// The 5000-byte old file makes a write that did not truncate leave trailing 'x' bytes behind;
// writing nothing must still leave an empty file.
TEST(Files, WritingTruncatesAndEmptyContentIsAFile) {
  TempDir dir;
  const Text name = ToText(dir / "a.txt");
  WriteBytes(dir / "a.txt", std::string(5000, 'x'));
  ASSERT_TRUE(WriteFileBytes(name, "hq\r\n"));
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "hq\r\n");
  ASSERT_TRUE(WriteFileBytes(name, ""));
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "");
  EXPECT_TRUE(FileExists(name));
}

// A failed read clears its out parameter ("left over" becomes empty) rather than keeping stale
// bytes, and writing to a folder's own path fails instead of touching the folder.
TEST(Files, FailuresReportFalse) {
  TempDir dir;
  std::string bytes = "left over";
  EXPECT_FALSE(ReadFileBytes(ToText(dir / "missing.txt"), bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(WriteFileBytes(ToText(dir / "no-such-folder" / "a.txt"), "x"));
  EXPECT_FALSE(WriteFileBytes(ToText(dir.path()), "x"));  // a folder
  EXPECT_FALSE(RemoveFile(ToText(dir / "missing.txt")));
  EXPECT_FALSE(ReplaceFile(ToText(dir / "missing.txt"), ToText(dir / "b.txt")));
}

// FileExists is false for a directory, and RemoveFile refuses one and leaves it in place.
TEST(Files, ExistsOnlyForFiles) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "x");
  std::filesystem::create_directory(dir / "sub");
  EXPECT_TRUE(FileExists(ToText(dir / "a.txt")));
  EXPECT_FALSE(FileExists(ToText(dir / "sub")));
  EXPECT_FALSE(FileExists(ToText(dir / "missing.txt")));
  EXPECT_FALSE(RemoveFile(ToText(dir / "sub")));
  EXPECT_TRUE(std::filesystem::exists(dir / "sub"));
}

#ifndef _WIN32
// A link counts as a file only when it resolves to a file: a dangling link or a link to a folder
// does not.
TEST(Files, LinksAreFollowed) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "x");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link.txt");
  std::filesystem::create_symlink(dir / "gone.txt", dir / "dangling.txt");
  std::filesystem::create_directory_symlink(dir.path(), dir / "folder-link");
  EXPECT_TRUE(FileExists(ToText(dir / "link.txt")));
  EXPECT_FALSE(FileExists(ToText(dir / "dangling.txt")));
  EXPECT_FALSE(FileExists(ToText(dir / "folder-link")));
}

// The title and message come out as UTF-8 on standard error, joined by ": " and ended by one LF.
TEST(System, ErrorsGoToStandardError) {
  testing::internal::CaptureStderr();
  ReportError(u"k524－連続複線", u"書けません");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "k524－連続複線: 書けません\n");
}
#endif

// ReplaceFile moves the source over an existing target, whose old content is lost and the source
// name gone; the second call shows a missing target is no failure.
TEST(Files, RemoveAndReplace) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "new");
  WriteBytes(dir / "b.txt", "old content");
  ASSERT_TRUE(ReplaceFile(ToText(dir / "a.txt"), ToText(dir / "b.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.txt"));
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "new");
  ASSERT_TRUE(ReplaceFile(ToText(dir / "b.txt"), ToText(dir / "c.txt")));  // no target yet
  EXPECT_EQ(ReadBytes(dir / "c.txt"), "new");
  EXPECT_TRUE(RemoveFile(ToText(dir / "c.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir / "c.txt"));
}

// The two names differ although both come from the same base, and both start with the base plus
// "." and end in ".tmp".
TEST(Files, TemporaryFilesAreNewAndUnpredictable) {
  TempDir dir;
  const Text base = ToText(dir / "JWC_TEMP.TXT");
  Text first, second;
  {
    // The name of the file created is returned through the second argument; the files stay on disk
    // after these writers go out of scope, so two remain afterwards.
    const auto a = CreateTempFileBeside(base, first);
    const auto b = CreateTempFileBeside(base, second);
    ASSERT_TRUE(a->ok());
    ASSERT_TRUE(b->ok());
    EXPECT_TRUE(a->Write("a") && a->Close());
  }
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with(base + u".") && first.ends_with(u".tmp"));
  EXPECT_EQ(test::TempFilesIn(dir.path()).size(), 2u);
  // Creating anew refuses an existing file and does not truncate it.
  FileWriter again(first, FileWriter::Open::CreateNew);
  // CreateNew fails on a name that already exists, and the "a" written earlier shows the file was
  // not truncated by the attempt.
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(ReadBytes(dir.path() / std::filesystem::path(first).filename()), "a");
}

#ifndef _WIN32
// CreateNew must fail on a link whether its target exists or not: the existing target keeps "keep"
// and the missing one is not created through the link.
TEST(Files, CreatingNewNeverFollowsALink) {
  TempDir dir, elsewhere;
  WriteBytes(elsewhere / "victim.txt", "keep");
  std::filesystem::create_symlink(elsewhere / "victim.txt", dir / "planted.tmp");
  std::filesystem::create_symlink(elsewhere / "absent.txt", dir / "dangling.tmp");
  for (const char* name : {"planted.tmp", "dangling.tmp"}) {
    FileWriter file(ToText(dir / name), FileWriter::Open::CreateNew);
    EXPECT_FALSE(file.ok()) << name;
  }
  EXPECT_EQ(ReadBytes(elsewhere / "victim.txt"), "keep");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "absent.txt"));
}
#endif

// Written in place, the file is never longer than the new content, and a
// shorter old content is simply overwritten.
TEST(Files, WritingInPlace) {
  TempDir dir;
  const auto path = dir / "k524.dat";
  // Both a longer and a shorter old content end up exactly as "new\r\n": no tail of the longer one
  // may remain.
  for (const std::string old : {"a much longer old content\r\n1\r\n", "ab"}) {
    WriteBytes(path, old);
    ASSERT_TRUE(WriteInPlace(ToText(path), "new\r\n"));
    EXPECT_EQ(ReadBytes(path), "new\r\n");
  }
  EXPECT_FALSE(WriteInPlace(ToText(dir / "absent.dat"), "x"));  // never creates
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.dat"));
}

// The out parameters start as wrong values, so the checks prove LoadTextFile overwrites both; no
// U+FFFD means every byte of the fixture decoded.
TEST(Files, LoadsTheHostsShiftJisFile) {
  Text text = u"stale";
  TextEncoding encoding = TextEncoding::Utf8Bom;
  ASSERT_TRUE(LoadTextFile(ToText(test::FixturePath("host-line-shift-jis.txt")), text, encoding));
  EXPECT_EQ(encoding, TextEncoding::Ansi);
  EXPECT_EQ(text.substr(0, 20), u"hq\r\nfile=\r\nhk 0\r\nhs ");
  EXPECT_NE(text.find(u"\r\ncn\"$<ＭＳ ゴシック>\r\n#\r\n -5000 0 5000 0\r\n"), Text::npos);
  EXPECT_EQ(text.find(u'\uFFFD'), Text::npos);
}

// Each case holds the same text, "hq 線", in one of the four forms that LoadTextFile tells apart.
TEST(Files, LoadsEachMarkedEncoding) {
  TempDir dir;
  struct Case {
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"\xEF\xBB\xBFhq \xE7\xB7\x9A", TextEncoding::Utf8Bom},
      {std::string("\xFF\xFEh\0q\0 \0\xDA\x7D", 10), TextEncoding::Utf16LE},
      {std::string("\xFE\xFF\0h\0q\0 \x7D\xDA", 10), TextEncoding::Utf16BE},
      {"hq \x90\xFC", TextEncoding::Ansi},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "t.txt", c.bytes);
    Text text;
    TextEncoding encoding = TextEncoding::Ansi;
    ASSERT_TRUE(LoadTextFile(ToText(dir / "t.txt"), text, encoding));
    EXPECT_EQ(text, u"hq 線");
    EXPECT_EQ(encoding, c.encoding);
  }
  Text text = u"stale";
  TextEncoding encoding = TextEncoding::Utf8Bom;
  // A missing file reports false and empties the text instead of leaving "stale".
  EXPECT_FALSE(LoadTextFile(ToText(dir / "missing.txt"), text, encoding));
  EXPECT_EQ(text, u"");
}

// The content is 16 million ASCII bytes, so the UTF-16 text must have exactly as many units; a
// short read would fail the size check or the last-line check.
TEST(Files, AMillionLinesLoadWhole) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 1000000; ++i) bytes += "-5000 0 5000 0\r\n";
  WriteBytes(dir / "big.txt", bytes);
  Text text;
  TextEncoding encoding = TextEncoding::Utf8Bom;
  ASSERT_TRUE(LoadTextFile(ToText(dir / "big.txt"), text, encoding));
  EXPECT_EQ(text.size(), bytes.size());
  EXPECT_EQ(text.substr(text.size() - 16), u"-5000 0 5000 0\r\n");
  EXPECT_EQ(EncodeText(text, false), bytes);
}

// With room for 3 bytes, a 6-byte write fails yet leaves the 3 that fit; a write of exactly 3
// succeeds.
TEST(TestHooks, AFullDiskCutsTheWriteShort) {
  TempDir dir;
  const Text name = ToText(dir / "a.txt");
  {
    WriteFailureGuard full(3);
    EXPECT_FALSE(WriteFileBytes(name, "abcdef"));
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "abc");
    EXPECT_TRUE(WriteFileBytes(name, "abc"));  // fits exactly
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "abc");
  }
  {
    // With no room at all the write fails and the file is still truncated to empty, so opening
    // happens before the failed write.
    WriteFailureGuard full(0);
    EXPECT_FALSE(WriteFileBytes(name, "x"));
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "");
  }
  EXPECT_TRUE(WriteFileBytes(name, "abcdef"));
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "abcdef");
}

// Pieces are appended in order, an empty piece succeeds, and a second Close is harmless.
TEST(FileWriter, PiecesMakeOneFileAndAFullDiskStopsTheRest) {
  TempDir dir;
  const Text name = ToText(dir / "a.txt");
  {
    FileWriter file(name);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file.Write("hq\r\n"));
    EXPECT_TRUE(file.Write(""));
    EXPECT_TRUE(file.Write(AllByteValues()));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.Close());  // closing twice changes nothing
  }
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "hq\r\n" + AllByteValues());
  {
    // The room counts over all pieces: the second one runs out of it.
    WriteFailureGuard full(5);
    // The room of 5 counts across pieces: "abc" fits, "def" gets only "de" written and fails, and
    // from then on every Write and Close reports false.
    FileWriter file(name);
    EXPECT_TRUE(file.Write("abc"));
    EXPECT_FALSE(file.Write("def"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.Write("g"));  // refused after a failure
    EXPECT_FALSE(file.Close());
  }
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "abcde");
  {
    // When the file cannot be opened, every later call reports false.
    FileWriter file(ToText(dir / "no-such-folder" / "a.txt"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.Write("x"));
    EXPECT_FALSE(file.Close());
  }
  {
    // Opening truncates "abcde", and the destructor closes the file so "xyz" reaches the disk.
    FileWriter file(name);  // left open: the destructor closes it
    file.Write("xyz");
  }
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "xyz");
}

TEST(TestHooks, EscapeKey) {
  EXPECT_FALSE(EscapeKeyHeld());  // nobody is pressing it during the tests
  // Held and Up force the answer either way; None hands it back to the real key, which is up
  // during the tests.
  SetEscapeKeyForTesting(KeyOverride::Held);
  EXPECT_TRUE(EscapeKeyHeld());
  SetEscapeKeyForTesting(KeyOverride::Up);
  EXPECT_FALSE(EscapeKeyHeld());
  SetEscapeKeyForTesting(KeyOverride::None);
  EXPECT_FALSE(EscapeKeyHeld());
}

// The test program is built as platform_tests, so the path must name it, absolutely, and point at
// an existing file.
TEST(System, ProgramPathNamesThisTestProgram) {
  const Text path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(FileExists(path));
  const std::filesystem::path p(path);
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.stem().string(), "platform_tests");
}

#ifndef _WIN32
// The rules, as the cases trace them: a non-empty exec path wins, made absolute against cwd with
// leading "./" dropped ("././bin/k524" in "/home/u/" gives "/home/u/bin/k524") but ".." kept; else
// argv[0] if it holds a slash; else the /proc record; an empty result when none applies.
TEST(System, ProgramPathAsStarted) {
  struct Case {
    const char* execFn;
    const char* argv0;
    const char* cwd;
    const char* procExe;
    const char* path;
  } cases[] = {
      // The path given to exec wins: a link there is the folder to use.
      {"/opt/link/k524", "k524", "/home/u", "/opt/real/k524", "/opt/link/k524"},
      {"./k524", "./k524", "/home/u/cad", "/opt/real/k524", "/home/u/cad/k524"},
      {"././bin/k524", nullptr, "/home/u/", "/opt/real/k524", "/home/u/bin/k524"},
      {"../cad/k524", nullptr, "/home/u/x", "", "/home/u/x/../cad/k524"},
      // Without it, argv[0] when it names a path.
      {nullptr, "tools/k524", "/srv", "/opt/real/k524", "/srv/tools/k524"},
      {"", "/usr/local/bin/k524", "/srv", "", "/usr/local/bin/k524"},
      // A bare name names no folder: the system's record of the program.
      {nullptr, "k524", "/srv", "/opt/real/k524", "/opt/real/k524"},
      // A relative path without a current directory cannot be placed.
      {"bin/k524", nullptr, "", "/opt/real/k524", "/opt/real/k524"},
      // Nothing known (no /proc): no path at all, never the current directory.
      {nullptr, "k524", "/srv", "", ""},
      {"bin/k524", "bin/k524", "", "", ""},
      {nullptr, nullptr, "/srv", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveProgramPath(c.execFn, c.argv0, c.cwd, c.procExe), c.path)
        << (c.execFn ? c.execFn : "(null)") << " " << (c.argv0 ? c.argv0 : "(null)") << " in "
        << c.cwd;
  }
}
#endif

}  // namespace
}  // namespace k524::platform
