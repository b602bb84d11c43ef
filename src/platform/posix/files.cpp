// POSIX files: whole-file reading and writing, replace, existence, removal
// and the program's own path. File names travel as UTF-8.
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/program_path.h"
#include "platform/system_random.h"
#include "platform/test_hooks.h"

namespace k524::platform {

namespace {

// File names reach the system calls as UTF-8 bytes converted from the UTF-16 path.
std::string NativeName(const Text& path) { return ToUtf8(path); }

// Writes all of `data`, resuming after interruptions and short writes.
bool WriteAll(int fd, const char* data, std::size_t size) {
  // A write may take fewer bytes than asked. For example, with 100 bytes, a first call that takes
  // 60 leaves 40 for the next call. An interrupted call is retried, and any other error returns
  // false after part may already be on disk.
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

bool ReadFileBytes(const Text& path, std::string& bytes) {
  bytes.clear();
  // The hook is checked before opening, so a test can fail the read of a file that exists. It may
  // also throw std::bad_alloc.
  if (hooks::ReadFails(path)) return false;
  const int fd = ::open(NativeName(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size is reserved only for a regular file. The loop reads to the end either way, so this
  // only saves reallocations.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // A failed read leaves no partial content to the caller.
  if (!ok) bytes.clear();
  return ok;
}

FileWriter::FileWriter(const Text& path, Open how) {
  const std::string name = NativeName(path);
  int fd = -1;
  // There is no O_CREAT, so a missing file fails. There is no O_TRUNC, so the old bytes stay until
  // CutTo or EndHere.
  if (how == Open::ExistingInPlace) {
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  } else if (how == Open::CreateNew) {
    // O_EXCL with O_CREAT fails on any existing name, a link included.
    if (!hooks::CreateRefused())
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } else if (!hooks::CreateRefused() || ::access(name.c_str(), F_OK) == 0) {
    // When creation is refused, only a name that already exists is opened, and it is still
    // truncated.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  // After a failed open, handle_ stays -1, so Close returns false without calling CloseNative.
  ok_ = fd >= 0;
  handle_ = ok_ ? fd : -1;
}

bool FileWriter::EndHereNative() {
  const int fd = static_cast<int>(handle_);
  // Writes advance the offset, so it marks the end of what was written. For example, an old
  // 50-byte file after writing 30 bytes is truncated to 30.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  return at >= 0 && ::ftruncate(fd, at) == 0;
}

bool FileWriter::CutToNative(long long length) {
  const int fd = static_cast<int>(handle_);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // The file is only ever shortened, because ftruncate would lengthen a shorter file. The write
  // offset is left where it was.
  return st.st_size <= length || ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool FileWriter::TakePermissionsOf(const Text& other) {
  if (!ok_) return false;
  struct stat st {};
  // A missing `other` gives true; any other stat error gives false. stat follows links, so the
  // mode comes from the final file. The 07777 mask drops the file-type bits.
  if (::stat(NativeName(other).c_str(), &st) != 0) return errno == ENOENT;
  return ::fchmod(static_cast<int>(handle_), st.st_mode & 07777) == 0;
}

bool FileWriter::WriteNative(const char* data, std::size_t size) {
  return WriteAll(static_cast<int>(handle_), data, size);
}

// Delayed write errors surface here.
bool FileWriter::CloseNative() { return ::close(static_cast<int>(handle_)) == 0; }

std::uint64_t SystemRandom64() {
  std::uint64_t v = 0;
  // Anything short of all 8 bytes falls back to the mix below.
  if (::getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
  // Without the system call: time and process mixed, still unique per try
  // thanks to the counter, and the exclusive creation refuses any clash.
  static std::atomic<std::uint64_t> counter{0};
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // `*` binds tighter than `<<`, which binds tighter than `^`. The four terms are XORed, and the
  // counter makes each call in the process differ.
  v = static_cast<std::uint64_t>(ts.tv_nsec) * 0x9E3779B97F4A7C15ull ^
      static_cast<std::uint64_t>(ts.tv_sec) << 32 ^ static_cast<std::uint64_t>(::getpid()) ^
      ++counter * 0xBF58476D1CE4E5B9ull;
  return v;
}

bool ReplaceFile(const Text& from, const Text& to) {
  return ::rename(NativeName(from).c_str(), NativeName(to).c_str()) == 0;
}

Text FinalPath(const Text& path) {
  // With a null buffer, realpath allocates the result, which must be freed. A failure, such as a
  // broken link, keeps `path`.
  char* real = ::realpath(NativeName(path).c_str(), nullptr);
  if (real == nullptr) return path;
  Text result = FromUtf8(real);
  std::free(real);
  return result;
}

bool FileExists(const Text& path) {
  struct stat st {};
  // Directories and devices count as not existing.
  return ::stat(NativeName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const Text& path) { return ::unlink(NativeName(path).c_str()) == 0; }

std::string ResolveProgramPath(const char* execFn, const char* argv0, const std::string& cwd,
                               const std::string& procExe) {
  // A name without '/' cannot be joined to the directory, so it is skipped. An empty string is
  // skipped the same way.
  for (const char* invoked : {execFn, argv0}) {
    if (invoked == nullptr || std::strchr(invoked, '/') == nullptr) continue;
    std::string_view path(invoked);
    if (path.front() == '/') return std::string(path);
    // A relative path with no known directory moves on to the next candidate rather than being
    // returned relative.
    if (cwd.empty()) continue;
    while (path.starts_with("./")) path.remove_prefix(2);
    // For example, cwd "/home/u" and "./bin/app" give "/home/u/bin/app", and cwd "/" gives
    // "/bin/app". Only leading "./" is removed; "../" stays.
    return cwd + (cwd.back() == '/' ? "" : "/") + std::string(path);
  }
  return procExe;
}

namespace {

std::string CurrentDirectory() {
  std::vector<char> buf(256);
  // ERANGE means the buffer was too small, so it doubles from 256. Any other error gives an empty
  // string, which counts as unknown.
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string ProcExe() {
  std::vector<char> buf(256);
  for (;;) {
    // readlink adds no terminator and cuts silently, so a length equal to the buffer size is
    // retried with twice the room.
    const ssize_t len = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (len < 0) return std::string();
    if (static_cast<std::size_t>(len) < buf.size())
      return std::string(buf.data(), static_cast<std::size_t>(len));
    buf.resize(buf.size() * 2);  // the path may have been cut off
  }
}

// A path the program may have been started by, when it names a file.
const char* IfFile(const char* path) {
  struct stat st {};
  // stat follows links, so a link to the program passes while the link's own path is kept.
  return path != nullptr && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) ? path : nullptr;
}

}  // namespace

Text ProgramPath(const char* argv0) {
  // The path given to exec, as the kernel kept it for the new program.
  const auto execFn = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  const std::string path =
      ResolveProgramPath(IfFile(execFn), IfFile(argv0), CurrentDirectory(), ProcExe());
  return FromUtf8(path);
}

}  // namespace k524::platform
