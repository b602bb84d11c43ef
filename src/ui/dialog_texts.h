// The fixed texts of the settings dialog (the colour and line-type lists in
// the order the processing maps them to host numbers, and the notes block)
// and every message the program shows the user, all in one place.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/run_failure.h"
#include "platform/platform.h"

namespace k524 {

const std::vector<Text>& ColorItemTexts();     // 266 entries, position 0 = current colour
const std::vector<Text>& LineTypeItemTexts();  // 51 entries, position 0 = current line type
const std::vector<Text>& NoteLines();          // 27 lines of the notes memo

// ---- Messages, shown with the title kAppTitle: what happened, then what to do ----

// The number fields of the settings dialog that OK checks.
enum class DialogField { Interval, Width, Count };

// OK refused a field; `typed` is the text as the user left it.
Text MsgBadField(DialogField field, const Text& typed);

// A processing run drew nothing because the engine refused it (`mode` is
// the run mode 1 or 2: what to do differs).
Text MsgRunRefused(OffsetFailure reason, int mode);
// A processing run refused because its answer would be too large;
// `fittingCount` is the number of copies that fits (0: not even one).
Text MsgTooManyCopies(int64_t fittingCount);
// A processing run stopped on an error nobody foresaw; `detail` is the
// runtime's own text (may be empty), shown only inside the sentence.
Text MsgRunFailed(const Text& detail);
// JWC_TEMP.TXT could not be written back.
Text MsgTempFileNotWritten(const Text& path);
// The settings file could not be saved after OK.
Text MsgSettingsNotSaved(const Text& path);
// A window could not be made: the system call and its error code.
Text MsgWindowFailed(const Text& call, unsigned long code);

// The Linux program's answer to a command line without a run mode (standard
// error, English).
const char* LinuxUsageLine();

// A processing run that could not go on: the program's own folder is unknown,
// a file exists but cannot be read, or memory ran out.
Text NoProgramFolderText();
Text ExchangeFileUnreadableText(const Text& path);
Text SettingsFileUnreadableText(const Text& path);
Text OutOfMemoryText();

}  // namespace k524
