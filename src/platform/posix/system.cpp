// POSIX stand-ins for the desktop: no asynchronous key state, errors on
// standard error.
#include <cstdio>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace k524::platform {

bool EscapeKeyHeld() { return hooks::EscapeOverride() == KeyOverride::Held; }

void ReportError(const Text& title, const Text& message) {
  // One line per report: the message's own line breaks become blanks.
  Text text = title + u": " + message;
  for (char16_t& c : text) {
    if (c == u'\n' || c == u'\r') c = u' ';
  }
  const std::string line = ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace k524::platform
