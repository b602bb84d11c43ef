// The settings dialog driven as a user would: fill, type, pick, open the
// list editor, press OK or cancel; checks pa, the comma texts and the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/jgdata.h"
#include "support/test_support.h"
#include "ui/comma_text.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"
#include "util/convert.h"

namespace k524 {
namespace {

using test::TempDir;
using Items = std::vector<Text>;

// A dialog run of the program as if it sat in `dir`.
struct DialogRun {
  // form2 is declared before form1, so the editor is already constructed when form1's constructor
  // receives it. Placing the program path inside dir is what makes the tests find k524.dat and
  // JWC_TEMP.TXT in that folder.
  explicit DialogRun(const TempDir& dir, std::vector<Text> args = {})
      : form1(test::ToText(dir / "k524.exe"), std::move(args), form2) {
    // Each error is captured here instead of being shown. Every one must carry the application
    // title, and its message is kept so a test can count and inspect it.
    form1.ReportError = [this](const Text& title, const Text& message) {
      EXPECT_EQ(title, kAppTitle);
      errors.push_back(message);
    };
  }
  TForm2 form2;
  TForm1 form1;
  std::vector<Text> errors;  // messages shown to the user
};

// Splits on CR LF, so "a\r\nb\r\n" gives {"a", "b"}. A last fragment without CR LF is left out of
// the result, and the EXPECT flags it.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(bytes.substr(start, at - start));
  EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
  return lines;
}

// The settings file's 13 lines, after checking its byte-order mark.
std::vector<std::string> SettingsLines(const TempDir& dir) {
  // The three-byte UTF-8 byte-order mark is checked and removed before splitting, so the lines
  // compare as plain strings.
  std::string bytes = test::ReadBytes(dir / "k524.dat");
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  return SplitCrLf(bytes.substr(3));
}

// ---- the fixed lists and the notes ----

TEST(DialogTexts, ColourEntriesMatchTheHostNumbersTheProcessingSends) {
  const Items& items = ColorItemTexts();
  ASSERT_EQ(items.size(), 266u);
  EXPECT_EQ(items[0], u"現在線色");
  EXPECT_EQ(items[9], u"補助線色");
  EXPECT_EQ(items[10], u"SXF/黒色");
  EXPECT_EQ(items[17], u"SXF/白色");
  EXPECT_EQ(items[25], u"SXF/暗灰色");
  // Numbered entries name the host colour the processing turns their position into.
  TJGdata jg;
  // Position 0 is not checked here. For each entry numbered SXF-N, GetColorItems must give 100 +
  // N, so SXF-17 at position 26 maps to 117. For each entry 線色N it must give N. Any other entry is
  // allowed only at position 9 or as an SXF/ named colour.
  for (int pos = 1; pos < 266; ++pos) {
    const Text& entry = items[static_cast<size_t>(pos)];
    SCOPED_TRACE(pos);
    if (entry.starts_with(u"SXF-")) {
      EXPECT_EQ(jg.GetColorItems(pos), 100 + StrToIntZero(entry.substr(4)));
    } else if (entry.starts_with(u"線色")) {
      EXPECT_EQ(jg.GetColorItems(pos), StrToIntZero(entry.substr(2)));
    } else {
      EXPECT_TRUE(pos == 9 || entry.starts_with(u"SXF/")) << "unexpected entry";
    }
  }
  EXPECT_EQ(items[26], u"SXF-17");
  EXPECT_EQ(items[265], u"SXF-256");
}

TEST(DialogTexts, LineTypeEntriesMatchTheHostNumbersTheProcessingSends) {
  const Items& items = LineTypeItemTexts();
  ASSERT_EQ(items.size(), 51u);
  EXPECT_EQ(items[0], u"現在線種");
  EXPECT_EQ(items[1], u"実線");
  EXPECT_EQ(items[8], u"二点鎖線2");
  EXPECT_EQ(items[9], u"補助線種");
  EXPECT_EQ(items[19], u"SXF/実線");
  EXPECT_EQ(items[34], u"SXF/(予約)");
  struct Run {
    Text prefix;
    int hostOffset;  // host number = offset + the entry's own number
  };
  // An entry with one of these prefixes followed by number N must map to hostOffset + N. For
  // example, the last entry, SXF-32 at position 50, must map to 30 + 32 = 62. The total 5 + 4 + 16
  // = 25 fails the test if any numbered entry is missing or an extra one appears.
  const Run runs[] = {{u"ランダム線", 10}, {u"倍長線種", 15}, {u"SXF-", 30}};
  TJGdata jg;
  int numbered = 0;
  for (int pos = 0; pos < 51; ++pos) {
    const Text& entry = items[static_cast<size_t>(pos)];
    for (const Run& r : runs) {
      if (!entry.starts_with(r.prefix)) continue;
      SCOPED_TRACE(pos);
      EXPECT_EQ(jg.GetLtypeItems(pos), r.hostOffset + StrToIntZero(entry.substr(r.prefix.size())));
      ++numbered;
    }
  }
  EXPECT_EQ(numbered, 5 + 4 + 16);
  EXPECT_EQ(items[50], u"SXF-32");
}

// The notes: headings, items and continuation lines, each short enough for
// the memo (14 full-width characters), and the range the dialog accepts.
TEST(DialogTexts, NotesFitTheMemoAndAgreeWithTheChecks) {
  const Items& lines = NoteLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0][0], u'■');
  bool range = false, both = false, ask = false;
  for (const Text& line : lines) {
    SCOPED_TRACE(platform::ToUtf8(line));
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(line[0] == u'■' || line[0] == u'・' || line[0] == u'　');
    // Width is counted in half-width units: 1 for ASCII and 2 for everything else. The limit of 28
    // therefore allows 14 full-width characters, or for example 10 ASCII and 9 full-width
    // characters.
    size_t halves = 0;
    for (char16_t c : line) halves += c < 0x80 ? 1 : 2;
    EXPECT_LE(halves, 28u);
    // At least one line must mention the accepted width range, 両側 and k524_ask.bat, while no line
    // may mention 5000.
    range |= line.find(u"0～30000") != Text::npos;
    both |= line.find(u"両側") != Text::npos;
    ask |= line.find(u"k524_ask.bat") != Text::npos;
    EXPECT_EQ(line.find(u"5000"), Text::npos) << "no other width limit";
  }
  EXPECT_TRUE(range && both && ask);
}

