// The Windows program's entry: everything happens in the window layer.
#include "app/win32/gui.h"

// Declared as <windows.h> would, without pulling it into the program entry.
struct HINSTANCE__;
extern "C" int __stdcall wWinMain(HINSTANCE__*, HINSTANCE__*, wchar_t*, int) {
  return k524::gui::RunProgram();
}
