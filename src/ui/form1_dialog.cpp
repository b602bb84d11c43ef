// The settings dialog side of TForm1: settings into the controls, controls
// back into the settings, and the three buttons that open the list editor.
#include <algorithm>
#include <iterator>
#include <vector>

#include "exchange/jgdata.h"
#include "ui/comma_text.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"
#include "ui/number_input.h"
#include "util/convert.h"

namespace k524 {

namespace {

int SelectedOrNone(const TComboBox& box) {
  return (box.ItemIndex >= 0 && box.ItemIndex < static_cast<int>(box.Items.size())) ? box.ItemIndex
                                                                                    : -1;
}

// The settings position of the colour or line-type box's entry: entry 0 is
// 元の線と同じ (-1); with nothing selected, the host's current one (0).
int ListPosition(const TComboBox& box) {
  const int entry = SelectedOrNone(box);
  return entry == 0 ? kSameAsSource : std::max(entry - 1, 0);
}

// Puts a position into a list box without touching its text; a position
// outside the list selects nothing.
void SelectPosition(TComboBox& box, int position) {
  box.ItemIndex = (position >= 0 && position < static_cast<int>(box.Items.size())) ? position : -1;
}

void SetItems(TComboBox& box, const Text& commaText) {
  box.Items = CommaTextToList(commaText);
  box.ItemIndex = -1;
}

// The width box's suggestions after its fixed first entry 元の線と同じ.
std::vector<Text> WidthSuggestions(const TComboBox& box) {
  if (box.Items.empty()) return {};
  return {std::next(box.Items.begin()), box.Items.end()};
}

void SetWidthItems(TComboBox& box, const Text& commaText) {
  SetItems(box, commaText);
  box.Items.insert(box.Items.begin(), kSameAsSourceText);
}

// A list of fixed texts with 元の線と同じ before them.
std::vector<Text> WithSameAsSource(const std::vector<Text>& items) {
  std::vector<Text> out{kSameAsSourceText};
  out.insert(out.end(), items.begin(), items.end());
  return out;
}

// Opens the list editor on `box`'s list (without the first `fixed`
// entries, which are not the user's); the edited list comes back on OK
// only, and the text in the box is left as the user typed it.
void EditList(TForm2& editor, const std::function<void(TForm2&)>& showModal, TComboBox& box,
              const char16_t* caption, DialogField field, bool widthBox = false) {
  editor.Window.Caption = caption;
  editor.Field = field;
  editor.Edit1.Text_ = box.Text_;
  editor.pa = ListToCommaText(widthBox ? WidthSuggestions(box) : box.Items);
  if (!showModal) return;  // no window layer: nothing can be edited
  editor.OKflag = false;
  showModal(editor);
  if (!editor.OKflag) return;
  Text typed = box.Text_;
  if (widthBox) {
    SetWidthItems(box, editor.pa);
  } else {
    SetItems(box, editor.pa);
  }
  box.Text_ = typed;
}

}  // namespace

void TForm1::FillDialog() {
  ComboBox2.Editable = false;
  ComboBox3.Editable = false;
  // Position p of a settings list is entry p + 1: 元の線と同じ (-1) comes first.
  ComboBox2.Items = WithSameAsSource(ColorItemTexts());
  ComboBox3.Items = WithSameAsSource(LineTypeItemTexts());
  Memo1.Lines = NoteLines();
  SetItems(ComboBox1, cb1s);
  SetWidthItems(ComboBox4, cb4s);
  SetItems(ComboBox5, cb5s);
  ComboBox1.Text_ = pa.steps.size() > 1 ? IntervalStepsText(pa.steps) : FloatToText(pa.dist);
  CheckBox1.Checked = pa.zusu;
  LabelUnit1.Caption = IntervalUnitText(pa.zusu);
  LabelUnit4.Caption = WidthUnitText();
  SelectPosition(ComboBox2, pa.col < kSameAsSource ? -1 : pa.col + 1);
  SelectPosition(ComboBox3, pa.ltp < kSameAsSource ? -1 : pa.ltp + 1);
  ComboBox4.Text_ = pa.wid == kWidthSameAsSource ? Text(kSameAsSourceText) : IntToText(pa.wid);
  ComboBox5.Text_ = IntToText(pa.cnt);
  CheckBox2.Checked = pa.both;
  CheckBox3.Checked = pa.caps;
  CheckBox3.Enabled = pa.both;
}

bool TForm1::CheckDialog() {
  struct Field {
    TComboBox& box;
    DialogField field;
  };
  const Field fields[] = {
      {ComboBox1, DialogField::Interval},
      {ComboBox4, DialogField::Width},
      {ComboBox5, DialogField::Count},
  };
  FocusBox = nullptr;
  for (const Field& f : fields) {
    Text number = NumberInputText(f.box.Text_);
    if (f.field == DialogField::Width && number == kSameAsSourceText) continue;
    std::vector<double> steps;
    // A list of intervals shown with one half-width blank between its numbers.
    if (f.field == DialogField::Interval && ReadIntervalSteps(number, steps) && steps.size() > 1)
      number = IntervalStepsText(steps);
    if (!FieldAccepts(f.field, number)) {
      ReportError(kAppTitle, MsgBadField(f.field, f.box.Text_));
      FocusBox = &f.box;
      return false;
    }
    f.box.Text_ = number;
  }
  return true;
}

void TForm1::ReadDialog() {
  pa.dist = StrToFloatZero(ComboBox1.Text_);
  pa.steps.clear();
  std::vector<double> steps;
  if (ReadIntervalSteps(ComboBox1.Text_, steps) && steps.size() > 1) {
    pa.dist = steps.front();
    pa.steps = steps;
  }
  pa.zusu = CheckBox1.Checked;
  pa.col = ListPosition(ComboBox2);
  pa.ltp = ListPosition(ComboBox3);
  pa.wid = StrToIntZero(ComboBox4.Text_);
  if (pa.wid < -1 || pa.wid > kMaxLineWidth) pa.wid = -1;
  if (NumberInputText(ComboBox4.Text_) == kSameAsSourceText) pa.wid = kWidthSameAsSource;
  pa.cnt = StrToIntZero(ComboBox5.Text_);
  if (pa.cnt < 0) pa.cnt = 1;
  cb1s = ListToCommaText(ComboBox1.Items);
  cb4s = ListToCommaText(WidthSuggestions(ComboBox4));
  cb5s = ListToCommaText(ComboBox5.Items);
  pa.both = CheckBox2.Checked;
  pa.caps = CheckBox3.Checked;
}

void TForm1::Button3Click() {
  EditList(Form2, ShowModalForm2, ComboBox1, u"間隔 一覧編集", DialogField::Interval);
}
void TForm1::Button4Click() {
  EditList(Form2, ShowModalForm2, ComboBox4, u"線幅 一覧編集", DialogField::Width, true);
}
void TForm1::Button5Click() {
  EditList(Form2, ShowModalForm2, ComboBox5, u"複線回数 一覧編集", DialogField::Count);
}

void TForm1::CheckBox1Click() { LabelUnit1.Caption = IntervalUnitText(CheckBox1.Checked); }

void TForm1::CheckBox2Click() { CheckBox3.Enabled = CheckBox2.Checked; }

}  // namespace k524
