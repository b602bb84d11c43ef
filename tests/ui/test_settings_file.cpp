// Tests of the settings file (load with defaults and ranges, save with a safe
// replace) and of the comma text that carries the three lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/comma_text.h"
#include "ui/forms.h"

namespace k524 {
namespace {

using test::CrLf;
using test::TempDir;

// The mark the saver writes before its UTF-8 text. The load tests put it in front to match a saved
// file, and EncodingsAndLineEndsReadTheSame also reads files without it.
const std::string kBom = "\xEF\xBB\xBF";

// A main form and list editor whose settings file lives in a temporary folder.
struct Forms {
  // dir is declared before both forms, so it is built first and destroyed last. form1's
  // initializer uses it, and members are built in declaration order.
  TempDir dir;
  TForm2 form2;
  // form2 is declared above form1, so it already exists when form1's constructor receives it.
  TForm1 form1{(dir / "k524.exe").u16string(), {}, form2};
  // DatFile is pointed into the temporary folder, so loads and saves never touch any other file.
  Forms() { form1.DatFile = (dir / "k524.dat").u16string(); }
  test::fs::path dat() const { return dir / "k524.dat"; }
  void WriteDat(const std::string& bytes) const { test::WriteBytes(dat(), bytes); }
};

// L turns a brace list of literals into a vector<Text>, so it can be compared with the results of
// CommaTextToList.
std::vector<Text> L(std::initializer_list<const char16_t*> items) {
  return std::vector<Text>(items.begin(), items.end());
}

// This is checked after loading no file, an empty file or a short file. The defaults are not all
// zero: wid defaults to -1 and cnt to 1.
void ExpectDefaultRun(const TOneLineTable& pa) {
  EXPECT_EQ(pa.dist, 0.0);
  EXPECT_FALSE(pa.zusu);
  EXPECT_EQ(pa.col, 0);
  EXPECT_EQ(pa.ltp, 0);
  EXPECT_EQ(pa.wid, -1);
  EXPECT_EQ(pa.cnt, 1);
}

// The lists are compared after parsing, because the defaults are held quoted while a loaded file
// may hold the same entries bare.
void ExpectDefaultLists(const TForm1& f) {
  EXPECT_EQ(CommaTextToList(f.cb1s), L({u"100", u"200", u"300", u"400", u"500", u"1000", u"2000",
                                        u"3000", u"4000", u"5000"}));
  EXPECT_EQ(CommaTextToList(f.cb4s),
            L({u"-1", u"0", u"13", u"18", u"25", u"35", u"50", u"70", u"100", u"140", u"200"}));
  EXPECT_EQ(CommaTextToList(f.cb5s), L({u"1", u"2", u"5", u"10", u"20", u"50"}));
}

// ---- loading ----

TEST(SettingsLoad, NoFileGivesEveryDefault) {
  // Non-default values are set first, to show that a missing file writes the defaults over them
  // instead of leaving them.
  Forms f;
  f.form1.Fmx = 7;
  f.form1.pa.cnt = 9;
  f.form1.cb1s = u"x";
  f.form1.OpenDatFile();
  EXPECT_EQ(f.form1.Fmx, 50);
  EXPECT_EQ(f.form1.Fmy, 50);
  ExpectDefaultRun(f.form1.pa);
  ExpectDefaultLists(f.form1);
  // The built-in lists are held with every entry quoted.
  EXPECT_EQ(f.form1.cb5s, u"\"1\",\"2\",\"5\",\"10\",\"20\",\"50\"");
}

// The lines are read in order: Fmx, Fmy, the list editor's Left and Top, then dist, zusu, col,
// ltp, wid, cnt, then cb1s, cb4s and cb5s. An empty 13th line gives an empty cb5s, and a 14th line
// that is not "1" has no effect.
TEST(SettingsLoad, AFullFileSetsEveryValue) {
  Forms f;
  f.WriteDat(kBom + CrLf({"120", "-30", "640", "480", "2.5", "1", "300", "-7", "25", "5", "1,2,3",
                          "\"a b\",c", "", "ignored beyond line 13"}));
  f.form1.OpenDatFile();
  EXPECT_EQ(f.form1.Fmx, 120);
  EXPECT_EQ(f.form1.Fmy, -30);
  EXPECT_EQ(f.form2.Window.Left, 640);
  EXPECT_EQ(f.form2.Window.Top, 480);
  const TOneLineTable& pa = f.form1.pa;
  EXPECT_EQ(pa.dist, 2.5);
  EXPECT_TRUE(pa.zusu);
  EXPECT_EQ(pa.col, 300);  // list positions are kept as they are
  EXPECT_EQ(pa.ltp, -7);
  EXPECT_EQ(pa.wid, 25);
  EXPECT_EQ(pa.cnt, 5);
  EXPECT_EQ(f.form1.cb1s, u"1,2,3");
  EXPECT_EQ(CommaTextToList(f.form1.cb4s), L({u"a b", u"c"}));
  EXPECT_EQ(f.form1.cb5s, u"");
  EXPECT_TRUE(CommaTextToList(f.form1.cb5s).empty());
}

// By these cases, wid is kept from -2 to 30000 and otherwise becomes -1, while cnt is kept from 0
// up and otherwise becomes 1. Text that StrToIntZero does not accept, such as "abc", "1.5" or
// 2147483648, reads as 0. That 0 is in range, so it is kept.
TEST(SettingsLoad, WidthAndCountOutsideTheirRanges) {
  struct Case {
    const char* wid;
    const char* cnt;
    int32_t wantWid, wantCnt;
  };
  const Case cases[] = {
      {"30001", "-5", -1, 1}, {"-3", "-1", -1, 1},         {"30000", "0", 30000, 0},
      {"-2", "1", -2, 1},     {"0", "1000", 0, 1000},      {"-1", "2", -1, 2},
      {"abc", "x", 0, 0},     {"2147483648", "1.5", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wid) + " / " + c.cnt);
    Forms f;
    f.WriteDat(kBom + CrLf({"50", "50", "0", "0", "0", "0", "0", "0", c.wid, c.cnt}));
    f.form1.OpenDatFile();
    EXPECT_EQ(f.form1.pa.wid, c.wantWid);
    EXPECT_EQ(f.form1.pa.cnt, c.wantCnt);
  }
}

// zusu is read loosely, so "TRUE" and "on" count as on. "yes" is not among the words taken.
TEST(SettingsLoad, ZusuReadsLoosely) {
  struct Case {
    const char* text;
    bool zusu;
  };
  const Case cases[] = {{"1", true}, {"TRUE", true}, {"on", true}, {"0", false}, {"yes", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Forms f;
    f.WriteDat(kBom + CrLf({"1", "2", "3", "4", "5", c.text}));
    f.form1.OpenDatFile();
    EXPECT_EQ(f.form1.pa.zusu, c.zusu);
  }
}

// Five lines set only the first five fields. rest copies pa and zeroes dist, so the default helper
// can check the other run fields.
TEST(SettingsLoad, AShortFileSetsWhatItHolds) {
  Forms f;
  f.WriteDat(kBom + CrLf({"10", "20", "30", "40", "12.5"}));
  f.form1.OpenDatFile();
  EXPECT_EQ(f.form1.Fmx, 10);
  EXPECT_EQ(f.form1.Fmy, 20);
  EXPECT_EQ(f.form2.Window.Left, 30);
  EXPECT_EQ(f.form2.Window.Top, 40);
  EXPECT_EQ(f.form1.pa.dist, 12.5);
  TOneLineTable rest = f.form1.pa;
  rest.dist = 0.0;
  ExpectDefaultRun(rest);
  ExpectDefaultLists(f.form1);
}

// With only three lines, Left comes from the file while Top keeps the 222 it had. Missing lines
// here do not reset the value to a default.
TEST(SettingsLoad, MissingLinesLeaveTheListEditorWhereItIs) {
  Forms f;
  f.form2.Window.Left = 111;
  f.form2.Window.Top = 222;
  f.WriteDat(kBom + CrLf({"10", "20", "30"}));
  f.form1.OpenDatFile();
  EXPECT_EQ(f.form2.Window.Left, 30);
  EXPECT_EQ(f.form2.Window.Top, 222);
}

// The same 13 lines are tried in four byte forms: with the mark and CRLF, with CRLF and no mark,
// with LF only, and as 16-bit text.
TEST(SettingsLoad, EncodingsAndLineEndsReadTheSame) {
  const std::vector<std::string> lines = {"5", "6", "7", "8",       "9.5", "0", "2",
                                          "3", "4", "5", "100,200", "",    "1"};
  std::string lf;
  for (const auto& l : lines) lf += l + "\n";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII byte is followed by a zero byte, making little-endian 16-bit units after the
  // two-byte mark.
  for (char c : CrLf(lines)) utf16 += std::string{c, '\0'};
  const std::string variants[] = {kBom + CrLf(lines), CrLf(lines), lf, utf16};
  for (const std::string& bytes : variants) {
    Forms f;
    f.WriteDat(bytes);
    f.form1.OpenDatFile();
    EXPECT_EQ(f.form1.Fmx, 5);
    EXPECT_EQ(f.form2.Window.Top, 8);
    EXPECT_EQ(f.form1.pa.dist, 9.5);
    EXPECT_EQ(f.form1.pa.cnt, 5);
    EXPECT_EQ(f.form1.cb1s, u"100,200");
    EXPECT_EQ(f.form1.cb5s, u"1");
  }
}

// An empty file and a folder standing at the file's path both load like no file: cnt and Fmx
// return to their defaults.
TEST(SettingsLoad, AnEmptyFileOrAFolderGivesDefaults) {
  Forms f;
  f.WriteDat("");
  f.form1.pa.cnt = 9;
  f.form1.OpenDatFile();
  ExpectDefaultRun(f.form1.pa);

  Forms g;
  test::fs::create_directory(g.dat());
  g.form1.Fmx = 3;
  g.form1.OpenDatFile();
  EXPECT_EQ(g.form1.Fmx, 50);
  ExpectDefaultLists(g.form1);
}

TEST(SettingsLoad, BothSidesOnlyWhenLineFourteenIsOne) {
  const std::vector<std::string> thirteen = {"1", "2", "3", "4", "5", "0", "6",
                                             "7", "8", "9", "a", "b", "c"};
  struct Case {
    const char* name;
    std::vector<std::string> extra;  // lines after the 13th
    bool both;
  };
  const Case cases[] = {
      {"13 lines", {}, false},
      {"line 14 is 1", {"1"}, true},
      {"line 14 is 1, more lines follow", {"1", "0"}, true},
      {"line 14 is 0", {"0"}, false},
      {"line 14 is empty", {""}, false},
      {"line 14 is TRUE", {"TRUE"}, false},
      {"line 14 is 01", {"01"}, false},
      {"line 14 is 1 with a blank", {"1 "}, false},
      {"line 14 is 2", {"2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms f;
    std::vector<std::string> lines = thirteen;
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    f.WriteDat(kBom + CrLf(lines));
    // both is preset to the opposite of the expected value, so each case shows that the load wrote
    // it.
    f.form1.pa.both = !c.both;
    f.form1.OpenDatFile();
    EXPECT_EQ(f.form1.pa.both, c.both);
    // Lines 1 to 13 read as before.
    EXPECT_EQ(f.form1.pa.cnt, 9);
    EXPECT_EQ(f.form1.cb5s, u"c");
  }
  // A short file, or none, leaves it off.
  Forms f;
  f.WriteDat(kBom + CrLf({"1", "2", "3"}));
  f.form1.pa.both = true;
  f.form1.OpenDatFile();
  EXPECT_FALSE(f.form1.pa.both);
}

TEST(SettingsLoad, IntervalListAndEndCapsFromLinesFifteenAndSixteen) {
  const std::vector<std::string> thirteen = {"1", "2", "3", "4", "5", "0", "6",
                                             "7", "8", "9", "a", "b", "c"};
  struct Case {
    const char* name;
    std::vector<std::string> extra;  // lines after the 13th
    double dist;
    std::vector<double> steps;
    bool both, caps;
  };
  const Case cases[] = {
      {"no line 15", {"1"}, 5, {}, true, false},
      {"a list", {"0", "150 12.5"}, 150, {150, 12.5}, false, false},
      {"negative list", {"1", "-20 -5 -5"}, -20, {-20, -5, -5}, true, false},
      {"full-width blank", {"1", "150　12.5"}, 150, {150, 12.5}, true, false},
      // A list the dialog would refuse, or of one number, leaves line 5.
      {"zero in the list", {"1", "150 0"}, 5, {}, true, false},
      {"mixed signs", {"1", "150 -12.5"}, 5, {}, true, false},
      {"not a number", {"1", "150 x"}, 5, {}, true, false},
      {"one number", {"1", "7"}, 5, {}, true, false},
      {"empty, caps", {"1", "", "1"}, 5, {}, true, true},
      {"caps not 1", {"1", "", "yes"}, 5, {}, true, false},
      {"list and caps", {"1", "100 50", "1"}, 100, {100, 50}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms f;
    std::vector<std::string> lines = thirteen;
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    f.WriteDat(kBom + CrLf(lines));
    f.form1.OpenDatFile();
    EXPECT_EQ(f.form1.pa.dist, c.dist);
    EXPECT_EQ(f.form1.pa.steps, c.steps);
    EXPECT_EQ(f.form1.pa.both, c.both);
    EXPECT_EQ(f.form1.pa.caps, c.caps);
    EXPECT_EQ(f.form1.pa.cnt, 9);
  }
}

TEST(SettingsLoad, SameAsSourceValues) {
  Forms f;
  f.WriteDat(kBom + CrLf({"50", "50", "0", "0", "10", "0", "-1", "-1", "-2", "3"}));
  f.form1.OpenDatFile();
  EXPECT_EQ(f.form1.pa.col, -1);
  EXPECT_EQ(f.form1.pa.ltp, -1);
  EXPECT_EQ(f.form1.pa.wid, -2);
}

// ---- saving ----

TEST(SettingsSave, WritesThirteenLinesInUtf8WithMark) {
  Forms f;
  f.form1.Fmx = 120;
  f.form1.Fmy = -30;
  f.form2.Window.Left = 640;
  f.form2.Window.Top = 480;
  f.form1.pa = TOneLineTable{1.0 / 3.0, true, 3, 4, 25, 5};
  f.form1.cb1s = ListToCommaText(
      L({u"100", u"200", u"300", u"400", u"500", u"1000", u"2000", u"3000", u"4000", u"5000"}));
  f.form1.cb4s = u"\"全角\",b";
  f.form1.cb5s = u"";
  ASSERT_TRUE(f.form1.SaveDatFile());
  EXPECT_EQ(test::ReadBytes(f.dat()),
            kBom + CrLf({"120", "-30", "640", "480", "0.333333333333333", "1", "3", "4", "25", "5",
                         "100,200,300,400,500,1000,2000,3000,4000,5000",
                         "\"\xE5\x85\xA8\xE8\xA7\x92\",b", ""}));
  // The save leaves no temporary file behind in the folder.
  EXPECT_TRUE(test::TempFilesIn(f.dir.path()).empty());

  // What was saved loads back into a fresh form.
  TForm2 form2;
  // The exe path passed here does not matter, because DatFile is set to the saved file before
  // loading.
  TForm1 again(u"k524.exe", {}, form2);
  again.DatFile = f.form1.DatFile;
  again.OpenDatFile();
  EXPECT_EQ(again.Fmy, -30);
  EXPECT_EQ(form2.Window.Left, 640);
  EXPECT_EQ(again.pa.dist, 0.333333333333333);
  EXPECT_TRUE(again.pa.zusu);
  EXPECT_EQ(again.pa.wid, 25);
  EXPECT_EQ(again.cb4s, f.form1.cb4s);
  EXPECT_EQ(again.cb5s, u"");
}

// A 14th line holding "1" is written only when both is on. Turning it off and saving again gives
// back the same 13-line file.
TEST(SettingsSave, LineFourteenOnlyWhenBothSidesIsOn) {
  const std::vector<std::string> thirteen = {"50", "50", "0", "0",       "2.5",  "0",  "0",
                                             "0",  "-1", "3", "100,200", "-1,0", "1,2"};
  Forms f;
  f.form1.pa.dist = 2.5;
  f.form1.pa.cnt = 3;
  f.form1.cb1s = u"100,200";
  f.form1.cb4s = u"-1,0";
  f.form1.cb5s = u"1,2";
  // Off: the same 13-line file as without the setting.
  ASSERT_TRUE(f.form1.SaveDatFile());
  EXPECT_EQ(test::ReadBytes(f.dat()), kBom + CrLf(thirteen));

  f.form1.pa.both = true;
  ASSERT_TRUE(f.form1.SaveDatFile());
  std::vector<std::string> fourteen = thirteen;
  fourteen.push_back("1");
  EXPECT_EQ(test::ReadBytes(f.dat()), kBom + CrLf(fourteen));

  // Loaded back on; turned off and saved, the 14th line goes away.
  Forms g;
  g.WriteDat(test::ReadBytes(f.dat()));
  g.form1.OpenDatFile();
  EXPECT_TRUE(g.form1.pa.both);
  EXPECT_EQ(g.form1.pa.cnt, 3);
  g.form1.pa.both = false;
  ASSERT_TRUE(g.form1.SaveDatFile());
  EXPECT_EQ(test::ReadBytes(g.dat()), kBom + CrLf(thirteen));
}

TEST(SettingsSave, LinesAfterThirteenOnlyAsFarAsNeeded) {
  const std::vector<std::string> thirteen = {"50", "50", "0", "0",       "150",  "0",  "-1",
                                             "-1", "-2", "4", "100,200", "-1,0", "1,2"};
  struct Case {
    const char* name;
    std::vector<double> steps;
    bool both, caps;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {"nothing new", {}, false, false, {}},
      {"both", {}, true, false, {"1"}},
      {"a list, one side", {150, 12.5}, false, false, {"0", "150 12.5"}},
      {"a list, both", {150, 12.5}, true, false, {"1", "150 12.5"}},
      {"caps without a list", {}, true, true, {"1", "", "1"}},
      {"caps with a list", {150, 12.5, 0.25}, true, true, {"1", "150 12.5 0.25", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms f;
    // The designated fields follow their declaration order; zusu is left at its default.
    f.form1.pa = TOneLineTable{.dist = 150,
                               .col = -1,
                               .ltp = -1,
                               .wid = -2,
                               .cnt = 4,
                               .both = c.both,
                               .caps = c.caps,
                               .steps = c.steps};
    f.form1.cb1s = u"100,200";
    f.form1.cb4s = u"-1,0";
    f.form1.cb5s = u"1,2";
    ASSERT_TRUE(f.form1.SaveDatFile());
    std::vector<std::string> lines = thirteen;
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    // Steps are written joined by single blanks in their shortest form, for example 0.25.
    EXPECT_EQ(test::ReadBytes(f.dat()), kBom + CrLf(lines));

    Forms g;
    g.WriteDat(test::ReadBytes(f.dat()));
    g.form1.OpenDatFile();
    EXPECT_EQ(g.form1.pa.dist, 150);
    EXPECT_EQ(g.form1.pa.steps, c.steps);
    EXPECT_EQ(g.form1.pa.both, c.both);
    EXPECT_EQ(g.form1.pa.caps, c.caps);
    EXPECT_EQ(g.form1.pa.col, -1);
    EXPECT_EQ(g.form1.pa.ltp, -1);
    EXPECT_EQ(g.form1.pa.wid, -2);
  }
}

// The defaults survive a save and a load. The file starts with the mark and ends with CRLF, so its
// last line is terminated.
TEST(SettingsSave, DefaultsSaveAndLoadBack) {
  Forms f;
  f.form1.OpenDatFile();
  ASSERT_TRUE(f.form1.SaveDatFile());
  const std::string bytes = test::ReadBytes(f.dat());
  EXPECT_EQ(bytes.substr(0, 3), kBom);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  Forms g;
  g.WriteDat(bytes);
  g.form1.OpenDatFile();
  EXPECT_EQ(g.form1.Fmx, 50);
  ExpectDefaultRun(g.form1.pa);
  ExpectDefaultLists(g.form1);
}

// For each room value given to SetWriteFailureForTesting, the save must return false, the previous
// file must stay byte for byte, no temporary file may remain, and the values in memory must be
// kept. The setting is reset to -1 right after the save, so it cannot carry into later tests.
TEST(SettingsSave, AFailedWriteKeepsThePreviousFileExactly) {
  for (long room : {0L, 1L, 10L, 40L}) {
    SCOPED_TRACE(room);
    Forms f;
    const std::string previous =
        kBom + CrLf({"1", "2", "3", "4", "5", "0", "6", "7", "8", "9", "a", "b", "c"});
    f.WriteDat(previous);
    f.form1.Fmx = 999;
    f.form1.pa.cnt = 42;
    platform::SetWriteFailureForTesting(room);
    const bool saved = f.form1.SaveDatFile();
    platform::SetWriteFailureForTesting(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(test::ReadBytes(f.dat()), previous);
    EXPECT_TRUE(test::TempFilesIn(f.dir.path()).empty());
    EXPECT_EQ(f.form1.Fmx, 999);  // the values in memory stay
  }
}

// With no previous file, a failed save must leave no dat file at all, not even a partial one.
TEST(SettingsSave, AFailedFirstWriteLeavesNoFile) {
  Forms f;
  platform::SetWriteFailureForTesting(5);
  const bool saved = f.form1.SaveDatFile();
  platform::SetWriteFailureForTesting(-1);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(test::fs::exists(f.dat()));
  EXPECT_TRUE(test::TempFilesIn(f.dir.path()).empty());
}

TEST(SettingsSave, ASuccessfulSaveReplacesTheOldFile) {
  Forms f;
  f.WriteDat(kBom + CrLf({"1", "2", "3", "4", "5", "0", "6", "7", "8", "9", "a", "b", "c",
                          "extra line of an older file"}));
  f.form1.OpenDatFile();
  f.form1.pa.cnt = 3;
  ASSERT_TRUE(f.form1.SaveDatFile());
  EXPECT_EQ(test::ReadBytes(f.dat()),
            kBom + CrLf({"1", "2", "3", "4", "5", "0", "6", "7", "8", "3", "a", "b", "c"}));
}

// ---- comma text ----

TEST(CommaText, Writing) {
  // Entries holding a blank, comma, quote or control character are quoted, with inner quotes
  // doubled. An empty entry is written as a pair of quotes only when it is the only entry; next to
  // others it is written as nothing.
  struct Case {
    std::vector<Text> items;
    Text text;
  };
  const Case cases[] = {
      {{}, u""},
      {{u""}, u"\"\""},
      {{u"100", u"200"}, u"100,200"},
      {{u"-1", u"0.5"}, u"-1,0.5"},
      {{u"a b"}, u"\"a b\""},
      {{u"a,b"}, u"\"a,b\""},
      {{u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {{u"tab\t"}, u"\"tab\t\""},
      {{u"全角　空白"}, u"全角　空白"},  // the full-width blank is no control character
      {{u"a", u""}, u"a,"},
      {{u"", u"a"}, u",a"},
      {{u"", u""}, u","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    EXPECT_EQ(ListToCommaText(c.items), c.text);
  }
}

// Blanks around entries are skipped, and a bare entry ends at a blank, so a b gives two entries. A
// quoted part followed by more text also splits. An unclosed quote runs to the end of the text.
// "a," gives a trailing empty entry but "a, " does not, and CRLF separates entries like a comma.
TEST(CommaText, Reading) {
  struct Case {
    Text text;
    std::vector<Text> items;
  };
  const Case cases[] = {
      {u"", {}},
      {u"  \t ", {}},
      {u"\"\"", {u""}},
      {u"100,200", {u"100", u"200"}},
      {u"\"100\",\"200\"", {u"100", u"200"}},
      {u" 100 , 200 ", {u"100", u"200"}},
      {u"a b", {u"a", u"b"}},  // a bare entry ends at a blank
      {u"\"a b\",c", {u"a b", u"c"}},
      {u"\"x\"\"y\"", {u"x\"y"}},
      {u"\"ab\"cd,e", {u"ab", u"cd", u"e"}},
      {u"\"open", {u"open"}},
      {u"a,", {u"a", u""}},
      {u"a, ", {u"a"}},
      {u",a", {u"", u"a"}},
      {u"a,,b", {u"a", u"", u"b"}},
      {u"a\r\nb", {u"a", u"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    EXPECT_EQ(CommaTextToList(c.text), c.items);
  }
}

// Every list written reads back equal, including lists of empty entries and entries with outer
// blanks, quotes, commas, control characters or surrogate pairs.
TEST(CommaText, WhatIsWrittenReadsBack) {
  const std::vector<Text> lists[] = {
      {},
      {u""},
      {u"", u""},
      {u"", u"a", u""},
      {u" lead", u"trail ", u"in\"side", u"comma,", u"\x01"},
      {u"ＭＳ ゴシック", u"𠮷"},
  };
  for (const auto& items : lists) {
    SCOPED_TRACE(platform::ToUtf8(ListToCommaText(items)));
    EXPECT_EQ(CommaTextToList(ListToCommaText(items)), items);
  }
}

}  // namespace
}  // namespace k524
