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
}

TForm1::~TForm1() = default;

int TForm1::RunModeFromArgs(const std::vector<Text>& args) {
  if (args.empty()) return 0;
  if (args[0] == u"1") return 1;
  if (args[0] == u"2") return 2;
  if (args[0] == u"3") return kAskRun;
  return 0;
}

void TForm1::FormShow() {
  RunMode = RunModeFromArgs(args_);
  if (RunMode == 1 || RunMode == 2) {
    ProcessingRun();
    Close();
    return;
  }
  if (RunMode == kAskRun && programPath_.empty()) {
    ExitCode = 1;
    ReportError(kAppTitle, NoProgramFolderText());
    Close();
    return;
  }
  StartUp();  // the dialog goes on with the defaults
  // The host reads the file back after this run too: it must find nothing
  // to draw, not an earlier answer or its own input. The input is in JG.
  if (!ExeDir.empty() && !exchangeMissing_) LeaveNothingToDraw(JG->MojiCode);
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
  exchangeMissing_ = !platform::FileExists(temp);
  const bool tempRead = JG->OpenTempFile(temp) || exchangeMissing_;
  JG->S_Init();
  exchangeFailure_ = tempRead ? Text() : ExchangeFileUnreadableText(temp);
  if (!settingsRead) return SettingsFileUnreadableText(DatFile);
  return exchangeFailure_;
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

void TForm1::RunAfterOk() {
  Text failure = exchangeFailure_;
  if (failure.empty()) {
    try {
      RunGaibuProc(1);
      return;
    } catch (const std::bad_alloc&) {
      failure.clear();
    } catch (const std::exception& e) {
      failure = MsgRunFailed(WhatOf(e));
    } catch (...) {
      failure = MsgRunFailed(Text());
    }
  }
  FailRun(failure);
}

bool TForm1::LeaveNothingToDraw(bool byteOrderMark) {
  const Text temp = ExeDir + kTempFileName;
  if (platform::WriteFileBytes(temp, byteOrderMark ? "\xEF\xBB\xBFhq\r\n" : "hq\r\n")) return true;
  // Not even that fits: better no file than a part of one.
  if (platform::FileExists(temp)) platform::RemoveFile(temp);
  return false;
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
    if (!LeaveNothingToDraw(bom)) {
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
    const RunOutcome run = RunProcessing(*JG, pa, mode, Processor);
    if (run.nothingSelected) {
      failure = MsgNothingToOffset(ExeDir + kTempFileName, exchangeMissing_);
    } else if (const auto& e = run.refused) {
      failure = e->reason == OffsetFailure::TooManyFigures ? MsgTooManyCopies(e->fittingCount)
                                                           : MsgRunRefused(e->reason, mode);
    }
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

void TForm1::FormClose() { JG.reset(); }

// OK saves before the dialog closes: when the save fails the dialog stays
// open with everything typed, and the user hears why. The ask run then draws.
void TForm1::Button1Click() {
  if (!CheckDialog()) return;  // the dialog stays open on the refused field
  ReadDialog();
  Fmx = Window.Left;
  Fmy = Window.Top;
  if (!SaveDatFile()) {
    ReportError(kAppTitle, MsgSettingsNotSaved(DatFile));
    return;
  }
  OKflag = true;
  if (RunMode == kAskRun) RunAfterOk();
  Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  Close();
}

}  // namespace k524
