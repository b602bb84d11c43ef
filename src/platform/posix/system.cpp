// POSIX stand-ins for the desktop: no asynchronous key state, errors on
// standard error.
#include <cstdio>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace k524::platform {

bool EscapeKeyHeld() { return hooks::EscapeOverride() == KeyOverride::Held; }

void ReportError(const Text& title, const Text& message) {
  const std::string line = ToUtf8(title) + ": " + ToUtf8(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace k524::platform
