// Test hooks that let higher layers see a held Escape key or a full disk.
#include "platform/test_hooks.h"

#include <atomic>
#include <mutex>
#include <new>

namespace k524::platform {

namespace {
// The simple hooks are atomics, so any thread can read them without a lock.
std::atomic<KeyOverride> escapeOverride{KeyOverride::None};
std::atomic<long> writeFailureLimit{-1};
// This flag lets ReadFails skip the mutex while no name is set. The name and kind themselves need
// the mutex.
std::atomic<bool> readFailureSet{false};
std::atomic<bool> createRefused{false};
std::mutex readFailureMutex;
Text readFailureName;
ReadFailure readFailureKind = ReadFailure::IoError;
}  // namespace

void SetEscapeKeyForTesting(KeyOverride state) { escapeOverride = state; }
void SetWriteFailureForTesting(long bytesBeforeFailure) { writeFailureLimit = bytesBeforeFailure; }

void SetCreateRefusedForTesting(bool refused) { createRefused = refused; }

void SetReadFailureForTesting(const Text& fileName, ReadFailure kind) {
  const std::lock_guard<std::mutex> lock(readFailureMutex);
  readFailureName = fileName;
  readFailureKind = kind;
  // An empty name clears the flag, turning the hook off.
  readFailureSet = !fileName.empty();
}

namespace hooks {
KeyOverride EscapeOverride() { return escapeOverride; }
long WriteFailureLimit() { return writeFailureLimit; }

bool CreateRefused() { return createRefused; }

bool ReadFails(const Text& path) {
  if (!readFailureSet) return false;
  const std::lock_guard<std::mutex> lock(readFailureMutex);
  const size_t n = readFailureName.size();
  // The name must be the path's last part. For example, "a.txt" matches "/x/a.txt", "C:\x\a.txt"
  // and "a.txt", but not "/x/ba.txt".
  if (path.size() < n || path.compare(path.size() - n, n, readFailureName) != 0) return false;
  if (path.size() > n) {
    const char16_t before = path[path.size() - n - 1];
    if (before != u'/' && before != u'\\') return false;
  }
  // The lock_guard releases the mutex as this exception unwinds.
  if (readFailureKind == ReadFailure::OutOfMemory) throw std::bad_alloc();
  return true;
}
}  // namespace hooks

}  // namespace k524::platform
