// Windows files through the wide-character API: whole-file reading,
// writing in pieces, replace, existence, removal and the program's own path.
#define _CRT_RAND_S  // rand_s: the system's random source, through the C runtime
#include <stdlib.h>
#include <windows.h>
#undef ReplaceFile  // ours, not the Win32 macro

#include <algorithm>

#include "platform/platform.h"
#include "platform/system_random.h"
#include "platform/test_hooks.h"
#include "platform/win32/wide.h"

namespace k524::platform {

using win32::Wide;

namespace {

constexpr DWORD kChunk = 1 << 20;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool Close() {
    if (!ok()) return true;
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

bool WriteAll(HANDLE h, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, kChunk));
    DWORD done = 0;
    if (!WriteFile(h, data, part, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace

bool ReadFileBytes(const Text& path, std::string& bytes) {
  bytes.clear();
  if (hooks::ReadFails(path)) return false;
  Handle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return false;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size)) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  std::string chunk(kChunk, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), chunk.data(), kChunk, &got, nullptr)) {
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(chunk.data(), got);
  }
}

FileWriter::FileWriter(const Text& path, Open how) {
  HANDLE h = INVALID_HANDLE_VALUE;
  if (how == Open::ExistingInPlace) {
    h = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
  } else if (how == Open::CreateNew) {
    // CREATE_NEW fails on any existing name; a link is not followed.
    if (!hooks::CreateRefused())
      h = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  } else if (!hooks::CreateRefused() || GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES) {
    h = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
  }
  ok_ = h != INVALID_HANDLE_VALUE;
  handle_ = ok_ ? reinterpret_cast<std::intptr_t>(h) : -1;
}

bool FileWriter::EndHereNative() { return SetEndOfFile(reinterpret_cast<HANDLE>(handle_)) != 0; }

bool FileWriter::CutToNative(long long length) {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER size{}, at{}, zero{}, cut{};
  if (!GetFileSizeEx(h, &size)) return false;
  if (size.QuadPart <= length) return true;
  cut.QuadPart = length;
  return SetFilePointerEx(h, zero, &at, FILE_CURRENT) &&
         SetFilePointerEx(h, cut, nullptr, FILE_BEGIN) && SetEndOfFile(h) &&
         SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
}

// ReplaceFile gives the new file the replaced one's attributes; the access
// control list is the folder's, as for any new file in it.
bool FileWriter::TakePermissionsOf(const Text&) { return ok_; }

bool FileWriter::WriteNative(const char* data, std::size_t size) {
  return WriteAll(reinterpret_cast<HANDLE>(handle_), data, size);
}

bool FileWriter::CloseNative() { return CloseHandle(reinterpret_cast<HANDLE>(handle_)) != 0; }

std::uint64_t SystemRandom64() {
  std::uint64_t v = 0;
  for (int half = 0; half < 2; ++half) {
    unsigned int part = 0;
    if (rand_s(&part) != 0)
      part = static_cast<unsigned int>(GetTickCount64() ^ GetCurrentProcessId());
    v = v << 32 | part;
  }
  return v;
}

bool ReplaceFile(const Text& from, const Text& to) {
  // A folder in the file's place is never replaced (some systems let a move
  // take an empty one).
  const DWORD attributes = GetFileAttributesW(Wide(to));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // The attributes a user may have set on the file stay (a read-only file
  // refuses the move, as it refuses a write). ReplaceFileW would keep them
  // too, but it moves the old file away first: killed in between, the
  // folder has no file at all. MoveFileEx renames in one step, and
  // write-through makes it wait until the move is on the disk.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) != 0)
    SetFileAttributesW(Wide(from), attributes & kKept);
  return MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

Text FinalPath(const Text& path) {
  Handle file(CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.ok()) return path;
  Text final(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(
        file.get(), Wide(final.data()), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return path;
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(std::size_t{n} + 1);
  }
  // The result comes as \\?\C:\... or \\?\UNC\server\...
  if (final.starts_with(u"\\\\?\\UNC\\")) return u"\\" + final.substr(7);
  if (final.starts_with(u"\\\\?\\")) return final.substr(4);
  return final;
}

bool FileExists(const Text& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A link: what counts is the file it leads to.
  Handle target(CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return target.ok() && GetFileInformationByHandle(target.get(), &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const Text& path) { return DeleteFileW(Wide(path)) != 0; }

// Grows the buffer until the whole path fits (long paths exceed MAX_PATH).
Text ProgramPath(const char*) {
  Text path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD n = GetModuleFileNameW(nullptr, Wide(path.data()), size);
    if (n == 0) return Text();
    if (n < size) {
      path.resize(n);
      return path;
    }
    if (size >= 65536) return Text();
    path.resize(std::size_t{size} * 2);
  }
}

}  // namespace k524::platform
