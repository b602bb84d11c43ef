// The settings dialog: a modeless dialog over TForm1 that copies the model
// into its controls on show and back before every handler.
#include "app/win32/control_ids.h"
#include "app/win32/form_windows.h"
#include "ui/dialog_texts.h"
#include "version.h"

namespace k524::gui {

namespace {

// State shared by RunMainWindow and MainProc through DWLP_USER. hwnd is cleared on WM_DESTROY so
// that later code never touches a destroyed window. built records whether BuildWindow succeeded,
// and RunMainWindow checks it once creation returns.
struct MainWindow {
  TForm1& form;
  const Resources& res;
  HWND hwnd = nullptr;
  bool built = false;
};

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

void WriteControls(HWND dlg, const TForm1& f) {
  SetWindowTextIfChanged(dlg, f.Window.Caption);
  WriteCombo(Item(dlg, kIdComboBox1), f.ComboBox1);
  WriteCombo(Item(dlg, kIdComboBox2), f.ComboBox2);
  WriteCombo(Item(dlg, kIdComboBox3), f.ComboBox3);
  WriteCombo(Item(dlg, kIdComboBox4), f.ComboBox4);
  WriteCombo(Item(dlg, kIdComboBox5), f.ComboBox5);
  WriteCheck(Item(dlg, kIdCheckBox1), f.CheckBox1);
  WriteCheck(Item(dlg, kIdCheckBox2), f.CheckBox2);
  WriteCheck(Item(dlg, kIdCheckBox3), f.CheckBox3);
  WriteMemo(Item(dlg, kIdMemo1), f.Memo1);
  SetWindowTextIfChanged(Item(dlg, kIdLabelM), f.LabelM.Caption);
  SetWindowTextIfChanged(Item(dlg, kIdLabelUnit1), f.LabelUnit1.Caption);
  SetWindowTextIfChanged(Item(dlg, kIdLabelUnit4), f.LabelUnit4.Caption);
}

// Copies the controls into the model so that a handler sees the user's latest edits. CheckBox3 has
// no handler, so its state reaches the model only here, before some other handler runs.
void ReadControls(HWND dlg, TForm1& f) {
  ReadCombo(Item(dlg, kIdComboBox1), f.ComboBox1);
  ReadCombo(Item(dlg, kIdComboBox2), f.ComboBox2);
  ReadCombo(Item(dlg, kIdComboBox3), f.ComboBox3);
  ReadCombo(Item(dlg, kIdComboBox4), f.ComboBox4);
  ReadCombo(Item(dlg, kIdComboBox5), f.ComboBox5);
  ReadCheck(Item(dlg, kIdCheckBox1), f.CheckBox1);
  ReadCheck(Item(dlg, kIdCheckBox2), f.CheckBox2);
  ReadCheck(Item(dlg, kIdCheckBox3), f.CheckBox3);
  ReadPosition(dlg, f.Window);
}

// Runs one handler between the two copies; a handler that closed the form
// ends the window (and with it the message loop).
void Run(MainWindow& self, void (TForm1::*handler)()) {
  ReadControls(self.hwnd, self.form);
  (self.form.*handler)();
  // DestroyWindow leads to WM_DESTROY, which posts the quit message that ends the loop in
  // RunMainWindow.
  if (self.form.Window.Closed) {
    DestroyWindow(self.hwnd);
    return;
  }
  WriteControls(self.hwnd, self.form);
  // Any box other than ComboBox1 or ComboBox4 maps to ComboBox5. The pointer is cleared first so
  // the focus is moved only once.
  if (TComboBox* box = self.form.FocusBox) {  // OK refused this field
    self.form.FocusBox = nullptr;
    const int id = box == &self.form.ComboBox1   ? kIdComboBox1
                   : box == &self.form.ComboBox4 ? kIdComboBox4
                                                 : kIdComboBox5;
    FocusAndSelect(self.hwnd, Item(self.hwnd, id));
  }
}

// Maps a control id to its model handler. Ids without an entry, CheckBox3 among them, return null,
// and MainProc then leaves the message to the dialog manager.
void (TForm1::*HandlerOf(int id))() {
  switch (id) {
    case kIdOk:
      return &TForm1::Button1Click;
    case kIdCancel:
      return &TForm1::Button2Click;
    case kIdButton3:
      return &TForm1::Button3Click;
    case kIdButton4:
      return &TForm1::Button4Click;
    case kIdButton5:
      return &TForm1::Button5Click;
    case kIdCheckBox1:
      return &TForm1::CheckBox1Click;
    case kIdCheckBox2:
      return &TForm1::CheckBox2Click;
    default:
      return nullptr;
  }
}

INT_PTR CALLBACK MainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Null for messages that arrive before WM_INITDIALOG stores the pointer, which is why every
  // later case checks self.
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<MainWindow*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      self->hwnd = h;
      self->built = BuildWindow(h, MainFormLayout(), self->res);
      // On a failed build the dialog stays up but empty; RunMainWindow sees built false and
      // destroys it.
      if (!self->built) return FALSE;
      WriteControls(h, self->form);
      MoveWindowOnScreen(h, self->form.Window.Left, self->form.Window.Top);
      if (HMENU menu = GetSystemMenu(h, FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kIdAbout, L"バージョン情報(&V)...");
      }
      return FALSE;  // focus is given once the window is visible
    }
    case WM_SYSCOMMAND:
      // System commands use the low four bits internally, so they are masked off before comparing
      // with kIdAbout (0x0010).
      if ((w & 0xFFF0) != kIdAbout) return FALSE;
      MessageBoxW(h, W(AboutText(u"" K524_VERSION_STRING, u"" K524_COPYRIGHT)), W(kAppTitle),
                  MB_OK | MB_ICONINFORMATION);
      return TRUE;
    case WM_COMMAND: {
      auto handler = HandlerOf(LOWORD(w));
      if (!self || !handler || HIWORD(w) != BN_CLICKED) return FALSE;
      Run(*self, handler);
      return TRUE;
    }
    case WM_CLOSE:  // the close box and Alt+F4: like cancel, nothing saved
      if (self) Run(*self, &TForm1::Close);
      return TRUE;
    case WM_PAINT:
      PaintPanels(h, MainFormLayout());
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return self ? ControlColor(msg, w, l, self->res) : 0;
    case WM_DESTROY:
      // With hwnd cleared, the message loop stops passing messages to IsDialogMessageW and
      // RunMainWindow skips its own DestroyWindow.
      if (self) self->hwnd = nullptr;
      PostQuitMessage(0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int RunMainWindow(TForm1& form, const Resources& res) {
  MainWindow self{form, res};
  // Fixed single border, system menu and minimise box; its own taskbar button.
  EmptyDialogTemplate tmpl(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           WS_EX_APPWINDOW);
  HWND h = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl.get(), nullptr, MainProc,
                                      reinterpret_cast<LPARAM>(&self));
  if (!h) {
    ReportFailure(nullptr, L"CreateDialogIndirectParam");
    return 1;
  }
  if (!self.built) {  // already reported
    DestroyWindow(h);
    return 1;
  }
  // The list editor and the error boxes are owned by h, so the settings dialog is disabled while
  // either is open.
  form.ShowModalForm2 = [&res, h](TForm2& editor) { RunListEditor(editor, h, res); };
  // Messages from now on are owned by the dialog: it cannot be used while one is up.
  form.ReportError = [h](const Text&, const Text& message) { ShowMessage(h, message); };
  ShowWindow(h, SW_SHOW);
  SetForegroundWindow(h);
  // With lParam TRUE, wParam is the handle of the control to focus. This is done after ShowWindow
  // because WM_INITDIALOG returned FALSE and set no focus.
  SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, kIdComboBox1)), TRUE);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageW gives the modeless dialog its Tab, Enter and Escape handling.
    if (self.hwnd && IsDialogMessageW(self.hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // h no longer exists, so the callbacks that named it are replaced; later messages get no owner
  // window.
  form.ShowModalForm2 = nullptr;
  form.ReportError = [](const Text&, const Text& message) { ShowMessage(nullptr, message); };
  // The dialog is still alive only when the loop ended without a WM_DESTROY, for example on a quit
  // message posted by other code.
  if (self.hwnd) DestroyWindow(self.hwnd);
  return form.ExitCode;
}

}  // namespace k524::gui