TEST(DialogTexts, WidthMessageNamesTheRangeTheDialogAccepts) {
  EXPECT_EQ(MsgBadField(DialogField::Width, u"30001"),
            u"「線幅：」の「30001」は線幅として使えません。\n"
            u"-1（現在の線幅）か、0～30000 の整数（1/100mm 単位）を入力してから、"
            u"もう一度［ＯＫ］を押してください。");
}

// ---- FillDialog ----

TEST(FillDialog, PutsTheSettingsIntoTheControls) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  // pa is filled positionally. The checks below show the fields in order as dist 12.5, zusu true,
  // col 3, ltp 5, wid 35 and cnt 4.
  f.pa = {12.5, true, 3, 5, 35, 4};
  // The quotes in cb1s are removed when the list is filled, and an empty cb5s leaves ComboBox5
  // with no entries at all.
  f.cb1s = u"\"100\",\"200\"";
  f.cb4s = u"-1,0";
  f.cb5s = u"";
  f.FillDialog();
  EXPECT_EQ(f.ComboBox1.Items, (Items{u"100", u"200"}));
  EXPECT_EQ(f.ComboBox1.Text_, u"12.5");
  EXPECT_TRUE(f.CheckBox1.Checked);
  // 元の線と同じ first, then the positions of the settings.
  EXPECT_EQ(f.ComboBox2.Items.size(), 267u);
  EXPECT_EQ(f.ComboBox2.Items[0], u"元の線と同じ");
  EXPECT_EQ(f.ComboBox2.ItemIndex, 4);
  EXPECT_EQ(f.ComboBox3.Items.size(), 52u);
  EXPECT_EQ(f.ComboBox3.Items[0], u"元の線と同じ");
  EXPECT_EQ(f.ComboBox3.ItemIndex, 6);
  // The width list also starts with the fixed 元の線と同じ entry, ahead of the values taken from cb4s.
  EXPECT_EQ(f.ComboBox4.Items, (Items{u"元の線と同じ", u"-1", u"0"}));
  EXPECT_EQ(f.ComboBox4.Text_, u"35");
  EXPECT_TRUE(f.ComboBox5.Items.empty());
  EXPECT_EQ(f.ComboBox5.Text_, u"4");
  EXPECT_EQ(f.Memo1.Lines, NoteLines());
  EXPECT_EQ(f.LabelUnit1.Caption, u"図寸mm");
  EXPECT_EQ(f.LabelUnit4.Caption, u"1/100mm");
  EXPECT_FALSE(f.ComboBox2.Editable);
  EXPECT_FALSE(f.ComboBox3.Editable);
}

