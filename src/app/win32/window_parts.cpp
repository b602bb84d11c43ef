// Controls from layout tables, colours, panels, placement, and the copying of
// model state into real controls and back.
#include "app/win32/window_parts.h"

#include <commctrl.h>
#include <imm.h>

#include <string>

#include "app/win32/control_ids.h"
#include "app/win32/resource_ids.h"
#include "platform/platform.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"
#include "ui/window_place.h"

namespace k524::gui {

namespace {

constexpr int kDropDownCount = 8;  // entries a dropped-down list shows at once

// The handle of the program's own executable, under which the icon resource is looked up and the
// controls are created.
HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// A negative height asks for the character height in pixels rather than the cell height; the
// weight is normal, with no italic, underline or strike-out.
HFONT MakeFont(int height, BYTE charset, BYTE pitch, const wchar_t* face) {
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
}

// Each icon is loaded at the size the system metric gives, so the big and the small icon are
// picked separately from the one resource. Without LR_SHARED the caller owns the icon, which the
// Resources destructor destroys.
HICON LoadAppIcon(int sizeMetricX, int sizeMetricY) {
  return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(K524_ICON_APP), IMAGE_ICON,
                                       GetSystemMetrics(sizeMetricX), GetSystemMetrics(sizeMetricY),
                                       LR_DEFAULTCOLOR));
}

// The read-only notes leave Enter, Escape and Tab to the dialog, so that
// they press OK, cancel or move on even while the notes have the focus.
LRESULT CALLBACK NotesProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  // The edit's own answer stays, except for the want-all-keys bit, so the dialog manager sees
  // Enter and Escape first.
  if (msg == WM_GETDLGCODE) return DefSubclassProc(h, msg, w, l) & ~DLGC_WANTALLKEYS;
  // Uses the same subclass id 1 that CreateControl installs; WM_NCDESTROY is the window's last
  // message, so the subclass goes with it.
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(h, NotesProc, 1);
  return DefSubclassProc(h, msg, w, l);
}

// Typing into the combo boxes and the list editor's input box goes in
// directly as half-width characters.
void SwitchOffIme(HWND control) {
  // A drop-down combo types into a child edit, so that child is detached too. The check skips it
  // when the item is missing or is the combo itself, and for a non-combo GetComboBoxInfo fails.
  ImmAssociateContext(control, nullptr);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info) && info.hwndItem && info.hwndItem != control)
    ImmAssociateContext(info.hwndItem, nullptr);
}

// Appends each monitor's work area (the screen less taskbars) to the vector passed through the
// LPARAM; a monitor whose info cannot be read is skipped. Returning TRUE keeps the enumeration
// going.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcWork;
    reinterpret_cast<std::vector<ScreenRect>*>(areas)->push_back(
        {r.left, r.top, r.right, r.bottom});
  }
  return TRUE;
}

// The work areas of all monitors in enumeration order; empty when none is found.
std::vector<ScreenRect> WorkAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

struct ClassAndStyle {
  const wchar_t* cls;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle StyleOf(ControlKind kind) {
  // Each focusable control starts its own group, so the arrow keys do not move between them.
  // Labels and the memo carry no tab stop, so Tab passes over them.
  constexpr DWORD tab = WS_TABSTOP | WS_GROUP;
  switch (kind) {
    // Labels never wrap: a wider font than the design's clips the last pixels
    // instead of pushing the text onto an invisible second line.
    case ControlKind::Label:
      return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::CenteredLabel:
      return {L"STATIC", SS_CENTER | SS_NOPREFIX, 0};
    case ControlKind::Button:
      return {L"BUTTON", BS_PUSHBUTTON | tab, 0};
    case ControlKind::DefaultButton:
      return {L"BUTTON", BS_DEFPUSHBUTTON | tab, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | tab, 0};
    case ControlKind::EditableCombo:
      return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | tab, 0};
    case ControlKind::ListCombo:
      return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | tab, 0};
    case ControlKind::Memo:
      return {L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL,
              WS_EX_CLIENTEDGE};
    case ControlKind::Edit:
      return {L"EDIT", ES_AUTOHSCROLL | tab, WS_EX_CLIENTEDGE};
    case ControlKind::ListBox:
      return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | tab, WS_EX_CLIENTEDGE};
  }
  // A kind not handled above becomes a plain static with no extra style.
  return {L"STATIC", 0, 0};
}

