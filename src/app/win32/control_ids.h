// Control and resource ids of the two windows. OK and cancel carry the
// dialog manager's IDOK and IDCANCEL so that Enter and Escape reach them.
#pragma once

namespace k524::gui {

// Both forms.
constexpr int kIdOk = 1;      // IDOK: Button1 "ＯＫ (&Y)"
constexpr int kIdCancel = 2;  // IDCANCEL: Button2 "キャンセル (&N)"

// Main settings dialog (TForm1).
constexpr int kIdLabel2 = 1001;
constexpr int kIdComboBox1 = 1002;
constexpr int kIdButton3 = 1003;
constexpr int kIdCheckBox1 = 1004;
constexpr int kIdLabel5 = 1005;
constexpr int kIdComboBox2 = 1006;
constexpr int kIdLabel6 = 1007;
constexpr int kIdComboBox3 = 1008;
constexpr int kIdLabel7 = 1009;
constexpr int kIdComboBox4 = 1010;
constexpr int kIdButton4 = 1011;
constexpr int kIdLabel1 = 1012;
constexpr int kIdComboBox5 = 1013;
constexpr int kIdButton5 = 1014;
constexpr int kIdMemo1 = 1015;
constexpr int kIdLabelM = 1016;
constexpr int kIdCheckBox2 = 1017;   // 両側
constexpr int kIdLabelUnit1 = 1018;  // unit of the interval
constexpr int kIdLabelUnit4 = 1019;  // unit of the line width
constexpr int kIdCheckBox3 = 1020;   // 留線
// The system menu's バージョン情報 (system commands keep the low four bits 0).
constexpr int kIdAbout = 0x0010;

// List editor (TForm2).
constexpr int kIdEdit1 = 2001;
constexpr int kIdListBox1 = 2002;
constexpr int kIdListAdd = 2003;     // Button3 "追加(&A)"
constexpr int kIdListInsert = 2004;  // Button4 "挿入(&I)"
constexpr int kIdListUp = 2005;      // Button5 "上へ(&U)"
constexpr int kIdListDown = 2006;    // Button6 "下へ(&D)"
constexpr int kIdListDelete = 2007;  // Button7 "削除(&E)"
// Notification the input box sends in WM_COMMAND when Enter is pressed in it.
constexpr int kEditEnterPressed = 0x7E00;

}  // namespace k524::gui