// The interval's unit follows 図寸 as the user ticks it; the width's stays.
TEST(FillDialog, IntervalUnitFollowsThePaperMillimetreBox) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FillDialog();
  EXPECT_EQ(f.LabelUnit1.Caption, u"mm");
  // The test sets Checked and then calls CheckBox1Click itself, standing in for the two effects of
  // one click.
  f.CheckBox1.Checked = true;
  f.CheckBox1Click();
  EXPECT_EQ(f.LabelUnit1.Caption, u"図寸mm");
  f.CheckBox1.Checked = false;
  f.CheckBox1Click();
  EXPECT_EQ(f.LabelUnit1.Caption, u"mm");
  EXPECT_EQ(f.LabelUnit4.Caption, u"1/100mm");
}

TEST(FillDialog, PositionsOutsideTheListsSelectNothing) {
  struct Case {
    int col, ltp, wantCol, wantLtp;
  };
  // Inside the lists the index is position + 1: colour -1..265 maps to 0..266, and line type
  // -1..50 maps to 0..51. Positions beyond the lists, such as 300, 266, 51, -2 or -7, leave
  // ItemIndex at -1.
  const Case cases[] = {{300, -7, -1, -1}, {266, 51, -1, -1}, {265, 50, 266, 51},
                        {0, 0, 1, 1},      {-1, -1, 0, 0},    {-2, -2, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "/" << c.ltp);
    TempDir dir;
    DialogRun run(dir);
    run.form1.pa.col = c.col;
    run.form1.pa.ltp = c.ltp;
    run.form1.FillDialog();
    EXPECT_EQ(run.form1.ComboBox2.ItemIndex, c.wantCol);
    EXPECT_EQ(run.form1.ComboBox3.ItemIndex, c.wantLtp);
  }
}

// A second FillDialog must not add the fixed entries again. The lists keep 267 and 52 items, and
// the width list holds only 元の線と同じ because no cb4s entries were set.
TEST(FillDialog, RefillingRebuildsTheFixedListsOnce) {
  TempDir dir;
  DialogRun run(dir);
  run.form1.FillDialog();
  run.form1.FillDialog();
  EXPECT_EQ(run.form1.ComboBox2.Items.size(), 267u);
  EXPECT_EQ(run.form1.ComboBox3.Items.size(), 52u);
  EXPECT_EQ(run.form1.ComboBox4.Items, (Items{u"元の線と同じ"}));
}

// ---- ReadDialog ----

TEST(ReadDialog, TypedTextsBecomeTheSettings) {
  struct Case {
    Text interval, width, count;
    double dist;
    int wid, cnt;
  };
  // An interval that cannot be read, such as "abc" or "", becomes 0, and "1e3" becomes 1000. A
  // width outside -1..30000 (30001, -5, -2) becomes -1. A negative count becomes 1, while an
  // unreadable count becomes 0.
  const Case cases[] = {
      {u"250", u"35", u"3", 250, 35, 3},
      {u"12.5", u"-1", u"0", 12.5, -1, 0},
      {u"-7.5", u"0", u"-3", -7.5, 0, 1},
      {u"abc", u"30000", u"x", 0, 30000, 0},
      {u"", u"30001", u"1000000", 0, -1, 1000000},
      {u"1e3", u"-5", u"-1", 1000, -1, 1},
      {u"0", u"-2", u"2", 0, -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "interval " << platform::ToUtf8(c.interval) << ", width "
                 << platform::ToUtf8(c.width) << ", count " << platform::ToUtf8(c.count));
    TempDir dir;
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.FillDialog();
    f.ComboBox1.Text_ = c.interval;
    f.ComboBox4.Text_ = c.width;
    f.ComboBox5.Text_ = c.count;
    f.ReadDialog();
    EXPECT_EQ(f.pa.dist, c.dist);
    EXPECT_EQ(f.pa.wid, c.wid);
    EXPECT_EQ(f.pa.cnt, c.cnt);
  }
}

TEST(ReadDialog, PicksAndCheckMark) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FillDialog();
  // Select(13) stores col 12 and Select(51) stores ltp 50, one less than the index because of the
  // leading fixed entry.
  f.ComboBox2.Select(13);
  f.ComboBox3.Select(51);
  f.CheckBox1.Checked = true;
  f.ReadDialog();
  EXPECT_EQ(f.pa.col, 12);
  EXPECT_EQ(f.pa.ltp, 50);
  EXPECT_TRUE(f.pa.zusu);
}

