// Comma text: how a list of strings travels between the dialogs and the
// settings file ("100,200" or "\"100\",\"200\"", quotes doubled inside).
#pragma once

#include <vector>

#include "platform/platform.h"

namespace k524 {

Text ListToCommaText(const std::vector<Text>& items);
std::vector<Text> CommaTextToList(const Text& text);

}  // namespace k524
