// The fixed texts of the settings dialog (the colour and line-type lists in
// the order the processing maps them to host numbers, and the notes block)
// and every message the program shows the user, all in one place.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/run_failure.h"
#include "platform/platform.h"
#include "ui/number_input.h"

namespace k524 {

const std::vector<Text>& ColorItemTexts();     // 266 entries, position 0 = current colour
const std::vector<Text>& LineTypeItemTexts();  // 51 entries, position 0 = current line type
const std::vector<Text>& NoteLines();          // the notes memo, one line each

// The first entry of the colour, line-type and width lists: each copy in
// the attributes of the element it was made from.
inline const char16_t kSameAsSourceText[] = u"元の線と同じ";

// The unit shown beside the interval (paper mm when 図寸 is ticked) and
// beside the line width (the host's unit).
Text IntervalUnitText(bool paperMm);
Text WidthUnitText();

// The system menu's バージョン情報: name, version, copyright and licence.
Text AboutText(const Text& version, const Text& copyright);

// ---- Messages, shown with the title kAppTitle: what happened, then what to do ----

// OK refused a field; `typed` is the text as the user left it.
Text MsgBadField(DialogField field, const Text& typed);
// The list editor refused to add `typed` to the list of `field`.
Text MsgBadListValue(DialogField field, const Text& typed);

// A processing run drew nothing because the engine refused it (`mode` is
// the run mode 1 or 2: what to do differs).
Text MsgRunRefused(OffsetFailure reason, int mode);
// A processing run refused because its answer would be too large;
// `fittingCount` is the number of copies that fits (0: not even one).
Text MsgTooManyCopies(int64_t fittingCount);
// A processing run stopped on an error nobody foresaw; `detail` is the
// runtime's own text (may be empty), shown only inside the sentence.
Text MsgRunFailed(const Text& detail);
// A processing run found nothing it can offset: no line, arc, circle or
// ellipse in the selection, or (`fileMissing`) no exchange file at `path`.
Text MsgNothingToOffset(const Text& path, bool fileMissing);
// JWC_TEMP.TXT could not be written back.
Text MsgTempFileNotWritten(const Text& path);
// The settings file could not be saved after OK; the dialog stays open.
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