// 元の線と同じ stands for -1 as colour and line type and -2 as width. It is shown selected, read back as
// those values, and never written into cb4s.
TEST(ReadDialog, SameAsSourceIsTheFirstEntryOfTheThreeLists) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.pa.col = -1;
  f.pa.ltp = -1;
  f.pa.wid = -2;
  f.cb4s = u"-1,0";
  f.FillDialog();
  EXPECT_EQ(f.ComboBox2.ItemIndex, 0);
  EXPECT_EQ(f.ComboBox3.ItemIndex, 0);
  EXPECT_EQ(f.ComboBox4.Text_, u"元の線と同じ");
  f.ReadDialog();
  EXPECT_EQ(f.pa.col, -1);
  EXPECT_EQ(f.pa.ltp, -1);
  EXPECT_EQ(f.pa.wid, -2);
  EXPECT_EQ(f.cb4s, u"-1,0") << "the fixed entry is not saved";
  // Chosen from the width list like any suggestion.
  f.ComboBox2.Select(1);
  f.ComboBox3.Select(1);
  f.ComboBox4.Select(2);
  f.ReadDialog();
  EXPECT_EQ(f.ComboBox4.Text_, u"0");
  EXPECT_EQ(f.pa.col, 0);
  EXPECT_EQ(f.pa.ltp, 0);
  EXPECT_EQ(f.pa.wid, 0);
  // Picking the fixed first entry again passes CheckDialog even though its text is not a number,
  // and it gives width -2.
  f.ComboBox4.Select(0);
  EXPECT_TRUE(f.CheckDialog());
  f.ReadDialog();
  EXPECT_EQ(f.pa.wid, -2);
}

// With several steps, the box shows them separated by blanks, steps holds each one and dist takes
// the first. A single value sets dist only and empties steps.
TEST(Dialog, IntervalListsShowAndStoreOneStepPerCopy) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.pa.dist = 150;
  f.pa.steps = {150, 12.5};
  f.FillDialog();
  EXPECT_EQ(f.ComboBox1.Text_, u"150 12.5");
  // Full-width digits and blanks are folded; the box shows the list as read.
  f.ComboBox1.Text_ = u"　１００　 ２５ 3 ";
  EXPECT_TRUE(f.CheckDialog());
  EXPECT_EQ(f.ComboBox1.Text_, u"100 25 3");
  f.ReadDialog();
  EXPECT_EQ(f.pa.dist, 100);
  EXPECT_EQ(f.pa.steps, (std::vector<double>{100, 25, 3}));
  f.ComboBox1.Text_ = u"-20 -5";
  f.ReadDialog();
  EXPECT_EQ(f.pa.steps, (std::vector<double>{-20, -5}));
  f.ComboBox1.Text_ = u"75";
  f.ReadDialog();
  EXPECT_EQ(f.pa.dist, 75);
  EXPECT_TRUE(f.pa.steps.empty());
}

// CheckBox3, the end caps, keeps its saved tick but stays disabled until CheckBox2, both sides, is
// ticked. ReadDialog reads both and caps from these two boxes.
TEST(Dialog, EndCapsCanBeTickedOnlyWithBothSides) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.pa.caps = true;
  f.FillDialog();
  EXPECT_TRUE(f.CheckBox3.Checked);
  EXPECT_FALSE(f.CheckBox3.Enabled);
  // As with CheckBox1, the test changes Checked and then calls the click handler that updates
  // CheckBox3.Enabled.
  f.CheckBox2.Checked = true;
  f.CheckBox2Click();
  EXPECT_TRUE(f.CheckBox3.Enabled);
  f.CheckBox3.Checked = false;
  f.ReadDialog();
  EXPECT_TRUE(f.pa.both);
  EXPECT_FALSE(f.pa.caps);
  f.CheckBox2.Checked = false;
  f.CheckBox2Click();
  EXPECT_FALSE(f.CheckBox3.Enabled);
}

// CheckBox2 maps to pa.both only. CheckBox1 stays unticked, so zusu stays false in both rounds.
TEST(Dialog, BothSidesCheckBoxShowsAndStoresTheSetting) {
  for (bool both : {false, true}) {
    SCOPED_TRACE(both);
    TempDir dir;
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.pa.both = both;
    f.FillDialog();
    EXPECT_EQ(f.CheckBox2.Checked, both);
    EXPECT_FALSE(f.CheckBox1.Checked);  // two separate boxes
    f.CheckBox2.Checked = !both;
    f.ReadDialog();
    EXPECT_EQ(f.pa.both, !both);
    EXPECT_FALSE(f.pa.zusu);
  }
}

