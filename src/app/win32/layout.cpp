// The two windows as the user sees them, in pixels, not scaled with the
// screen's resolution.
#include "app/win32/layout.h"

#include "app/win32/control_ids.h"

namespace k524::gui {

namespace {

using K = ControlKind;

// Main settings dialog: Panel1 above, Panel2 with OK and cancel along the bottom.
constexpr PanelSpec kMainPanels[] = {
    {0, 0, 659, 173},   // Panel1
    {0, 173, 659, 41},  // Panel2
};

constexpr ControlSpec kMainControls[] = {
    // The settings column: label, box, unit, 編集, and a check box on the
    // interval and count rows.
    {K::Label, kIdLabel2, 0, 8, 12, 38, 16, L"間隔："},
    {K::EditableCombo, kIdComboBox1, 0, 88, 8, 113, 24, L""},
    {K::Label, kIdLabelUnit1, 0, 206, 12, 54, 16, L""},
    {K::Button, kIdButton3, 0, 262, 7, 57, 25, L"編集", FontKind::Gothic},
    {K::CheckBox, kIdCheckBox1, 0, 328, 10, 53, 17, L"図寸"},
    {K::Label, kIdLabel5, 0, 8, 42, 38, 16, L"線色："},
    {K::ListCombo, kIdComboBox2, 0, 88, 38, 177, 24, L""},
    {K::Label, kIdLabel6, 0, 8, 72, 38, 16, L"線種："},
    {K::ListCombo, kIdComboBox3, 0, 88, 68, 177, 24, L""},
    {K::Label, kIdLabel7, 0, 8, 102, 38, 16, L"線幅："},
    {K::EditableCombo, kIdComboBox4, 0, 88, 98, 113, 24, L""},
    {K::Label, kIdLabelUnit4, 0, 206, 102, 54, 16, L""},
    {K::Button, kIdButton4, 0, 262, 97, 57, 25, L"編集", FontKind::Gothic},
    {K::Label, kIdLabel1, 0, 9, 132, 68, 16, L"複線回数："},
    {K::EditableCombo, kIdComboBox5, 0, 89, 128, 113, 24, L""},
    {K::Button, kIdButton5, 0, 262, 126, 57, 26, L"編集", FontKind::Gothic},
    // A drawing setting beside the count, below 図寸; the tab stop after the
    // count's 編集.
    {K::CheckBox, kIdCheckBox2, 0, 328, 131, 64, 17, L"両側(&B)"},
    // 留線 right after 両側, the only setting it goes with.
    {K::CheckBox, kIdCheckBox3, 0, 394, 131, 64, 17, L"留線(&T)"},
    {K::Memo, kIdMemo1, 0, 462, 6, 194, 152, L""},
    // Bottom-aligned inside Panel1's one-pixel bevel.
    {K::CenteredLabel, kIdLabelM, 0, 1, 156, 657, 16, L""},
    {K::DefaultButton, kIdOk, 1, 4, 4, 85, 35, L"ＯＫ (&Y)"},
    {K::Button, kIdCancel, 1, 100, 4, 130, 35, L"キャンセル (&N)"},
};

// List editor: an empty Panel1 under the list controls, Panel2 at the bottom.
constexpr PanelSpec kEditorPanels[] = {
    {0, 0, 273, 255},   // Panel1
    {0, 255, 273, 41},  // Panel2
};

constexpr ControlSpec kEditorControls[] = {
    {K::DefaultButton, kIdOk, 1, 4, 4, 85, 35, L"ＯＫ (&Y)"},
    {K::Button, kIdCancel, 1, 139, 4, 130, 35, L"キャンセル (&N)"},
    {K::Edit, kIdEdit1, -1, 8, 8, 169, 24, L""},
    {K::ListBox, kIdListBox1, -1, 8, 32, 169, 217, L""},
    {K::Button, kIdListAdd, -1, 184, 8, 85, 32, L"追加(&A)"},
    {K::Button, kIdListInsert, -1, 183, 46, 85, 32, L"挿入(&I)"},
    {K::Button, kIdListUp, -1, 183, 84, 85, 32, L"上へ(&U)"},
    {K::Button, kIdListDown, -1, 183, 122, 85, 32, L"下へ(&D)"},
    {K::Button, kIdListDelete, -1, 183, 160, 85, 32, L"削除(&E)"},
};

constexpr FormLayout kMain{659, 214, kMainPanels, kMainControls};
constexpr FormLayout kEditor{273, 296, kEditorPanels, kEditorControls};

}  // namespace

const FormLayout& MainFormLayout() { return kMain; }
const FormLayout& ListEditorLayout() { return kEditor; }

}  // namespace k524::gui