bool IsCombo(ControlKind k) {
  return k == ControlKind::EditableCombo || k == ControlKind::ListCombo;
}

HWND CreateControl(HWND window, const FormLayout& layout, const ControlSpec& c,
                   const Resources& res) {
  // Controls on a panel are laid out relative to it: a panel at (8, 40) and a control at (4, 6)
  // give (12, 46); a negative panel means the window itself.
  int x = c.x, y = c.y;
  if (c.panel >= 0) {
    x += layout.panels[static_cast<size_t>(c.panel)].x;
    y += layout.panels[static_cast<size_t>(c.panel)].y;
  }
  ClassAndStyle cs = StyleOf(c.kind);
  // A combo box's window height includes its dropped-down list.
  int height = IsCombo(c.kind) ? c.h + kDropDownCount * (c.h - 6) + 2 : c.h;
  // The id travels in the menu parameter, which is how a child window gets its control id for
  // WM_COMMAND and GetDlgItem. For a combo with c.h = 21, the window is 21 + 8 * 15 + 2 = 143
  // pixels high.
  HWND h = CreateWindowExW(
      cs.exStyle, cs.cls, c.caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | cs.style, x, y, c.w,
      height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), Instance(), nullptr);
  // Nothing runs between the failed call and ReportFailure, so GetLastError there still holds this
  // failure.
  if (!h) return nullptr;
  HFONT font = c.font == FontKind::Gothic ? res.gothicFont : res.formFont;
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (IsCombo(c.kind)) {
    // The closed box stands c.h pixels high: the selection field plus its border.
    SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), c.h - 6);
    // The list opens showing at least kDropDownCount entries, matching the window height reserved
    // above.
    SendMessageW(h, CB_SETMINVISIBLE, kDropDownCount, 0);
    SwitchOffIme(h);
  }
  if (c.kind == ControlKind::Edit) SwitchOffIme(h);
  // The memo is read-only and gets its own colour in ControlColor; the subclass only changes its
  // dialog-key handling.
  if (c.kind == ControlKind::Memo) SetWindowSubclass(h, NotesProc, 1, 0);
  return h;
}

// Serves both combos and list boxes through their message numbers. A negative length or copy count
// is taken as 0, and the copied count, not the queried length, sizes each item, so no terminator
// ends up in it.
std::vector<Text> ItemsOf(HWND h, UINT countMsg, UINT lenMsg, UINT textMsg) {
  std::vector<Text> items;
  LRESULT count = SendMessageW(h, countMsg, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT len = SendMessageW(h, lenMsg, static_cast<WPARAM>(i), 0);
    if (len < 0) len = 0;
    std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
    LRESULT got =
        SendMessageW(h, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
    if (got < 0) got = 0;
    items.emplace_back(reinterpret_cast<const char16_t*>(buf.data()), static_cast<size_t>(got));
  }
  return items;
}

// Redraw is off while the list is reset and refilled, then one repaint follows. None of the styles
// StyleOf gives sorts, so the items keep the model's order, which the comparisons in WriteCombo
// and WriteListBox rely on.
void SetItems(HWND h, const std::vector<Text>& items, UINT resetMsg, UINT addMsg) {
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, resetMsg, 0, 0);
  for (const Text& item : items) SendMessageW(h, addMsg, 0, reinterpret_cast<LPARAM>(W(item)));
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, TRUE);
}

// Any negative answer, such as the no-selection value, becomes -1.
int Selection(LRESULT r) { return r < 0 ? -1 : static_cast<int>(r); }

