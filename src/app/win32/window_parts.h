// Pieces both windows share: drawing resources, controls built from a layout
// table, panels, colours, placement and copying model state in and out.
#pragma once

#include <windows.h>

#include <vector>

#include "app/win32/layout.h"
#include "ui/controls.h"

namespace k524::gui {

inline constexpr COLORREF kFormColor = RGB(192, 220, 192);  // clMoneyGreen
inline constexpr COLORREF kMemoColor = RGB(187, 235, 244);

// Brushes, fonts and icons, made once per program run and handed to each
// window through its user data.
class Resources {
 public:
  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  HBRUSH formBrush = nullptr;
  HBRUSH memoBrush = nullptr;
  HFONT formFont = nullptr;    // Tahoma, 13 px
  HFONT gothicFont = nullptr;  // ＭＳ ゴシック, 12 px, Shift-JIS
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
};

// Shows a message box titled kAppTitle, owned by (and modal to) `owner`
// when it is a window, in front of everything when it is not.
void ShowMessage(HWND owner, const Text& message);

// Reports a failed Win32 call with its error code; the one place that does so.
void ReportFailure(HWND owner, const wchar_t* what);

// An empty dialog template of the given styles; the controls come from a
// layout table when the window initialises. Keep it alive while creating.
struct EmptyDialogTemplate {
  alignas(4) WORD words[12] = {};
  EmptyDialogTemplate(DWORD style, DWORD exStyle);
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }
};

// Creates every control of `layout` on `window`, sets fonts, icons and the
// client size. False (after a report) when a control cannot be created.
bool BuildWindow(HWND window, const FormLayout& layout, const Resources& res);

// Moves the window to its stored position, or into the nearest screen's
// work area when its caption could not be reached there.
void MoveWindowOnScreen(HWND window, int left, int top);
// Moves the window beside `owner`, inside the work area of the owner's screen.
void MoveWindowBeside(HWND window, HWND owner);

// Gives `control` the focus as the Tab key would, its whole text selected.
void FocusAndSelect(HWND dialog, HWND control);
// The window's outer top-left corner (its normal place when minimised).
void ReadPosition(HWND window, TWindowModel& model);

void PaintPanels(HWND window, const FormLayout& layout);
// Answer to the WM_CTLCOLOR* messages: form background, memo colour.
INT_PTR ControlColor(UINT msg, WPARAM wParam, LPARAM lParam, const Resources& res);

// Model state in and out of real controls.
Text WindowText(HWND control);
void SetWindowTextIfChanged(HWND control, const Text& text);
void WriteCombo(HWND combo, const TComboBox& model);
void ReadCombo(HWND combo, TComboBox& model);
void WriteListBox(HWND list, const TListBox& model);
void ReadListBox(HWND list, TListBox& model);
void WriteMemo(HWND memo, const TMemo& model);
void WriteCheck(HWND box, const TCheckBox& model);
void ReadCheck(HWND box, TCheckBox& model);

inline const wchar_t* W(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace k524::gui