// An out-of-range colour or line type selects nothing, and ReadDialog then stores 0 for each, not
// the old value or -1.
TEST(ReadDialog, ColourOutsideTheListIsStoredAsTheCurrentOne) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.pa.col = 300;
  f.pa.ltp = -7;
  f.FillDialog();
  f.ReadDialog();
  EXPECT_EQ(f.pa.col, 0);
  EXPECT_EQ(f.pa.ltp, 0);
}

// Quotes are dropped where they are not needed, but an entry containing a blank keeps them, as in
// 1,"a b".
TEST(ReadDialog, ListsComeBackAsCommaTextsWithoutQuotes) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.cb1s = u"\"100\",\"200\",\"300\"";
  f.cb4s = u"\"-1\",\"0\"";
  f.cb5s = u"\"1\",\"a b\"";
  f.FillDialog();
  f.ReadDialog();
  EXPECT_EQ(f.cb1s, u"100,200,300");
  EXPECT_EQ(f.cb4s, u"-1,0");
  EXPECT_EQ(f.cb5s, u"1,\"a b\"");
}

TEST(ReadDialog, ChoosingFromAnEditableListTakesTheEntrysText) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.cb5s = u"1,2,5";
  f.FillDialog();
  // Select(2) puts the third entry's text "5" into the box, so the count read is 5.
  f.ComboBox5.Select(2);
  f.ReadDialog();
  EXPECT_EQ(f.pa.cnt, 5);
}

// ---- the three edit buttons ----

struct EditButton {
  // Each handler and the combo box it edits are held as member pointers, so one loop can drive all
  // three buttons.
  const char* name;
  void (TForm1::*click)();
  TComboBox TForm1::*box;
  Text caption;
  bool sameAsSource = false;  // the box's fixed first entry, not in the editor
};

const EditButton kEditButtons[] = {
    {"Button3", &TForm1::Button3Click, &TForm1::ComboBox1, u"間隔 一覧編集"},
    {"Button4", &TForm1::Button4Click, &TForm1::ComboBox4, u"線幅 一覧編集", true},
    {"Button5", &TForm1::Button5Click, &TForm1::ComboBox5, u"複線回数 一覧編集"},
};

TEST(EditButtons, HandTheListToTheEditorAndTakeItBackOnOk) {
  for (const auto& b : kEditButtons) {
    SCOPED_TRACE(b.name);
    TempDir dir;
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.FillDialog();
    TComboBox& box = f.*b.box;
    // Only the width box has the fixed first entry. The editor must not see it, and it must be
    // back in front afterwards, so withFirst prepends it only for that box.
    const Items first = b.sameAsSource ? Items{u"元の線と同じ"} : Items{};
    auto withFirst = [&first](Items items) {
      items.insert(items.begin(), first.begin(), first.end());
      return items;
    };
    box.Items = withFirst({u"7", u"8", u"9"});
    box.Text_ = u"8";
    Text seenCaption, seenEdit;
    Items seenList;
    // ShowModalForm2 replaces the modal showing. The lambda plays the user inside the editor, and
    // the button handler applies the editor's outcome after the lambda returns.
    f.ShowModalForm2 = [&](TForm2& editor) {
      editor.FormShow();
      seenCaption = editor.Window.Caption;
      seenEdit = editor.Edit1.Text_;
      seenList = editor.ListBox1.Items;
      // The user deletes the entry 8, adds 10 and presses OK.
      editor.ListBox1.ItemIndex = 1;
      editor.Button7Click();
      editor.Edit1.Text_ = u"10";
      editor.Button3Click();
      editor.Button1Click();
    };
    (f.*b.click)();
    EXPECT_EQ(seenCaption, b.caption);
    // The editor opens with the box's current text in Edit1 and the list without the fixed entry.
    EXPECT_EQ(seenEdit, u"8");
    EXPECT_EQ(seenList, (Items{u"7", u"8", u"9"}));
    EXPECT_EQ(box.Items, withFirst({u"7", u"9", u"10"}));
    EXPECT_EQ(box.Text_, u"8") << "the typed value stays though it left the list";
  }
}

