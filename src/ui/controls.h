// Plain models of the controls the two forms hold. The Win32 layer copies
// them into real controls when a form is shown and back before a handler runs.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace k524 {

struct TWindowModel {
  Text Caption;
  int Left = 0, Top = 0;
  bool Minimized = false;
  bool Visible = false;
  bool Closed = false;  // Close() was called; the window goes away
};

struct TComboBox {
  std::vector<Text> Items;
  int ItemIndex = -1;  // -1: nothing selected
  Text Text_;          // the text in the edit part (editable boxes)
  bool Editable = true;
  // Selecting an entry also puts its text into the edit part.
  void Select(int index) {
    ItemIndex = (index >= 0 && index < static_cast<int>(Items.size())) ? index : -1;
    if (ItemIndex >= 0) Text_ = Items[static_cast<size_t>(ItemIndex)];
  }
};

struct TCheckBox {
  bool Checked = false;
  bool Enabled = true;
};

struct TListBox {
  std::vector<Text> Items;
  int ItemIndex = -1;
};

struct TEdit {
  Text Text_;
};

struct TLabel {
  Text Caption;
};

struct TMemo {
  std::vector<Text> Lines;
};

}  // namespace k524
