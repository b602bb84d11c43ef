// A processing run inside the test program, as the Linux program's entry
// makes it: the same run control and files, without a program start, so a
// corpus of hundreds of inputs takes seconds. Needs k524_ui.
#pragma once

#include "host_run.h"
#include "platform/platform.h"
#include "ui/forms.h"

namespace k524::test {

// Like RunAsHost: `input` as JWC_TEMP.TXT and `settings` as k524.dat in
// `dir`, beside a program path that is never started. Messages to the user
// are dropped; the exit code and the file tell the outcome.
inline HostRun RunInProcess(const TempDir& dir, const std::string& input,
                            const HostSettings& settings, const Value& mode) {
  const fs::path exe = dir / "k524";
  WriteBytes(dir / "JWC_TEMP.TXT", input);
  WriteBytes(dir / "k524.dat", SettingsFile(settings));
  platform::SetEscapeKeyForTesting(platform::KeyOverride::Up);
  TForm2 form2;
  TForm1 form1(exe.u16string(), {platform::FromUtf8(mode.text)}, form2);
  form1.ReportError = [](const Text&, const Text&) {};
  form1.FormShow();
  platform::SetEscapeKeyForTesting(platform::KeyOverride::None);
  HostRun r;
  r.exitCode = form1.ExitCode;
  r.outputExists = fs::exists(dir / "JWC_TEMP.TXT");
  if (r.outputExists) r.output = ReadBytes(dir / "JWC_TEMP.TXT");
  return r;
}

}  // namespace k524::test