TEST(EditButtons, CancelAndCloseBoxLeaveTheListAlone) {
  // Button2 and the close box both leave the editor without OK, so the deletion made inside must
  // not reach the box.
  const std::function<void(TForm2&)> leave[] = {
      [](TForm2& e) { e.Button2Click(); },
      [](TForm2& e) { e.Close(); },
  };
  for (const auto& b : kEditButtons) {
    for (const auto& how : leave) {
      SCOPED_TRACE(b.name);
      TempDir dir;
      DialogRun run(dir);
      TForm1& f = run.form1;
      f.FillDialog();
      TComboBox& box = f.*b.box;
      box.Items = {u"7", u"8"};
      f.ShowModalForm2 = [&](TForm2& editor) {
        editor.FormShow();
        editor.ListBox1.ItemIndex = 0;
        editor.Button7Click();
        how(editor);
      };
      (f.*b.click)();
      EXPECT_EQ(box.Items, (Items{u"7", u"8"}));
    }
  }
}

// An OK from the first showing must not stay recorded and make the cancelled second showing count
// as OK.
TEST(EditButtons, OkOnAnEditorEarlierLeftWithOkStillNeedsThisShowing) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FillDialog();
  f.ShowModalForm2 = [](TForm2& e) {
    e.FormShow();
    e.Button1Click();
  };
  f.Button3Click();
  // Second showing: the user cancels. The earlier OK must not carry over.
  f.ShowModalForm2 = [](TForm2& e) {
    e.FormShow();
    e.ListBox1.ItemIndex = 0;
    e.Button7Click();
    e.Button2Click();
  };
  Items before = f.ComboBox1.Items;
  f.Button3Click();
  EXPECT_EQ(f.ComboBox1.Items, before);
}

// ---- the whole dialog run ----

TEST(DialogRun, OkSavesWhatTheUserEntered) {
  TempDir dir;
  // Two lines from the host are placed in JWC_TEMP.TXT. After OK only the first line remains, as
  // the last assertion expects.
  test::WriteBytes(dir / "JWC_TEMP.TXT", test::CrLf({"hq", "bz"}));
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.ShowModalForm2 = [](TForm2& e) {
    e.FormShow();
    e.Edit1.Text_ = u"150";
    // With index 1 selected, Button4 inserts 150 before the second entry, 200, giving 100,150,200
    // at the head of the interval list.
    e.ListBox1.ItemIndex = 1;  // before 200
    e.Button4Click();
    e.Window.Left = 300;  // the user moved the editor
    e.Window.Top = 120;
    e.Button1Click();
  };
  f.FormShow();
  ASSERT_FALSE(f.Window.Closed);
  EXPECT_EQ(f.LabelM.Caption, u"");
  f.ComboBox1.Text_ = u"250";
  f.Button3Click();
  f.CheckBox1.Checked = true;
  f.ComboBox2.Select(4);
  f.ComboBox3.Select(6);
  f.ComboBox4.Text_ = u"35";
  f.ComboBox5.Text_ = u"3";
  f.Window.Left = 111;
  f.Window.Top = 222;
  f.Button1Click();
  ASSERT_TRUE(f.Window.Closed);
  // The lines hold the dialog's Left and Top, the editor's Left and Top, the interval, zusu as 1,
  // col 3 from index 4, ltp 5 from index 6, the width and the count, then the three lists as comma
  // texts.
  EXPECT_EQ(SettingsLines(dir),
            (std::vector<std::string>{"111", "222", "300", "120", "250", "1", "3", "5", "35", "3",
                                      "100,150,200,300,400,500,1000,2000,3000,4000,5000",
                                      "-1,0,13,18,25,35,50,70,100,140,200", "1,2,5,10,20,50"}));
  EXPECT_EQ(test::ReadBytes(dir / "JWC_TEMP.TXT"), test::CrLf({"hq"}))
      << "the host reads the file back: nothing to draw";
}

TEST(DialogRun, OkWithBothSidesTickedSavesLineFourteen) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FormShow();
  EXPECT_FALSE(f.CheckBox2.Checked);
  f.CheckBox2.Checked = true;
  f.Button1Click();
  ASSERT_TRUE(f.Window.Closed);
  const std::vector<std::string> lines = SettingsLines(dir);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[9], "1");  // the count, unchanged
  EXPECT_EQ(lines[13], "1");

  // The next dialog run shows it ticked; OK after clearing it writes 13 lines.
  DialogRun again(dir);
  again.form1.FormShow();
  EXPECT_TRUE(again.form1.CheckBox2.Checked);
  again.form1.CheckBox2.Checked = false;
  again.form1.Button1Click();
  EXPECT_EQ(SettingsLines(dir).size(), 13u);
}

