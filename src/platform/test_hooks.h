// State of the test hooks, read by the system-specific files.
#pragma once

#include "platform/platform.h"

namespace k524::platform::hooks {

KeyOverride EscapeOverride();
long WriteFailureLimit();  // negative: writes do not fail on purpose
// True when reading `path` is to fail as on an I/O error; throws
// std::bad_alloc when it is to run out of memory.
bool ReadFails(const Text& path);
bool CreateRefused();

}  // namespace k524::platform::hooks
