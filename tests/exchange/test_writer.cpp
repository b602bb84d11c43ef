// The command buffer and the exchange-file writer: writer-state reset, line
// framing, encodings, output that goes out while a run sends, and what a
// failed write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "buffer_lines.h"
#include "exchange/jgdata.h"
#include "test_support.h"

namespace k524 {
namespace {

using test::BufferLines;
using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::ToText;
using test::WriteBytes;

const std::string kBom = "\xEF\xBB\xBF";

// Turns the simulated disk failure off again whatever the test does.
struct WriteFailure {
  explicit WriteFailure(long bytesBeforeFailure) {
    platform::SetWriteFailureForTesting(bytesBeforeFailure);
  }
  ~WriteFailure() { platform::SetWriteFailureForTesting(-1); }
};

// Buffers `lines`, saves them and returns the bytes of the file.
std::string SavedBytesOf(const std::vector<Text>& lines, bool mojiCode) {
  TempDir dir;
  const auto path = dir / "JWC_TEMP.TXT";
  TJGdata d;
  d.MojiCode = mojiCode;
  for (const auto& line : lines) d.SendMem(line);
  EXPECT_TRUE(d.SaveTempFile(ToText(path)));
  return ReadBytes(path);
}

TEST(Writer, SInitResetsOnlyTheSentState) {
  TJGdata d;
  d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = false;
  d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = false;
  d.w_LGrp = 3;
  d.w_Lay = 4;
  d.w_Col = 5;
  d.w_Ltp = 6;
  d.w_Wid = 7;
  d.w_Mjs = 0;
  d.w_MjsW = 9;
  d.w_MjsH = 9;
  d.w_MjsD = 9;
  d.w_MjsC = 9;
  d.w_Mbs = 8;
  d.w_Font = u"f";
  d.w_PtCol = 5;
  d.w_SlCol = 255;
  d.w_IPNo = 2;
  d.w_Attr = 16;
  d.w_CrvNo = 4;
  d.w_CrvFl = true;
  d.w_DimFl = true;
  d.CurCol = 5;
  d.SendMem(u"bz");

  d.S_Init();
  test::ExpectWriterDefaults(d);
  // Reading state, the buffer and the host's attributes stay.
  EXPECT_EQ(d.w_IPNo, 2);
  EXPECT_EQ(d.w_Attr, 16);
  EXPECT_EQ(d.w_CrvNo, 4);
  EXPECT_TRUE(d.w_CrvFl);
  EXPECT_TRUE(d.w_DimFl);
  EXPECT_EQ(d.CurCol, 5);
  EXPECT_EQ(BufferLines(d), std::vector<Text>{u"bz"});

  d.S_Col(1, 0);  // forced although 1 is the remembered value
  EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"bz", u"lc1"}));
}

TEST(Writer, SendMemStoresLinesUnchanged) {
  TJGdata d;
  const Text odd = u" \"$\t寸法😀 ";
  d.SendMem(odd);
  d.SendMem(u"");
  d.SendMemUtf8("0 0 1 0");
  EXPECT_EQ(BufferLines(d), (std::vector<Text>{odd, u"", u"0 0 1 0"}));
  for (int i = 3; i < 1001; ++i) d.SendMem(u"x");
  EXPECT_EQ(d.t_MemN, 1001);
  const std::vector<Text> lines = BufferLines(d);
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines[0], odd);
  EXPECT_EQ(lines[1000], u"x");
}

