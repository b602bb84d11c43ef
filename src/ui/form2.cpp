// The list editor TForm2: one value list edited as a list box, handed over
// and back as a comma text, taken back by the caller only after OK.
#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/comma_text.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"
#include "ui/number_input.h"
#include "util/convert.h"

namespace k524 {

namespace {

// Lower case of the letters that have one in the scripts a value list may
// hold (Latin, full-width Latin, Greek, Cyrillic); other units stay as they are.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= u'Ａ' && c <= u'Ｚ') return static_cast<char16_t>(c + 0x20);
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
  return c;
}

bool SameIgnoringCase(const Text& a, const Text& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

bool HasSelection(const TListBox& list) {
  return list.ItemIndex >= 0 && list.ItemIndex < static_cast<int>(list.Items.size());
}

// The input of Edit1 when it may join the list, without blanks (in the
// interval list, with one blank between the steps of a list); empty when it
// may not.
Text NewEntry(const TEdit& edit, const TListBox& list, DialogField field) {
  Text s = StripBlanks(HalfWidthNumberChars(edit.Text_));
  if (s.empty()) return s;
  if (field == DialogField::Interval) {
    // Blanks inside separate the intervals of a list, as in the dialog's field.
    std::vector<double> steps;
    if (ReadIntervalSteps(edit.Text_, steps)) {
      if (steps.size() > 1) s = IntervalStepsText(steps);
    } else if (NumberInputText(edit.Text_).find_first_of(u" \t\u3000") != Text::npos) {
      s = NumberInputText(edit.Text_);  // refused below, as typed
    }
  }
  for (const Text& item : list.Items) {
    if (SameIgnoringCase(item, s)) return Text();
  }
  return s;
}

}  // namespace

TForm2::TForm2() {
  Window.Caption = kAppTitle;
  Window.Left = 0;
  Window.Top = 0;
}

void TForm2::Close() {
  Window.Closed = true;
  Window.Visible = false;
  FormClose();
}

void TForm2::FormShow() {
  OKflag = false;
  Window.Closed = false;
  Window.Visible = true;
  ListBox1.Items = CommaTextToList(pa);
  ListBox1.ItemIndex = -1;
  Edit1Focused = true;
}

void TForm2::Button1Click() {
  OKflag = true;
  pa = ListToCommaText(ListBox1.Items);
  Close();
}

void TForm2::Button2Click() { Close(); }

Text TForm2::TakeEntry() {
  Edit1Focused = true;
  Text s = NewEntry(Edit1, ListBox1, Field);
  if (s.empty() || FieldAccepts(Field, s)) return s;
  if (ReportError) ReportError(kAppTitle, MsgBadListValue(Field, Edit1.Text_));
  return Text();
}

void TForm2::Button3Click() {
  Text s = TakeEntry();
  if (s.empty()) return;
  ListBox1.Items.push_back(s);
}

void TForm2::Button4Click() {
  Text s = TakeEntry();
  if (s.empty()) return;
  if (!HasSelection(ListBox1)) {
    ListBox1.Items.push_back(s);
    return;
  }
  ListBox1.Items.insert(std::next(ListBox1.Items.begin(), ListBox1.ItemIndex), s);
  // The selection stays on the entry that moved down, as a list box keeps it.
  ++ListBox1.ItemIndex;
}

void TForm2::Button5Click() {
  if (!HasSelection(ListBox1) || ListBox1.ItemIndex == 0) return;
  auto i = static_cast<size_t>(ListBox1.ItemIndex);
  std::swap(ListBox1.Items[i], ListBox1.Items[i - 1]);
  --ListBox1.ItemIndex;
}

void TForm2::Button6Click() {
  if (!HasSelection(ListBox1) || ListBox1.ItemIndex + 1 == static_cast<int>(ListBox1.Items.size()))
    return;
  auto i = static_cast<size_t>(ListBox1.ItemIndex);
  std::swap(ListBox1.Items[i], ListBox1.Items[i + 1]);
  ++ListBox1.ItemIndex;
}

void TForm2::Button7Click() {
  if (!HasSelection(ListBox1)) return;
  ListBox1.Items.erase(std::next(ListBox1.Items.begin(), ListBox1.ItemIndex));
  // A list box keeps no selection after its selected entry is removed.
  ListBox1.ItemIndex = -1;
}

void TForm2::ListBox1DblClick() {
  if (!HasSelection(ListBox1)) return;
  Edit1.Text_ = ListBox1.Items[static_cast<size_t>(ListBox1.ItemIndex)];
}

}  // namespace k524
