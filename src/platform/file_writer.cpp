// Writing a file in pieces, and in one go through the same path. The system
// calls live in posix/files.cpp and win32/files.cpp; the write-failure test
// hook is applied here, once for both.
#include <cstdio>

#include "platform/platform.h"
#include "platform/system_random.h"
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

bool FileWriter::CutTo(long long length) {
  if (!ok_) return false;
  ok_ = CutToNative(length);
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

std::unique_ptr<FileWriter> CreateTempFileBeside(const Text& path, Text& name) {
  std::unique_ptr<FileWriter> file;
  // A clash with an existing name is all but impossible; a few tries cover
  // it, and a folder that takes no file refuses every one.
  for (int attempt = 0; attempt < 4; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                  static_cast<unsigned long long>(SystemRandom64()));
    name = path;
    for (const char* c = suffix; *c != '\0'; ++c) name += static_cast<char16_t>(*c);
    file = std::make_unique<FileWriter>(name, FileWriter::Open::CreateNew);
    if (file->ok()) break;
  }
  return file;
}

bool WriteInPlace(const Text& path, std::string_view bytes) {
  FileWriter file(path, FileWriter::Open::ExistingInPlace);
  if (!file.ok()) return false;
  // Never longer than the new content: a cut old tail cannot be read as
  // part of it (a 14th settings line "1" after 13 new ones).
  if (!file.CutTo(static_cast<long long>(bytes.size()))) return false;
  return file.Write(bytes) && file.EndHere() && file.Close();
}

namespace {

// Writes `bytes` over the existing file without creating one; on failure
// the previous content goes back.
bool OverwriteInPlace(const Text& path, std::string_view bytes) {
  std::string previous;
  if (!ReadFileBytes(path, previous)) return false;
  if (WriteInPlace(path, bytes)) return true;
  WriteInPlace(path, previous);
  return false;
}

}  // namespace

bool SaveFileKeepingOld(const Text& path, std::string_view bytes) {
  const Text target = FinalPath(path);
  Text temp;
  bool created = false;
  {
    const std::unique_ptr<FileWriter> file = CreateTempFileBeside(target, temp);
    created = file->ok();
    if (created && file->TakePermissionsOf(target) && file->Write(bytes) && file->Close() &&
        ReplaceFile(temp, target))
      return true;
  }
  if (created) {
    RemoveFile(temp);
    return false;
  }
  // The folder takes no new file; the file itself may still be writable.
  return FileExists(target) && OverwriteInPlace(target, bytes);
}

}  // namespace k524::platform
