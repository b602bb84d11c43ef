// The Linux program: processing runs for tests, the demo and batch use.
// It has no settings dialog; the Windows program shows it.
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"

int main(int argc, char** argv) {
  using namespace k524;
  std::vector<Text> args;
  for (int i = 1; i < argc; ++i) args.push_back(platform::FromUtf8(argv[i]));
  const int mode = TForm1::RunModeFromArgs(args);
  if (mode != 1 && mode != 2) {
    std::fputs(LinuxUsageLine(), stderr);
    return 2;
  }
  TForm2 form2;
  // Started through a link, the program works in the link's folder.
  TForm1 form1(platform::ProgramPath(argv[0]), args, form2);
  form1.FormShow();
  return form1.ExitCode;
}
