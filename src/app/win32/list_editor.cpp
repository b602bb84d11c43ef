// The list editor: a modal dialog over TForm2, owned by the settings dialog.
#include "app/win32/control_ids.h"
#include "app/win32/form_windows.h"
// After <windows.h>:
#include <commctrl.h>

namespace k524::gui {

namespace {

struct EditorWindow {
  TForm2& form;
  const Resources& res;
  HWND owner;
};

// Enter in the input box adds the typed value instead of pressing OK: the
// box takes the key and tells the dialog.
LRESULT CALLBACK InputBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  switch (msg) {
    case WM_GETDLGCODE: {
      const auto* m = reinterpret_cast<const MSG*>(l);
      LRESULT code = DefSubclassProc(h, msg, w, l);
      if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (w != VK_RETURN) break;
      SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(kIdEdit1, kEditEnterPressed),
                   reinterpret_cast<LPARAM>(h));
      return 0;
    case WM_CHAR:
      if (w == L'\r') return 0;  // no beep for the Enter already handled
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(h, InputBoxProc, 1);
      break;
  }
  return DefSubclassProc(h, msg, w, l);
}

void WriteControls(HWND dlg, const TForm2& f) {
  SetWindowTextIfChanged(dlg, f.Window.Caption);
  SetWindowTextIfChanged(GetDlgItem(dlg, kIdEdit1), f.Edit1.Text_);
  WriteListBox(GetDlgItem(dlg, kIdListBox1), f.ListBox1);
}

void ReadControls(HWND dlg, TForm2& f) {
  f.Edit1.Text_ = WindowText(GetDlgItem(dlg, kIdEdit1));
  ReadListBox(GetDlgItem(dlg, kIdListBox1), f.ListBox1);
  ReadPosition(dlg, f.Window);
}

// The input box takes the focus, its text selected, when the model asks.
void ApplyFocus(HWND dlg, TForm2& form) {
  if (!form.Edit1Focused) return;
  form.Edit1Focused = false;
  FocusAndSelect(dlg, GetDlgItem(dlg, kIdEdit1));
}

void Run(HWND dlg, TForm2& form, void (TForm2::*handler)()) {
  ReadControls(dlg, form);
  (form.*handler)();
  if (form.Window.Closed) {
    EndDialog(dlg, form.OKflag ? IDOK : IDCANCEL);
    return;
  }
  WriteControls(dlg, form);
  ApplyFocus(dlg, form);
}

void (TForm2::*HandlerOf(int id, int code))() {
  if (id == kIdListBox1) return code == LBN_DBLCLK ? &TForm2::ListBox1DblClick : nullptr;
  if (id == kIdEdit1) return code == kEditEnterPressed ? &TForm2::Edit1Enter : nullptr;
  if (code != BN_CLICKED) return nullptr;
  switch (id) {
    case kIdOk:
      return &TForm2::Button1Click;
    case kIdCancel:
      return &TForm2::Button2Click;
    case kIdListAdd:
      return &TForm2::Button3Click;
    case kIdListInsert:
      return &TForm2::Button4Click;
    case kIdListUp:
      return &TForm2::Button5Click;
    case kIdListDown:
      return &TForm2::Button6Click;
    case kIdListDelete:
      return &TForm2::Button7Click;
    default:
      return nullptr;
  }
}

INT_PTR CALLBACK EditorProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<EditorWindow*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      if (!BuildWindow(h, ListEditorLayout(), self->res)) {
        EndDialog(h, IDCANCEL);
        return FALSE;
      }
      SetWindowSubclass(GetDlgItem(h, kIdEdit1), InputBoxProc, 1, 0);
      // 0, 0 is no stored position (the settings file's default).
      if (self->form.Window.Left == 0 && self->form.Window.Top == 0)
        MoveWindowBeside(h, self->owner);
      else
        MoveWindowOnScreen(h, self->form.Window.Left, self->form.Window.Top);
      // Refusals come in a box owned by the editor, which stays usable after.
      self->form.ReportError = [h](const Text&, const Text& message) { ShowMessage(h, message); };
      self->form.FormShow();
      WriteControls(h, self->form);
      ApplyFocus(h, self->form);
      return FALSE;
    }
    case WM_COMMAND: {
      auto handler = HandlerOf(LOWORD(w), HIWORD(w));
      if (!self || !handler) return FALSE;
      Run(h, self->form, handler);
      return TRUE;
    }
    case WM_CLOSE:  // the close box: like cancel
      if (self) Run(h, self->form, &TForm2::Close);
      return TRUE;
    case WM_PAINT:
      PaintPanels(h, ListEditorLayout());
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return self ? ControlColor(msg, w, l, self->res) : 0;
    default:
      return FALSE;
  }
}

}  // namespace

void RunListEditor(TForm2& form, HWND owner, const Resources& res) {
  EditorWindow self{form, res, owner};
  // Dialog border: fixed size, a close box, no minimise or maximise box.
  EmptyDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME);
  INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), tmpl.get(), owner, EditorProc,
                                      reinterpret_cast<LPARAM>(&self));
  form.ReportError = nullptr;
  if (r == -1) ReportFailure(owner, L"DialogBoxIndirectParam");
}

}  // namespace k524::gui