TEST(DialogRun, CancelAndCloseBoxSaveNothing) {
  // Only the two window-position lines are stored here. This shorter file still sets Left and Top,
  // and it must come back byte for byte after leaving without OK.
  const char* const saved =
      "\xEF\xBB\xBF"
      "60\r\n70\r\n";
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "cancel");
    TempDir dir;
    test::WriteBytes(dir / "k524.dat", saved);
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.ShowModalForm2 = [](TForm2& e) {
      e.FormShow();
      e.Edit1.Text_ = u"9";
      e.Button3Click();
      e.Button1Click();
    };
    f.FormShow();
    EXPECT_EQ(f.Window.Left, 60);
    EXPECT_EQ(f.Window.Top, 70);
    f.ComboBox1.Text_ = u"999";
    f.Button3Click();
    f.Window.Left = 5;
    // Neither way of leaving saves anything: the edited interval list and the moved window are
    // both dropped, and no JWC_TEMP.TXT is created.
    if (closeBox) {
      f.Close();
    } else {
      f.Button2Click();
    }
    EXPECT_TRUE(f.Window.Closed);
    EXPECT_EQ(test::ReadBytes(dir / "k524.dat"), saved);
    EXPECT_FALSE(std::filesystem::exists(dir / "JWC_TEMP.TXT"));
  }
}

TEST(DialogRun, DefaultsShownWithoutASettingsFileAndSavedWithoutQuotes) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FormShow();
  EXPECT_EQ(f.ComboBox1.Text_, u"0");
  EXPECT_FALSE(f.CheckBox1.Checked);
  EXPECT_EQ(f.ComboBox2.ItemIndex, 1);
  EXPECT_EQ(f.ComboBox3.ItemIndex, 1);
  EXPECT_EQ(f.ComboBox4.Text_, u"-1");
  EXPECT_EQ(f.ComboBox5.Text_, u"1");
  EXPECT_EQ(f.ComboBox5.Items, (Items{u"1", u"2", u"5", u"10", u"20", u"50"}));
  f.Button1Click();
  EXPECT_EQ(SettingsLines(dir),
            (std::vector<std::string>{"50", "50", "0", "0", "0", "0", "0", "0", "-1", "1",
                                      "100,200,300,400,500,1000,2000,3000,4000,5000",
                                      "-1,0,13,18,25,35,50,70,100,140,200", "1,2,5,10,20,50"}));
}

// The editor's OK cuts ComboBox5 to five entries, but Cancel on the dialog leaves cb5s with its
// six defaults and writes no settings file.
TEST(DialogRun, EditedListsAreDroppedByCancel) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.ShowModalForm2 = [](TForm2& e) {
    e.FormShow();
    e.ListBox1.ItemIndex = 0;
    e.Button7Click();
    e.Button1Click();
  };
  f.FormShow();
  f.Button5Click();
  EXPECT_EQ(f.ComboBox5.Items.size(), 5u);
  f.Button2Click();
  EXPECT_EQ(CommaTextToList(f.cb5s).size(), 6u) << "the settings keep the old list";
  EXPECT_FALSE(std::filesystem::exists(dir / "k524.dat"));
}

// ---- OK checks the number fields ----

