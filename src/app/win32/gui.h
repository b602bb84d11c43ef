// The Windows program's window layer: runs the settings dialog and the list
// editor as real windows over the plain form models.
#pragma once

namespace k524::gui {

// The whole Windows program: reads the command line, runs the forms, and
// returns the process exit code.
int RunProgram();

}  // namespace k524::gui