bool IsDropDownList(HWND combo) {
  // The low two style bits hold the combo type: 1 simple, 2 drop-down, 3 drop-down list.
  return (GetWindowLongW(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

}  // namespace

// A creation that fails leaves its member null, which the destructor skips. The heights are in
// pixels.
Resources::Resources()
    : formBrush(CreateSolidBrush(kFormColor)),
      memoBrush(CreateSolidBrush(kMemoColor)),
      formFont(MakeFont(13, DEFAULT_CHARSET, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")),
      gothicFont(MakeFont(12, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック")),
      bigIcon(LoadAppIcon(SM_CXICON, SM_CYICON)),
      smallIcon(LoadAppIcon(SM_CXSMICON, SM_CYSMICON)) {}

// The GDI objects and icons belong to this object, so it must outlive every window that uses them;
// RunProgram keeps it alive across RunMainWindow.
Resources::~Resources() {
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(formBrush), static_cast<HGDIOBJ>(memoBrush),
                    static_cast<HGDIOBJ>(formFont), static_cast<HGDIOBJ>(gothicFont)}) {
    if (o) DeleteObject(o);
  }
  if (bigIcon) DestroyIcon(bigIcon);
  if (smallIcon) DestroyIcon(smallIcon);
}

void ShowMessage(HWND owner, const Text& message) {
  UINT style = MB_OK | MB_ICONERROR;
  if (!owner || !IsWindowVisible(owner)) {
    owner = nullptr;
    style |= MB_SETFOREGROUND | MB_TOPMOST;  // nothing of ours is on screen: in front of the host
  }
  MessageBoxW(owner, W(message), W(kAppTitle), style);
}

void ReportFailure(HWND owner, const wchar_t* what) {
  // Read first, before the string copy and the message text are built, since later calls may
  // overwrite the last error.
  const DWORD code = GetLastError();
  const std::wstring call(what);
  ShowMessage(owner, MsgWindowFailed(Text(call.begin(), call.end()), code));
}

EmptyDialogTemplate::EmptyDialogTemplate(DWORD style, DWORD exStyle) {
  // style, extended style, then item count, x, y, cx, cy, menu, class and
  // title all zero: no controls, no menu, the standard class, no caption.
  words[0] = LOWORD(style);
  words[1] = HIWORD(style);
  words[2] = LOWORD(exStyle);
  words[3] = HIWORD(exStyle);
}

// Controls are created in table order; on the first failure the ones already made stay and the
// caller is told to give up.
bool BuildWindow(HWND window, const FormLayout& layout, const Resources& res) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(res.formFont), FALSE);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(res.bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(res.smallIcon));
  for (const ControlSpec& c : layout.controls) {
    if (!CreateControl(window, layout, c, res)) {
      ReportFailure(window, L"CreateWindowEx");
      return false;
    }
  }
  // Size the frame around the client area the layout asks for.
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  // The frame is what the outer rectangle adds to the client one: outer 300 x 200 with client 284
  // x 162 and a layout of 400 x 300 gives 416 x 338.
  int width = (outer.right - outer.left) - client.right + layout.clientWidth;
  int height = (outer.bottom - outer.top) - client.bottom + layout.clientHeight;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void MoveWindowOnScreen(HWND window, int left, int top) {
  RECT r{};
  GetWindowRect(window, &r);
  // The strip the caption takes, frame included: where the mouse drags the window.
  const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME);
  // The position goes through OpeningPosition along with the window's size, the caption strip and
  // every work area; SWP_NOSIZE keeps the size BuildWindow set.
  OpeningPosition(left, top, r.right - r.left, r.bottom - r.top, caption, WorkAreas());
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveWindowBeside(HWND window, HWND owner) {
  RECT r{}, o{};
  GetWindowRect(window, &r);
  GetWindowRect(owner, &o);
  int left = 0, top = 0;
  BesidePosition(left, top, r.right - r.left, r.bottom - r.top, {o.left, o.top, o.right, o.bottom},
                 WorkAreas());
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FocusAndSelect(HWND dialog, HWND control) {
  // With lParam TRUE, wParam is the control's handle; going through the dialog manager keeps the
  // default button state in step.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  wchar_t cls[16] = {};
  GetClassNameW(control, cls, 16);
  // A buffer of 16 is enough for "COMBOBOX". Start 0 and end -1 select the whole text in either
  // kind of control.
  if (lstrcmpiW(cls, L"COMBOBOX") == 0) {
    SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  } else {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

void ReadPosition(HWND window, TWindowModel& model) {
  RECT r{};
  // A minimised window's rectangle is its icon's, so its normal place is used instead. When the
  // position cannot be read, the model keeps its old values.
  if (IsIconic(window)) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(window, &wp)) return;
    r = wp.rcNormalPosition;
  } else if (!GetWindowRect(window, &r)) {
    return;
  }
  model.Left = r.left;
  model.Top = r.top;
}

void PaintPanels(HWND window, const FormLayout& layout) {
  PAINTSTRUCT ps;
  // BeginPaint validates the update region; each panel then gets a raised inner edge along its
  // rectangle.
  HDC dc = BeginPaint(window, &ps);
  for (const PanelSpec& p : layout.panels) {
    RECT r{p.x, p.y, p.x + p.w, p.y + p.h};
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  }
  EndPaint(window, &ps);
}

INT_PTR ControlColor(UINT msg, WPARAM wParam, LPARAM lParam, const Resources& res) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  // The returned brush paints the background; 0 leaves the message to default handling, which is
  // what edits and list boxes get.
  switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<INT_PTR>(res.formBrush);
    case WM_CTLCOLORSTATIC:
      // Read-only edits ask here too: the notes keep their own colour.
      if (GetDlgCtrlID(control) == kIdMemo1) {
        SetBkColor(dc, kMemoColor);
        return reinterpret_cast<INT_PTR>(res.memoBrush);
      }
      SetBkColor(dc, kFormColor);
      // Transparent text lets labels and check boxes show the form brush behind their letters.
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<INT_PTR>(res.formBrush);
    default:
      return 0;
  }
}

Text WindowText(HWND control) {
  int len = GetWindowTextLengthW(control);
  if (len <= 0) return Text();
  std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
  // The length may overstate the text, so the copied count sizes the result.
  int got = GetWindowTextW(control, buf.data(), len + 1);
  return Text(reinterpret_cast<const char16_t*>(buf.data()),
              static_cast<size_t>(got > 0 ? got : 0));
}

void SetWindowTextIfChanged(HWND control, const Text& text) {
  // Skipping an unchanged text leaves the caret and the selection alone and sends no change
  // notification.
  if (WindowText(control) != text) SetWindowTextW(control, W(text));
}

void WriteCombo(HWND combo, const TComboBox& model) {
  // Items first, since the selection index refers to the new list; an ItemIndex of -1 clears the
  // selection. The text comes last, because selecting an item replaces an editable box's text.
  if (ItemsOf(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT) != model.Items)
    SetItems(combo, model.Items, CB_RESETCONTENT, CB_ADDSTRING);
  if (Selection(SendMessageW(combo, CB_GETCURSEL, 0, 0)) != model.ItemIndex)
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex), 0);
  // A drop-down list shows its selection; an editable box shows its own text.
  if (!IsDropDownList(combo)) SetWindowTextIfChanged(combo, model.Text_);
}