TEST(Writer, SavedBytes) {
  struct Case {
    const char* name;
    bool mojiCode;
    std::vector<Text> lines;
    std::string bytes;
  };
  const std::vector<Case> table = {
      {"empty buffer, ANSI", false, {}, "hq\r\n"},
      {"empty buffer, UTF-8", true, {}, kBom + "hq\r\n"},
      {"every line ends in CR LF, the last too",
       false,
       {u"lg0", u"ly0", u"0 0 1 0"},
       CrLf({"lg0", "ly0", "0 0 1 0"})},
      {"empty lines are kept", false, {u"", u"hq"}, "\r\nhq\r\n"},
      {"Shift-JIS without a mark",
       false,
       {u"cn\"$<ＭＳ ゴシック>"},
       "cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>\r\n"},
      {"UTF-8 with a mark",
       true,
       {u"cn\"$<ＭＳ ゴシック>", u"lc2"},
       kBom +
           "cn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF>\r\n" +
           "lc2\r\n"},
      {"characters outside Shift-JIS become a substitute",
       false,
       {u"ch 0 0 1 0 \"a한b"},
       "ch 0 0 1 0 \"a?b\r\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const auto path = dir / "JWC_TEMP.TXT";
    WriteBytes(path, std::string(5000, 'o'));  // the host's input, longer than the output
    TJGdata d;
    d.MojiCode = row.mojiCode;
    for (const auto& line : row.lines) d.SendMem(line);
    EXPECT_TRUE(d.SaveTempFile(ToText(path)));
    EXPECT_EQ(ReadBytes(path), row.bytes);
  }
}

// ASCII lines are narrowed directly, in pieces of a fixed size, and other
// lines go through the codec one by one: the file must read as if the whole
// text had been encoded at once.
TEST(Writer, LinesOfAnyLengthAndMixMatchTheCodecOnTheWholeText) {
  std::vector<Text> lines;
  for (std::size_t n : {0, 1, 255, 256, 257, 511, 512, 513, 1000})
    lines.push_back(Text(n, static_cast<char16_t>(u'a' + n % 26)));
  lines.push_back(Text(256, u'x') + u"あ");
  lines.push_back(u"ｱ\u0080~\\");
  lines.push_back(u"pair 😀 and lone \xD800 end");
  lines.push_back(Text(300, u'y') + u"한" + Text(300, u'z'));
  lines.push_back(u"0 0 1 0");
  Text whole;
  for (const auto& line : lines) whole += line + u"\r\n";
  for (bool mojiCode : {false, true}) {
    SCOPED_TRACE(mojiCode ? "UTF-8" : "ANSI");
    const std::string bytes = SavedBytesOf(lines, mojiCode);
    EXPECT_EQ(bytes, platform::EncodeText(whole, mojiCode));
    // Spot checks that do not rely on the codec.
    const std::string kana = mojiCode ? "\xEF\xBD\xB1" : "\xB1";
    const std::string smile = mojiCode ? "\xF0\x9F\x98\x80" : "?";
    EXPECT_NE(bytes.find("\r\n" + kana), std::string::npos);
    EXPECT_NE(bytes.find("pair " + smile + " and"), std::string::npos);
    EXPECT_NE(bytes.find(std::string(256, 'x')), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "0 0 1 0\r\n");
  }
}

// Large outputs go out in pieces; the file must still be every line once,
// in order, with nothing lost or doubled where one piece meets the next.
TEST(Writer, OutputOfManyPiecesIsWholeAndInOrder) {
  for (bool mojiCode : {false, true}) {
    SCOPED_TRACE(mojiCode ? "UTF-8" : "ANSI");
    std::vector<Text> lines;
    std::string want = mojiCode ? kBom : "";
    for (int i = 0; i < 400000; ++i) {
      const std::string line = std::to_string(i) + " 0 " + std::to_string(i % 977) + " 1";
      lines.emplace_back(line.begin(), line.end());
      want += line + "\r\n";
    }
    ASSERT_GT(want.size(), 3u << 20);
    const std::string got = SavedBytesOf(lines, mojiCode);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
}

TEST(Writer, StopBeforeSavingLeavesOnlyLaterLines) {
  TempDir dir;
  const auto path = dir / "JWC_TEMP.TXT";
  TJGdata d;
  d.SendMem(u"lc1");
  d.SendMem(u"0 0 1 0");
  d.StopJwwGaibu();
  ASSERT_TRUE(d.SaveTempFile(ToText(path)));
  EXPECT_EQ(ReadBytes(path), "hq\r\n");

  d.SendMem(u"lc2");
  ASSERT_TRUE(d.SaveTempFile(ToText(path)));
  EXPECT_EQ(ReadBytes(path), "lc2\r\n");
}

// A failed write must never leave the host's input for the host to read back
// (it would draw the selection twice): the empty answer "hq" stands in the
// file's place, or, when even that cannot be written, no file at all.
TEST(Writer, FailedWriteLeavesTheEmptyAnswer) {
  struct Case {
    const char* name;
    long failAfter;
    bool existedBefore;
    bool mojiCode;
    const char* left;  // nullptr: no file
    int lines = 50;
  };
  const std::vector<Case> table = {
      {"disk full halfway through a new file", 5, false, false, "hq\r\n"},
      {"disk full over the host's file", 5, true, false, "hq\r\n"},
      {"disk full, UTF-8", 8, true, true, "\xEF\xBB\xBFhq\r\n"},
      {"nothing can be written over the host's file", 0, true, false, nullptr},
      {"disk full after the first megabyte", 1500000, true, false, "hq\r\n", 300000}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const auto path = dir / "JWC_TEMP.TXT";
    if (row.existedBefore) WriteBytes(path, "hq\r\nlg0\r\n0 0 5 5\r\n");
    TJGdata d;
    d.MojiCode = row.mojiCode;
    for (int i = 0; i < row.lines; ++i) d.SendMem(u"0 0 1 0");
    {
      WriteFailure failure(row.failAfter);
      EXPECT_FALSE(d.SaveTempFile(ToText(path)));
    }
    if (row.left) {
      EXPECT_EQ(ReadBytes(path), row.left);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
  }
}

TEST(Writer, UnwritablePathsReportFailureAndTouchNothing) {
  TempDir dir;
  TJGdata d;
  d.SendMem(u"lc1");
  EXPECT_FALSE(d.SaveTempFile(ToText(dir / "missing" / "JWC_TEMP.TXT")));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // A folder in the file's place is not a half-written file: it stays.
  std::filesystem::create_directory(dir / "JWC_TEMP.TXT");
  EXPECT_FALSE(d.SaveTempFile(ToText(dir / "JWC_TEMP.TXT")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "JWC_TEMP.TXT"));
  EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
}

// Lines of a large run: numbers, with now and then a line that is not ASCII,
// so that pieces also end and begin inside the codec's work.
std::vector<Text> RunLines(int count) {
  std::vector<Text> lines;
  for (int i = 0; i < count; ++i) {
    if (i % 9973 == 0) {
      lines.push_back(u"ch 0 0 1 0 \"寸法 " + Text(i % 7, u'x') + u"😀한");
    } else {
      const std::string line = std::to_string(i) + " 0 " + std::to_string(i % 977) + " 1";
      lines.emplace_back(line.begin(), line.end());
    }
  }
  return lines;
}

// With an output file named, the buffer goes out while the lines arrive: the
// memory held stays near one piece, and the file is the same, byte for byte,
// as when everything is written at the end.
TEST(Writer, OutputGoesOutWhileSendingAndEndsTheSame) {
  const std::vector<Text> lines = RunLines(400000);
  for (bool mojiCode : {false, true}) {
    SCOPED_TRACE(mojiCode ? "UTF-8" : "ANSI");
    const std::string whole = SavedBytesOf(lines, mojiCode);
    ASSERT_GT(whole.size(), 5u << 20);
    TempDir dir;
    const auto path = dir / "JWC_TEMP.TXT";
    WriteBytes(path, "hq\r\nlg0\r\n0 0 5 5\r\n");
    TJGdata d;
    d.MojiCode = mojiCode;
    d.SetOutputFile(ToText(path));
    std::size_t held = 0;
    for (const auto& line : lines) {
      d.SendMem(line);
      held = std::max(held, d.t_Mem.size());
    }
    EXPECT_EQ(d.t_MemN, 400000);
    EXPECT_LT(held, 2u << 20);
    EXPECT_EQ(test::TempFilesIn(dir.path()).size(), 1u);
    EXPECT_EQ(ReadBytes(path), "hq\r\nlg0\r\n0 0 5 5\r\n");  // untouched until the end
    ASSERT_TRUE(d.SaveTempFile(ToText(path)));
    const std::string got = ReadBytes(path);
    ASSERT_EQ(got.size(), whole.size());
    EXPECT_TRUE(got == whole);
    EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
  }
}

// What went out before a stop is discarded with the rest, and a run that is
// dropped without saving leaves no temporary file behind.
TEST(Writer, StopAndDropAfterPiecesWentOut) {
  TempDir dir;
  const auto path = dir / "JWC_TEMP.TXT";
  auto temps = [&] { return test::TempFilesIn(dir.path()).size(); };
  {
    TJGdata d;
    d.SetOutputFile(ToText(path));
    for (const auto& line : RunLines(300000)) d.SendMem(line);
    ASSERT_EQ(temps(), 1u);
    d.StopJwwGaibu();
    EXPECT_EQ(temps(), 0u);
    d.SendMem(u"lc2");
    ASSERT_TRUE(d.SaveTempFile(ToText(path)));
    EXPECT_EQ(ReadBytes(path), "lc2\r\n");

    d.StopJwwGaibu();
    ASSERT_TRUE(d.SaveTempFile(ToText(path)));
    EXPECT_EQ(ReadBytes(path), "hq\r\n");
  }
  {
    TJGdata d;
    d.SetOutputFile(ToText(path));
    for (const auto& line : RunLines(300000)) d.SendMem(line);
    ASSERT_EQ(temps(), 1u);
  }
  EXPECT_EQ(temps(), 0u);
  EXPECT_EQ(ReadBytes(path), "hq\r\n");
}

// The disk fills while the run is still sending: the save reports it and the
// file holds the empty answer, not the host's input.
TEST(Writer, DiskFullWhileSending) {
  TempDir dir;
  const auto path = dir / "JWC_TEMP.TXT";
  WriteBytes(path, "hq\r\nlg0\r\n0 0 5 5\r\n");
  TJGdata d;
  d.SetOutputFile(ToText(path));
  {
    WriteFailure failure(1500000);
    for (const auto& line : RunLines(400000)) d.SendMem(line);
    EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
  }
  EXPECT_FALSE(d.SaveTempFile(ToText(path)));
  EXPECT_EQ(ReadBytes(path), "hq\r\n");
  EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
}

}  // namespace
}  // namespace k524

namespace k524 {
namespace {

#ifndef _WIN32
// Writes a small answer through the output file as run control does.
void SaveAnswer(const std::filesystem::path& path, bool mojiCode = false) {
  TJGdata d;
  d.MojiCode = mojiCode;
  d.SetOutputFile(test::ToText(path));
  d.SendMem(u"lg0");
  d.SendMem(u"0 0 5 5");
  ASSERT_TRUE(d.SaveTempFile(test::ToText(path)));
}

// A link planted under the old fixed temporary name, and a file left by a
// killed run: the save goes on, touches neither, and what the link leads to
// stays as it was.
TEST(Writer, PlantedAndStaleTemporaryFilesChangeNothing) {
  TempDir dir, elsewhere;
  WriteBytes(elsewhere / "victim.txt", "keep");
  std::filesystem::create_symlink(elsewhere / "victim.txt", dir / "JWC_TEMP.TXT.tmp");
  WriteBytes(dir / "JWC_TEMP.TXT.0123456789abcdef.tmp", "stale");
  WriteBytes(dir / "JWC_TEMP.TXT", "hq\r\nlg0\r\n0 0 5 5\r\n");
  SaveAnswer(dir / "JWC_TEMP.TXT");
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "lg0\r\n0 0 5 5\r\n");
  EXPECT_EQ(ReadBytes(elsewhere / "victim.txt"), "keep");
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT.0123456789abcdef.tmp"), "stale");
  EXPECT_EQ(test::TempFilesIn(dir.path()).size(), 2u);
}

// An exchange file that is a link: the file it leads to gets the answer,
// and the link stays.
TEST(Writer, ALinkedExchangeFileKeepsItsLink) {
  TempDir dir, elsewhere;
  WriteBytes(elsewhere / "exchange.txt", "hq\r\nlg0\r\n0 0 5 5\r\n");
  std::filesystem::create_symlink(elsewhere / "exchange.txt", dir / "JWC_TEMP.TXT");
  SaveAnswer(dir / "JWC_TEMP.TXT");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(elsewhere / "exchange.txt"), "lg0\r\n0 0 5 5\r\n");
  EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
  EXPECT_TRUE(test::TempFilesIn(elsewhere.path()).empty());
}
#endif

// A folder that takes no new file: the host's input gives way to the empty
// answer as soon as the output file is named, so a run killed before its end
// leaves "hq"; the answer then replaces it in place.
TEST(Writer, InPlaceTheFileIsTheEmptyAnswerUntilTheEnd) {
  for (bool mojiCode : {false, true}) {
    SCOPED_TRACE(mojiCode ? "UTF-8" : "ANSI");
    const std::string mark = mojiCode ? kBom : "";
    TempDir dir;
    const auto path = dir / "JWC_TEMP.TXT";
    WriteBytes(path, mark + "hq\r\nlg0\r\n0 0 5 5\r\n");
    platform::SetCreateRefusedForTesting(true);
    TJGdata d;
    d.MojiCode = mojiCode;
    d.SetOutputFile(ToText(path));
    EXPECT_EQ(ReadBytes(path), mark + "hq\r\n");
    d.SendMem(u"lg0");
    d.SendMem(u"1 1 6 6");
    const bool saved = d.SaveTempFile(ToText(path));
    platform::SetCreateRefusedForTesting(false);
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(path), mark + "lg0\r\n1 1 6 6\r\n");
    EXPECT_TRUE(test::TempFilesIn(dir.path()).empty());
  }
}

}  // namespace
}  // namespace k524
