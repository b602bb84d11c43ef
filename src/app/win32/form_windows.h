// The two windows over their form models.
#pragma once

#include <windows.h>

#include "app/win32/window_parts.h"
#include "ui/forms.h"

namespace k524::gui {

// Shows the settings dialog and runs the message loop until it closes.
// Returns the process exit code.
int RunMainWindow(TForm1& form, const Resources& res);

// Shows the list editor modally over `owner` until the user closes it.
void RunListEditor(TForm2& form, HWND owner, const Resources& res);

}  // namespace k524::gui