void ReadCombo(HWND combo, TComboBox& model) {
  model.Items = ItemsOf(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
  model.ItemIndex = Selection(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  // For a drop-down list the window text is the selected item's text.
  model.Text_ = WindowText(combo);
}

void WriteListBox(HWND list, const TListBox& model) {
  if (ItemsOf(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT) != model.Items)
    SetItems(list, model.Items, LB_RESETCONTENT, LB_ADDSTRING);
  if (Selection(SendMessageW(list, LB_GETCURSEL, 0, 0)) != model.ItemIndex)
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex), 0);
}

void ReadListBox(HWND list, TListBox& model) {
  model.Items = ItemsOf(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
  model.ItemIndex = Selection(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

void WriteMemo(HWND memo, const TMemo& model) {
  Text all;
  for (size_t i = 0; i < model.Lines.size(); ++i) {
    // A multi-line edit breaks lines only at CR LF; no lines give an empty text and one line gets
    // no separator.
    if (i > 0) all += u"\r\n";
    all += model.Lines[i];
  }
  SetWindowTextIfChanged(memo, all);
}

void WriteCheck(HWND box, const TCheckBox& model) {
  // The check state is always written; enabling happens only on a change. ReadCheck reads back
  // only Checked.
  SendMessageW(box, BM_SETCHECK, model.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if ((IsWindowEnabled(box) != FALSE) != model.Enabled) EnableWindow(box, model.Enabled);
}

void ReadCheck(HWND box, TCheckBox& model) {
  // An indeterminate state reads as unchecked.
  model.Checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace k524::gui
