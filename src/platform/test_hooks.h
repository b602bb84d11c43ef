// State of the test hooks, read by the system-specific files.
#pragma once

#include "platform/platform.h"

namespace k524::platform::hooks {

KeyOverride EscapeOverride();
long WriteFailureLimit();  // negative: writes do not fail on purpose

}  // namespace k524::platform::hooks
