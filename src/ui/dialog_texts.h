// The fixed texts of the settings dialog: the colour and line-type lists in
// the order the processing maps them to host numbers, and the notes block.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace k524 {

const std::vector<Text>& ColorItemTexts();     // 266 entries, position 0 = current colour
const std::vector<Text>& LineTypeItemTexts();  // 51 entries, position 0 = current line type
const std::vector<Text>& NoteLines();          // 27 lines of the notes memo

// What a processing run that could not go on tells the user.
Text NoProgramFolderText();  // the program's own folder is unknown
Text ExchangeFileUnreadableText(const Text& path);
Text SettingsFileUnreadableText(const Text& path);
Text OutOfMemoryText();

}  // namespace k524
