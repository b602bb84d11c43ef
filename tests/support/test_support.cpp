/*
 * Finds the source tree, the build tree, the fixtures and the built program from environment
 * variables, falling back to compiled-in defaults. It also gives tests whole-file byte reads and
 * writes, CR LF line building and a listing of *.tmp files. TempDir creates a uniquely named
 * folder under the system temporary directory when constructed and deletes it with its content
 * when destroyed, so a test holds one for the length of a case. RunProgram starts a program in a
 * chosen working directory and blocks until it ends, using CreateProcessW on Windows and fork with
 * execv elsewhere.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace k524::test {

namespace {
// A variable that is unset or set to an empty string uses the fallback, so an empty
// K524_BINARY_DIR still gives ".".
fs::path FromEnvPath(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  std::string s = (v && *v) ? v : fallback;
#ifdef _WIN32
  // Unix paths handed over by CTest name the same files through Wine's Z: drive.
  if (!s.empty() && s[0] == '/') s = "Z:" + s;
#endif
  return fs::path(s);
}
}  // namespace

fs::path SourceDir() { return FromEnvPath("K524_SOURCE_DIR", K524_SOURCE_DIR_DEFAULT); }
fs::path BinaryDir() { return FromEnvPath("K524_BINARY_DIR", "."); }
fs::path FixturePath(const std::string& name) { return SourceDir() / "tests" / "fixtures" / name; }

fs::path ProgramPath() {
#ifdef _WIN32
  return BinaryDir() / "src" / "app" / "k524.exe";
#else
  return BinaryDir() / "src" / "app" / "k524";
#endif
}

// Binary mode returns CR LF pairs and a byte-order mark exactly as stored. A file that cannot be
// opened throws instead of reading as empty.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Any existing file is truncated and the bytes are written as given; binary mode stops "\n" from
// becoming CR LF on Windows.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Text ToText(const fs::path& p) { return p.u16string(); }

std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Up to 100 random names of the form k524-test-N, with N below 100000000, are tried. The
// error_code overload of create_directory returns false without throwing when the name is already
// taken, so a clash simply moves on to the next name, and the constructor throws only when every
// try fails.
TempDir::TempDir() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("k524-test-" + std::to_string(gen() % 100000000));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

// The error_code overload keeps the destructor from throwing when the folder or a file inside it
// cannot be removed.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

int RunProgram(const fs::path& exe, const std::vector<std::string>& args, const fs::path& cwd) {
#ifdef _WIN32
  std::wstring cmd = L"\"" + exe.wstring() + L"\"";
  // Only the program path is quoted; each argument follows a single blank exactly as given.
  for (const auto& a : args) cmd += L" " + fs::path(a).wstring();
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring dir = cwd.wstring();
  // Wine now and then refuses to start a program copied there a moment
  // before; a few tries get past that.
  bool started = false;
  // CreateProcessW is tried up to five times, with a 200 ms pause before each retry; the handles
  // are closed only after a successful start.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                             &si, &pi) != 0;
  }
  if (!started) return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
#else
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // In the child, a failed chdir or execv ends through _exit(127), so the child never runs on
    // into the test runner's code or flushes stdio buffers copied from the parent.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    // argv[0] is the program path and the given args follow it. storage owns the strings whose
    // buffers argv points into, so it must stay alive until execv.
    std::vector<std::string> storage{exe.string()};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A child that ended by a signal instead of exiting reports -1, the same as a start failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// Only the direct entries of dir are listed, with no recursion, in the order directory_iterator
// yields them.
std::vector<std::string> TempFilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) names.push_back(name);
  }
  return names;
}

}  // namespace k524::test
