// How the POSIX program finds its own path (kept apart for its tests).
#pragma once

#include <string>

namespace k524::platform {

// The first of `execFn` (the path given to exec) and `argv0` that holds a
// "/" names the program as started: absolute as it is, relative joined to
// `cwd` (leading "./" dropped; the last link is not followed). Otherwise
// `procExe`, the system's record of the program file; empty when that is
// unknown too. Null or empty arguments count as unknown.
std::string ResolveProgramPath(const char* execFn, const char* argv0, const std::string& cwd,
                               const std::string& procExe);

}  // namespace k524::platform
