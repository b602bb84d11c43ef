// Small helpers shared by the tests: temporary folders, whole-file bytes,
// fixture paths and running the built program as the host would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace k524::test {

namespace fs = std::filesystem;

fs::path SourceDir();
fs::path BinaryDir();
fs::path FixturePath(const std::string& name);

// The built program (k524 or k524.exe) in the build tree.
fs::path ProgramPath();

std::string ReadBytes(const fs::path& p);
void WriteBytes(const fs::path& p, const std::string& bytes);
Text ToText(const fs::path& p);

// Bytes of lines each followed by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

// Names of the temporary files ("*.tmp") in `dir`.
std::vector<std::string> TempFilesIn(const fs::path& dir);

// A fresh folder removed (with its content) when it goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Runs `exe` with `args` in `cwd`, waits, returns its exit code (-1 when it
// could not be started).
int RunProgram(const fs::path& exe, const std::vector<std::string>& args, const fs::path& cwd);

}  // namespace k524::test