TEST(DialogRun, OkRefusesAFieldThatIsNotANumberOfItsKind) {
  struct Case {
    const char* field;  // the label the message names
    TComboBox TForm1::*box;
    Text typed;
  };
  // Each case puts one bad text into one field while the others hold valid values. The interval
  // refuses a comma as decimal point, 1e400 and 1e-400, empty text, and lists containing a zero, a
  // non-number, or 150 followed by -12.5. The width must be an integer from -1 to 30000. The count
  // must be a non-negative integer, where 3000000000 is too large.
  const Case cases[] = {
      {"間隔", &TForm1::ComboBox1, u"abc"},      {"間隔", &TForm1::ComboBox1, u"12,5"},
      {"間隔", &TForm1::ComboBox1, u"１２，５"}, {"間隔", &TForm1::ComboBox1, u"1e400"},
      {"間隔", &TForm1::ComboBox1, u"1e-400"},   {"間隔", &TForm1::ComboBox1, u""},
      {"間隔", &TForm1::ComboBox1, u"2 0"},      {"間隔", &TForm1::ComboBox1, u"150 -12.5"},
      {"間隔", &TForm1::ComboBox1, u"2 x"},      {"線幅", &TForm1::ComboBox4, u"abc"},
      {"線幅", &TForm1::ComboBox4, u"30001"},    {"線幅", &TForm1::ComboBox4, u"-2"},
      {"線幅", &TForm1::ComboBox4, u"1.5"},      {"線幅", &TForm1::ComboBox4, u"99999999999"},
      {"複線回数", &TForm1::ComboBox5, u"-1"},   {"複線回数", &TForm1::ComboBox5, u"x"},
      {"複線回数", &TForm1::ComboBox5, u"2.5"},  {"複線回数", &TForm1::ComboBox5, u"3000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + platform::ToUtf8(c.typed) + "\"");
    TempDir dir;
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.FormShow();
    f.ComboBox1.Text_ = u"250";
    f.ComboBox4.Text_ = u"35";
    f.ComboBox5.Text_ = u"3";
    (f.*c.box).Text_ = c.typed;
    f.Button1Click();
    EXPECT_FALSE(f.Window.Closed) << "the dialog stays open";
    EXPECT_FALSE(f.OKflag);
    EXPECT_FALSE(std::filesystem::exists(dir / "k524.dat")) << "nothing saved";
    EXPECT_EQ(f.FocusBox, &(f.*c.box)) << "the refused field gets the focus";
    EXPECT_EQ((f.*c.box).Text_, c.typed) << "left as typed";
    ASSERT_EQ(run.errors.size(), 1u);
    const std::string message = platform::ToUtf8(run.errors[0]);
    // The message must quote the field's label followed by the full-width colon, and the typed
    // text inside 「」.
    EXPECT_NE(message.find(std::string("「") + c.field + "："), std::string::npos) << message;
    EXPECT_NE(message.find("「" + platform::ToUtf8(c.typed) + "」"), std::string::npos) << message;
    // Put right, the next OK saves.
    (f.*c.box).Text_ = u"7";
    f.Button1Click();
    EXPECT_TRUE(f.Window.Closed);
    EXPECT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir / "k524.dat"));
  }
}

// Full-width digits, signs, point and blanks, and a tab around the value, are folded, so the saved
// lines hold 250.5, -1 and 12.
TEST(DialogRun, FullWidthDigitsAndBlanksAroundAreSavedAsHalfWidthValues) {
  TempDir dir;
  DialogRun run(dir);
  TForm1& f = run.form1;
  f.FormShow();
  f.ComboBox1.Text_ = u"　２５０．５ ";
  f.ComboBox4.Text_ = u" －１";
  f.ComboBox5.Text_ = u"＋１２\t";
  f.Button1Click();
  ASSERT_TRUE(f.Window.Closed);
  EXPECT_TRUE(run.errors.empty());
  const std::vector<std::string> lines = SettingsLines(dir);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[4], "250.5");
  EXPECT_EQ(lines[8], "-1");
  EXPECT_EQ(lines[9], "12");
}

TEST(DialogRun, LimitsOfEachFieldAreAccepted) {
  struct Case {
    Text interval, width, count;
    const char *dist, *wid, *cnt;
  };
  // Edge values are accepted and saved in normal form: width 30000 and count 2147483647 pass; 00,
  // -0 and +0 save as 0; 1e3 saves as 1000 and 0.0e5 as 0; "$10" is read as hexadecimal and saved
  // as 16.
  const Case cases[] = {
      {u"0", u"-1", u"0", "0", "-1", "0"},
      {u"-7.5", u"30000", u"2147483647", "-7.5", "30000", "2147483647"},
      {u"1e3", u"0", u"00", "1000", "0", "0"},
      {u"-0", u"+0", u"-0", "0", "0", "0"},
      {u"0.0e5", u"$10", u"1", "0", "16", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.interval + u" " + c.width + u" " + c.count));
    TempDir dir;
    DialogRun run(dir);
    TForm1& f = run.form1;
    f.FormShow();
    f.ComboBox1.Text_ = c.interval;
    f.ComboBox4.Text_ = c.width;
    f.ComboBox5.Text_ = c.count;
    f.Button1Click();
    ASSERT_TRUE(f.Window.Closed);
    EXPECT_TRUE(run.errors.empty());
    const std::vector<std::string> lines = SettingsLines(dir);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[4], c.dist);
    EXPECT_EQ(lines[8], c.wid);
    EXPECT_EQ(lines[9], c.cnt);
  }
}

}  // namespace
}  // namespace k524
