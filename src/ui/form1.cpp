// Run control of the main form: start-up order, the choice between a
// settings run and a processing run, and the write-back of JWC_TEMP.TXT.
#include <exception>
#include <new>
#include <utility>

#include "engine/offset_run.h"
#include "platform/platform.h"
#include "ui/dialog_texts.h"
#include "ui/forms.h"

namespace k524 {

namespace {

const char16_t kTempFileName[] = u"JWC_TEMP.TXT";

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Folder part of a full path, with its trailing separator.
Text FolderOf(const Text& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return path.substr(0, i);
  }
  return Text();
}

// The path with its extension replaced by `ext` (appended when there is none).
Text ChangeExtension(const Text& path, const Text& ext) {
  for (size_t i = path.size(); i > 0; --i) {
    char16_t c = path[i - 1];
    if (IsSeparator(c)) break;
    if (c == u'.') return path.substr(0, i - 1) + ext;
  }
  return path + ext;
}

Text WhatOf(const std::exception& e) { return platform::FromUtf8(e.what()); }

}  // namespace

TForm1::TForm1(Text programPath, std::vector<Text> args, TForm2& form2)
    : Processor(OffsetRun),
      ReportError(platform::ReportError),
      Form2(form2),
      programPath_(std::move(programPath)),
      args_(std::move(args)) {
  Window.Caption = kAppTitle;
  Window.DefaultLeft = 50;
  Window.DefaultTop = 50;
}

TForm1::~TForm1() = default;

int TForm1::RunModeFromArgs(const std::vector<Text>& args) {
  if (args.empty()) return 0;
  if (args[0] == u"1") return 1;
  if (args[0] == u"2") return 2;
  return 0;
}

void TForm1::FormShow() {
  RunMode = RunModeFromArgs(args_);
  if (RunMode != 0) {
    ProcessingRun();
    Close();
    return;
  }
  StartUp();  // a settings run goes on with the defaults
  FillDialog();
  Window.Visible = true;
}

Text TForm1::StartUp() {
  ExeDir = FolderOf(programPath_);
  DatFile = ChangeExtension(programPath_, u".dat");
  const bool settingsRead = OpenDatFile();
  Window.Left = Fmx;
  Window.Top = Fmy;
  LabelM.Caption.clear();
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  const Text temp = ExeDir + kTempFileName;
  const bool tempRead = JG->OpenTempFile(temp) || !platform::FileExists(temp);
  JG->S_Init();
  if (!settingsRead) return SettingsFileUnreadableText(DatFile);
  if (!tempRead) return ExchangeFileUnreadableText(temp);
  return Text();
}

// From the first read to the last write, a failure leaves "hq" in
// JWC_TEMP.TXT (never the host's own input, which the host would draw a
// second time), tells the user and ends with a non-zero exit code.
void TForm1::ProcessingRun() {
  // Without the program's folder there is no JWC_TEMP.TXT to use; one in
  // the current directory belongs to someone else.
  if (programPath_.empty()) {
    ExitCode = 1;
    ReportError(kAppTitle, NoProgramFolderText());
    return;
  }
  Text failure;
  try {
    failure = StartUp();
    if (failure.empty()) {
      Window.Minimized = true;
      RunGaibuProc(RunMode);
      return;
    }
  } catch (const std::bad_alloc&) {
    failure.clear();  // the text is made once the memory is given back
  } catch (const std::exception& e) {
    failure = MsgRunFailed(WhatOf(e));
  } catch (...) {
    failure = MsgRunFailed(Text());
  }
  FailRun(failure);
}

// Leaves "hq" as the whole exchange file and tells the user why; an empty
// `why` means memory ran out.
void TForm1::FailRun(Text why) {
  ExitCode = 1;
  const bool bom = JG && JG->MojiCode;
  JG.reset();  // what a run out of memory was holding
  try {
    if (why.empty()) why = OutOfMemoryText();
    const Text temp = ExeDir + kTempFileName;
    if (!platform::WriteFileBytes(temp, bom ? "\xEF\xBB\xBFhq\r\n" : "hq\r\n")) {
      // Not even that fits: better no file than a part of one.
      if (platform::FileExists(temp)) platform::RemoveFile(temp);
      if (why != MsgTempFileNotWritten(temp)) why = MsgTempFileNotWritten(temp) + u"\n" + why;
    }
    ReportError(kAppTitle, why);
  } catch (...) {
    // Nothing more can be done without memory; the exit code tells.
  }
}

void TForm1::RunGaibuProc(int mode) {
  // An error escaping the processing must not leave the host's own input in
  // the file (the host would draw the selection a second time): the output
  // becomes the empty form "hq" and the user is told why.
  Text failure;
  // Large outputs go out while the run sends, not all at the end.
  JG->SetOutputFile(ExeDir + kTempFileName);
  try {
    if (JG->Zusun) JG->SendMem(u"bz");
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    if ((mode == 1 || mode == 2) && Processor) Processor(*JG, pa, mode);
  } catch (const OffsetRunError& e) {
    failure = e.reason == OffsetFailure::TooManyFigures ? MsgTooManyCopies(e.fittingCount)
                                                        : MsgRunRefused(e.reason, mode);
  } catch (const std::bad_alloc&) {
    FailRun(Text());
    return;
  } catch (const std::exception& e) {
    failure = MsgRunFailed(WhatOf(e));
  } catch (...) {
    failure = MsgRunFailed(Text());
  }
  if (!failure.empty()) {
    FailRun(failure);
    return;
  }
  // A failed write deletes the half-written file; "hq" takes its place.
  const Text temp = ExeDir + kTempFileName;
  if (!JG->SaveTempFile(temp)) FailRun(MsgTempFileNotWritten(temp));
}

void TForm1::Close() {
  if (Window.Closed) return;
  Window.Closed = true;
  FormClose();
}

void TForm1::FormClose() {
  if (OKflag) {
    Fmx = Window.Left;
    Fmy = Window.Top;
    // The previous settings file is still in place; the user must know that
    // the new values were not kept.
    if (!SaveDatFile()) {
      ExitCode = 1;
      ReportError(kAppTitle, MsgSettingsNotSaved(DatFile));
    }
  }
  JG.reset();
}

void TForm1::Button1Click() {
  if (!CheckDialog()) return;  // the dialog stays open on the refused field
  ReadDialog();
  OKflag = true;
  Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  Close();
}

}  // namespace k524
