// The settings dialog side of TForm1: settings into the controls, controls
// back into the settings, and the three buttons that open the list editor.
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

// Puts a position into a list box without touching its text; a position
// outside the list selects nothing.
void SelectPosition(TComboBox& box, int position) {
  box.ItemIndex = (position >= 0 && position < static_cast<int>(box.Items.size())) ? position : -1;
}

void SetItems(TComboBox& box, const Text& commaText) {
  box.Items = CommaTextToList(commaText);
  box.ItemIndex = -1;
}

// Opens the list editor on `box`'s list; the edited list comes back on OK
// only, and the text in the box is left as the user typed it.
void EditList(TForm2& editor, const std::function<void(TForm2&)>& showModal, TComboBox& box,
              const char16_t* caption, DialogField field) {
  editor.Window.Caption = caption;
  editor.Field = field;
  editor.Edit1.Text_ = box.Text_;
  editor.pa = ListToCommaText(box.Items);
  if (!showModal) return;  // no window layer: nothing can be edited
  editor.OKflag = false;
  showModal(editor);
  if (!editor.OKflag) return;
  Text typed = box.Text_;
  SetItems(box, editor.pa);
  box.Text_ = typed;
}

}  // namespace

void TForm1::FillDialog() {
  ComboBox2.Editable = false;
  ComboBox3.Editable = false;
  ComboBox2.Items = ColorItemTexts();
  ComboBox3.Items = LineTypeItemTexts();
  Memo1.Lines = NoteLines();
  SetItems(ComboBox1, cb1s);
  SetItems(ComboBox4, cb4s);
  SetItems(ComboBox5, cb5s);
  ComboBox1.Text_ = FloatToText(pa.dist);
  CheckBox1.Checked = pa.zusu;
  LabelUnit1.Caption = IntervalUnitText(pa.zusu);
  LabelUnit4.Caption = WidthUnitText();
  SelectPosition(ComboBox2, pa.col);
  SelectPosition(ComboBox3, pa.ltp);
  ComboBox4.Text_ = IntToText(pa.wid);
  ComboBox5.Text_ = IntToText(pa.cnt);
  CheckBox2.Checked = pa.both;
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
    const Text number = NumberInputText(f.box.Text_);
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
  pa.zusu = CheckBox1.Checked;
  pa.col = SelectedOrNone(ComboBox2);
  pa.ltp = SelectedOrNone(ComboBox3);
  pa.wid = StrToIntZero(ComboBox4.Text_);
  if (pa.wid < -1 || pa.wid > kMaxLineWidth) pa.wid = -1;
  pa.cnt = StrToIntZero(ComboBox5.Text_);
  if (pa.cnt < 0) pa.cnt = 1;
  cb1s = ListToCommaText(ComboBox1.Items);
  cb4s = ListToCommaText(ComboBox4.Items);
  cb5s = ListToCommaText(ComboBox5.Items);
  pa.both = CheckBox2.Checked;
}

void TForm1::Button3Click() {
  EditList(Form2, ShowModalForm2, ComboBox1, u"間隔 一覧編集", DialogField::Interval);
}
void TForm1::Button4Click() {
  EditList(Form2, ShowModalForm2, ComboBox4, u"線幅 一覧編集", DialogField::Width);
}
void TForm1::Button5Click() {
  EditList(Form2, ShowModalForm2, ComboBox5, u"複線回数 一覧編集", DialogField::Count);
}

void TForm1::CheckBox1Click() { LabelUnit1.Caption = IntervalUnitText(CheckBox1.Checked); }

}  // namespace k524
