// Test hooks that let higher layers see a held Escape key or a full disk.
#include "platform/test_hooks.h"

#include <atomic>

namespace k524::platform {

namespace {
std::atomic<KeyOverride> escapeOverride{KeyOverride::None};
std::atomic<long> writeFailureLimit{-1};
}  // namespace

void SetEscapeKeyForTesting(KeyOverride state) { escapeOverride = state; }
void SetWriteFailureForTesting(long bytesBeforeFailure) { writeFailureLimit = bytesBeforeFailure; }

namespace hooks {
KeyOverride EscapeOverride() { return escapeOverride; }
long WriteFailureLimit() { return writeFailureLimit; }
}  // namespace hooks

}  // namespace k524::platform
