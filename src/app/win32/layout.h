// Layout tables of the two windows: every control's kind, id, place, size,
// caption and font, in pixels, in tab order (creation order is tab order).
#pragma once

#include <span>

namespace k524::gui {

enum class ControlKind {
  Label,          // static text, left aligned
  CenteredLabel,  // static text, centred
  Button,
  DefaultButton,  // Enter presses it
  CheckBox,
  EditableCombo,  // drop-down combo box with an edit part
  ListCombo,      // drop-down list, no typing
  Memo,           // read-only notes with a vertical scroll bar
  Edit,           // one-line input box
  ListBox,
};

enum class FontKind { Form, Gothic };  // Tahoma 13 px; ＭＳ ゴシック 12 px

struct PanelSpec {
  int x, y, w, h;
};

struct ControlSpec {
  ControlKind kind;
  int id;
  int panel;       // index into the form's panels; -1: placed on the window itself
  int x, y, w, h;  // relative to the panel (or the window's client area)
  const wchar_t* caption;
  FontKind font = FontKind::Form;
};

struct FormLayout {
  int clientWidth, clientHeight;
  std::span<const PanelSpec> panels;
  std::span<const ControlSpec> controls;
};

const FormLayout& MainFormLayout();
const FormLayout& ListEditorLayout();

}  // namespace k524::gui
