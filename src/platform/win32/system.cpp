// The desktop on Windows: asynchronous key state and message boxes.
#include <windows.h>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/win32/wide.h"

namespace k524::platform {

bool EscapeKeyHeld() {
  switch (hooks::EscapeOverride()) {
    case KeyOverride::Held:
      return true;
    case KeyOverride::Up:
      return false;
    case KeyOverride::None:
      break;
  }
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void ReportError(const Text& title, const Text& message) {
  MessageBoxW(nullptr, win32::Wide(message), win32::Wide(title), MB_OK | MB_ICONERROR);
}

}  // namespace k524::platform
