// Writing a file in pieces, and in one go through the same path. The system
// calls live in posix/files.cpp and win32/files.cpp; the write-failure test
// hook is applied here, once for both.
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace k524::platform {

FileWriter::~FileWriter() { Close(); }

bool FileWriter::Write(std::string_view bytes) {
  if (!ok_) return false;
  auto size = static_cast<long long>(bytes.size());
  const long limit = hooks::WriteFailureLimit();
  const bool full = limit >= 0 && written_ + size > limit;
  if (full) size = limit > written_ ? limit - written_ : 0;
  ok_ = WriteNative(bytes.data(), static_cast<std::size_t>(size)) && !full;
  written_ += size;
  return ok_;
}

bool FileWriter::EndHere() {
  if (!ok_) return false;
  ok_ = EndHereNative();
  return ok_;
}

bool FileWriter::Close() {
  if (handle_ == -1) return ok_;
  const bool closed = CloseNative();
  handle_ = -1;
  ok_ = ok_ && closed;
  return ok_;
}

bool WriteFileBytes(const Text& path, std::string_view bytes) {
  FileWriter file(path);
  file.Write(bytes);
  return file.Close();
}

namespace {

// Writes `bytes` over the existing file without creating one; on failure
// the previous content goes back.
bool OverwriteInPlace(const Text& path, std::string_view bytes) {
  std::string previous;
  if (!ReadFileBytes(path, previous)) return false;
  {
    FileWriter file(path, FileWriter::Open::ExistingInPlace);
    if (!file.ok()) return false;
    if (file.Write(bytes) && file.EndHere() && file.Close()) return true;
  }
  FileWriter back(path, FileWriter::Open::ExistingInPlace);
  back.Write(previous);
  back.EndHere();
  back.Close();
  return false;
}

}  // namespace

bool SaveFileKeepingOld(const Text& path, std::string_view bytes) {
  const Text target = FinalPath(path);
  const Text temp = target + u".tmp";
  bool created = false;
  {
    FileWriter file(temp);
    created = file.ok();
    if (created && file.TakePermissionsOf(target) && file.Write(bytes) && file.Close() &&
        ReplaceFile(temp, target))
      return true;
  }
  if (created) {
    if (FileExists(temp)) RemoveFile(temp);
    return false;
  }
  // The folder takes no new file; the file itself may still be writable.
  return FileExists(target) && OverwriteInPlace(target, bytes);
}

}  // namespace k524::platform
