// The Windows program: command line, the two forms, and either a processing
// run without any window or the settings dialog.
#include <windows.h>
// After <windows.h>:
#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "app/win32/form_windows.h"
#include "app/win32/gui.h"
#include "platform/platform.h"

namespace k524::gui {

namespace {

// The arguments after the program's name, split as the C runtime would.
std::vector<Text> CommandLineArguments() {
  std::vector<Text> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  LocalFree(argv);
  return args;
}

}  // namespace

int RunProgram() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);

  TForm2 form2;
  TForm1 form1(platform::ProgramPath(), CommandLineArguments(), form2);
  // A processing run has no window of its own: its messages come to the front.
  form1.ReportError = [](const Text&, const Text& message) { ShowMessage(nullptr, message); };
  form1.FormShow();
  // A processing run has done its work and closed the form: no window needed.
  if (form1.Window.Closed) return form1.ExitCode;
  Resources res;
  return RunMainWindow(form1, res);
}

}  // namespace k524::gui
