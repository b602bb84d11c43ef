// The list editor driven as a user would: type into the input box, pick an
// entry, press a button; checks the list and the comma text handed back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/forms.h"

namespace k524 {
namespace {

using Items = std::vector<Text>;

// A list editor shown on `commaText`, as the caller hands it over.
TForm2 ShownOn(const Text& commaText) {
  TForm2 f;
  f.pa = commaText;
  f.FormShow();
  return f;
}

// Showing resets whatever an earlier showing left: OKflag is cleared, the selection starts at -1,
// the focus goes to Edit1 and the window is visible and not closed.
TEST(ListEditorShow, StartsFromTheCallersListWithFocusInTheInputBox) {
  TForm2 f;
  f.OKflag = true;  // left over from an earlier showing
  f.pa = u"100,\"2 0\",300";
  f.FormShow();
  EXPECT_FALSE(f.OKflag);
  // Worked case: the text 100,"2 0",300 gives three entries, and the quoted middle one keeps its
  // inner blank, so the text is split only at commas outside quotes.
  EXPECT_EQ(f.ListBox1.Items, (Items{u"100", u"2 0", u"300"}));
  EXPECT_EQ(f.ListBox1.ItemIndex, -1);
  EXPECT_TRUE(f.Edit1Focused);
  EXPECT_TRUE(f.Window.Visible);
  EXPECT_FALSE(f.Window.Closed);
}

// A fresh form, never shown, already holds its design position and caption; the caption is
// compared exactly as written.
TEST(ListEditorShow, DesignPositionAndCaption) {
  TForm2 f;
  EXPECT_EQ(f.Window.Left, 0);
  EXPECT_EQ(f.Window.Top, 0);
  EXPECT_EQ(f.Window.Caption, u"k524－連続複線");
}

// Both Button3Click and Button4Click are tried with a new value ("7") and with one already in the
// list ("100"), so the focus rule holds whether or not the value is taken.
TEST(ListEditorAddAndInsert, GiveTheFocusBackToTheInputBox) {
  // Added, refused as a duplicate, or inserted: the next value can be typed at once.
  for (void (TForm2::*button)() : {&TForm2::Button3Click, &TForm2::Button4Click}) {
    // Each pass builds and shows its own form, so no list or focus state carries over between
    // button and value.
    for (Text typed : {u"7", u"100"}) {
      TForm2 f;
      f.pa = u"100";
      f.FormShow();
      f.Edit1Focused = false;  // the user clicked the button
      f.Edit1.Text_ = typed;
      (f.*button)();
      EXPECT_TRUE(f.Edit1Focused);
      EXPECT_EQ(f.Edit1.Text_, typed);
    }
  }
  // Up and delete are pressed on an empty list, to show that only add and insert move the focus
  // back to the input box.
  TForm2 f;
  f.FormShow();
  f.Edit1Focused = false;
  f.Button5Click();
  f.Button7Click();
  EXPECT_FALSE(f.Edit1Focused) << "the other buttons leave the focus alone";
}

// One add case: the list before, the raw text in Edit1, and the list expected after Button3Click.
struct AddCase {
  const char* name;
  Items before;
  Text typed;
  Items after;
};

TEST(ListEditorAdd, BlanksStrippedDuplicatesRefused) {
  // The interval list (the editor's first kind): blanks inside separate the
  // intervals of a list, kept with one blank between them.
  const AddCase cases[] = {
      {"blanks around and between", {u"50"}, u" 150\t 12.5 ", {u"50", u"150 12.5"}},
      {"full-width blanks", {}, u"　2　5　", {u"2 5"}},
      {"a list with 0 is refused", {u"50"}, u" 1 0\t0 ", {u"50"}},
      {"a list of mixed signs is refused", {u"50"}, u"150 -12.5", {u"50"}},
      {"only blanks", {u"50"}, u"  　 ", {u"50"}},
      {"empty input", {u"50"}, u"", {u"50"}},
      {"exact duplicate", {u"50", u"100"}, u"100", {u"50", u"100"}},
      {"duplicate after stripping", {u"100"}, u" 100 ", {u"100"}},
      {"duplicate list", {u"150 12.5"}, u"150　12.5", {u"150 12.5"}},
      {"duplicate in other case", {u"abc"}, u"ABC", {u"abc"}},
      {"full-width letters in other case", {u"ａｂ"}, u"ＡＢ", {u"ａｂ"}},
      {"not a number is refused", {u"1"}, u"x1,5", {u"1"}},
      // Digits, sign and point typed with the input method on are kept half-width.
      {"full-width number", {u"1"}, u"－１２．５", {u"1", u"-12.5"}},
      {"full-width duplicate of a half-width entry", {u"1"}, u"１", {u"1"}},
  };
  // Each case starts from a form that is never shown, so Items is set directly and FormShow cannot
  // replace it. Worked: " 150\t 12.5 " loses its outer blanks and its inner run of tab and blank
  // becomes one blank, giving "150 12.5"; "－１２．５" becomes "-12.5".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TForm2 f;
    f.ListBox1.Items = c.before;
    f.Edit1.Text_ = c.typed;
    // Whether the value is taken or refused, Button3Click must not clear or rewrite Edit1.
    f.Button3Click();
    EXPECT_EQ(f.ListBox1.Items, c.after);
    EXPECT_EQ(f.Edit1.Text_, c.typed) << "the input box is left as typed";
  }
}

// For Width and Count, blanks inside are removed rather than kept as separators. The same " 1 0\t0
// " that the interval kind refuses, as a list holding 0, becomes the single entry "100" here.
TEST(ListEditorAdd, WidthAndCountListsStripBlanksInside) {
  for (const DialogField field : {DialogField::Width, DialogField::Count}) {
    TForm2 f;
    f.Field = field;
    f.Edit1.Text_ = u" 1 0\t0 ";
    f.Button3Click();
    EXPECT_EQ(f.ListBox1.Items, (Items{u"100"}));
  }
}

// An insert case also records ItemIndex before the press and the index expected after it.
struct InsertCase {
  const char* name;
  Items before;
  int selected;
  Text typed;
  Items after;
  int selectedAfter;  // the selection follows the entry it was on
};

// Button4Click inserts before the selected entry, or appends when ItemIndex is -1. When it
// inserts, the index rises by one so it stays on the same entry: with "1","2", selection 0 and
// typed "9", the list becomes "9","1","2" and the index becomes 1. A refused value leaves both the
// list and the index as they were.
TEST(ListEditorInsert, AtTheSelectionOrAtTheEnd) {
  const InsertCase cases[] = {
      {"nothing selected appends", {u"1", u"2"}, -1, u"9", {u"1", u"2", u"9"}, -1},
      {"empty list", {}, -1, u"9", {u"9"}, -1},
      {"first selected goes first", {u"1", u"2"}, 0, u"9", {u"9", u"1", u"2"}, 1},
      {"last selected goes before it", {u"1", u"2"}, 1, u"9", {u"1", u"9", u"2"}, 2},
      {"duplicate refused", {u"1", u"2"}, 0, u"2", {u"1", u"2"}, 0},
      {"blanks only refused", {u"1"}, 0, u" ", {u"1"}, 0},
      {"a list inserted with one blank", {u"1"}, 0, u" 7  5", {u"7 5", u"1"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TForm2 f;
    f.ListBox1.Items = c.before;
    f.ListBox1.ItemIndex = c.selected;
    f.Edit1.Text_ = c.typed;
    f.Button4Click();
    EXPECT_EQ(f.ListBox1.Items, c.after);
    EXPECT_EQ(f.ListBox1.ItemIndex, c.selectedAfter);
  }
}

// Press chooses which button a MoveCase clicks: Up is Button5Click, Down is Button6Click and
// Delete is Button7Click.
enum class Press { Up, Down, Delete };

struct MoveCase {
  const char* name;
  Press press;
  int selected;
  Items after;
  int selectedAfter;
};

// Up and down swap the selected entry with its neighbour, and the selection moves with it. At the
// first entry for up, at the last for down, or with -1, nothing changes. Delete removes the entry
// and sets the selection to -1.
TEST(ListEditorMoveAndDelete, BoundariesChangeNothing) {
  const Items start{u"a", u"b", u"c"};
  const MoveCase cases[] = {
      {"up from the middle", Press::Up, 1, {u"b", u"a", u"c"}, 0},
      {"up from the last", Press::Up, 2, {u"a", u"c", u"b"}, 1},
      {"up on the first", Press::Up, 0, start, 0},
      {"up with nothing selected", Press::Up, -1, start, -1},
      {"down from the middle", Press::Down, 1, {u"a", u"c", u"b"}, 2},
      {"down from the first", Press::Down, 0, {u"b", u"a", u"c"}, 1},
      {"down on the last", Press::Down, 2, start, 2},
      {"down with nothing selected", Press::Down, -1, start, -1},
      {"delete the middle", Press::Delete, 1, {u"a", u"c"}, -1},
      {"delete the last", Press::Delete, 2, {u"a", u"b"}, -1},
      {"delete with nothing selected", Press::Delete, -1, start, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TForm2 f;
    f.ListBox1.Items = start;
    f.ListBox1.ItemIndex = c.selected;
    switch (c.press) {
      case Press::Up:
        f.Button5Click();
        break;
      case Press::Down:
        f.Button6Click();
        break;
      case Press::Delete:
        f.Button7Click();
        break;
    }
    EXPECT_EQ(f.ListBox1.Items, c.after);
    EXPECT_EQ(f.ListBox1.ItemIndex, c.selectedAfter);
  }
}

// An index of 0 on an empty list is out of range, so every button and the double click must check
// the index against the list size, not only against -1. Afterwards the list and Edit1 are both
// still empty.
TEST(ListEditorMoveAndDelete, EmptyListIsSafe) {
  TForm2 f;
  f.ListBox1.ItemIndex = 0;  // a stale selection on an empty list
  f.Button5Click();
  f.Button6Click();
  f.Button7Click();
  f.ListBox1DblClick();
  EXPECT_TRUE(f.ListBox1.Items.empty());
  EXPECT_TRUE(f.Edit1.Text_.empty());
}

// ShownOn leaves ItemIndex at -1, so the first double click must keep the typed text.
TEST(ListEditorDoubleClick, CopiesTheSelectedEntryIntoTheInputBox) {
  TForm2 f = ShownOn(u"100,200");
  f.Edit1.Text_ = u"typed";
  f.ListBox1DblClick();
  EXPECT_EQ(f.Edit1.Text_, u"typed") << "nothing selected: input box kept";
  f.ListBox1.ItemIndex = 1;
  f.ListBox1DblClick();
  EXPECT_EQ(f.Edit1.Text_, u"200");
}

TEST(ListEditorOk, HandsBackTheEditedListAsCommaText) {
  // The form is shown twice. The second FormShow replaces the list built from the first text, so
  // the later insert works on 100, 200 and "1,5".
  TForm2 f = ShownOn(u"\"100\",\"200\"");
  f.pa = u"\"100\",\"200\",\"1,5\"";  // a list from the file may hold anything
  f.FormShow();
  f.Edit1.Text_ = u"50";
  f.ListBox1.ItemIndex = 0;
  f.Button4Click();
  // Button1Click sets OKflag, closes and hides the window, and writes the list back into pa.
  // Entries that were read with quotes come back bare, and only "1,5" needs its quotes.
  f.Button1Click();
  EXPECT_TRUE(f.OKflag);
  EXPECT_TRUE(f.Window.Closed);
  EXPECT_FALSE(f.Window.Visible);
  // The entry holding a comma travels between quotes and stays one entry.
  EXPECT_EQ(f.pa, u"50,100,200,\"1,5\"");
}

// Delete resets the selection to -1, so the index is set to 0 again before the second delete. OK
// on an empty list writes an empty text, not a pair of quotes.
TEST(ListEditorOk, EmptiedListGivesEmptyCommaText) {
  TForm2 f = ShownOn(u"1,2");
  f.ListBox1.ItemIndex = 0;
  f.Button7Click();
  f.ListBox1.ItemIndex = 0;
  f.Button7Click();
  f.Button1Click();
  EXPECT_TRUE(f.OKflag);
  EXPECT_EQ(f.pa, u"");
}

// The add and the delete change only the list box. Button2Click leaves pa as the caller handed it,
// so edits reach the caller only through OK.
TEST(ListEditorCancel, DropsEveryEdit) {
  TForm2 f = ShownOn(u"1,2");
  f.Edit1.Text_ = u"3";
  f.Button3Click();
  f.ListBox1.ItemIndex = 0;
  f.Button7Click();
  f.Button2Click();
  EXPECT_FALSE(f.OKflag);
  EXPECT_TRUE(f.Window.Closed);
  EXPECT_EQ(f.pa, u"1,2");
}

// Closing the window without pressing a button leaves OKflag false and pa unchanged, just as
// Cancel does.
TEST(ListEditorCancel, CloseBoxActsLikeCancel) {
  TForm2 f = ShownOn(u"1,2");
  f.Edit1.Text_ = u"3";
  f.Button3Click();
  f.Close();
  EXPECT_FALSE(f.OKflag);
  EXPECT_EQ(f.pa, u"1,2");
}

// After an OK the same form is shown again. FormShow must clear OKflag and Closed, and rebuild the
// list from the new text instead of keeping "1","2".
TEST(ListEditorShow, EachShowingStartsAfresh) {
  TForm2 f = ShownOn(u"1,2");
  f.Button1Click();
  ASSERT_TRUE(f.OKflag);
  f.pa = u"7";
  f.FormShow();
  EXPECT_FALSE(f.OKflag);
  EXPECT_FALSE(f.Window.Closed);
  EXPECT_EQ(f.ListBox1.Items, (Items{u"7"}));
}

}  // namespace
}  // namespace k524

namespace k524 {
namespace {

// Add, insert and Enter in the input box take only values of the list's
// kind; a refused value is told, and stays in the input box to be corrected.
TEST(ListEditorKinds, ValuesOfTheWrongKindAreRefusedWithAMessage) {
  // For each kind, a value is either taken, leaving two entries beside the shown "7", or refused
  // with exactly one message. By these cases, Width takes whole numbers from -1 to 30000, Count
  // takes whole numbers from 0, and Interval takes any decimal, full-width ones included, but no
  // comma.
  struct Case {
    DialogField field;
    const char16_t* typed;
    bool taken;
  } cases[] = {
      {DialogField::Interval, u"12.5", true}, {DialogField::Interval, u"－３", true},
      {DialogField::Interval, u"abc", false}, {DialogField::Interval, u"1,200", false},
      {DialogField::Width, u"-1", true},      {DialogField::Width, u"30000", true},
      {DialogField::Width, u"30001", false},  {DialogField::Width, u"1.5", false},
      {DialogField::Width, u"-2", false},     {DialogField::Count, u"0", true},
      {DialogField::Count, u"-1", false},     {DialogField::Count, u"2.5", false},
  };
  for (const Case& c : cases) {
    // All three ways must act alike. A taken value adds an entry even when it comes from
    // Edit1Enter.
    for (int how = 0; how < 3; ++how) {  // add, insert, Enter
      SCOPED_TRACE(platform::ToUtf8(c.typed) + " by " + std::to_string(how));
      TForm2 f;
      f.Field = c.field;
      std::vector<Text> told;
      // ReportError is replaced so that messages are collected instead of shown. Its first
      // argument is ignored.
      f.ReportError = [&](const Text&, const Text& m) { told.push_back(m); };
      f.pa = u"7";
      f.FormShow();
      f.Edit1.Text_ = c.typed;
      // The focus is cleared before the press, so the check below shows that the handler itself
      // returned the focus to Edit1.
      f.Edit1Focused = false;
      if (how == 0) f.Button3Click();
      if (how == 1) f.Button4Click();
      if (how == 2) f.Edit1Enter();
      EXPECT_EQ(f.ListBox1.Items.size(), c.taken ? 2u : 1u);
      EXPECT_EQ(told.size(), c.taken ? 0u : 1u);
      if (!c.taken && !told.empty()) {
        EXPECT_NE(told[0].find(c.typed), Text::npos) << "the message quotes the value";
      }
      EXPECT_FALSE(f.Window.Closed) << "the editor stays open";
      EXPECT_TRUE(f.Edit1Focused) << "the input box gets the focus, its text selected";
      EXPECT_EQ(f.Edit1.Text_, c.typed);
    }
  }
}

}  // namespace
}  // namespace k524
