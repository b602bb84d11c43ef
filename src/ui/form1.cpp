// Run control of the main form: start-up order, the choice between a
// settings run and a processing run, and the write-back of JWC_TEMP.TXT.
#include <exception>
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
  ExeDir = FolderOf(programPath_);
  DatFile = ChangeExtension(programPath_, u".dat");
  OpenDatFile();
  Window.Left = Fmx;
  Window.Top = Fmy;
  LabelM.Caption.clear();
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  JG->OpenTempFile(ExeDir + kTempFileName);
  JG->S_Init();
  RunMode = RunModeFromArgs(args_);
  if (RunMode == 0) {
    FillDialog();
    Window.Visible = true;
    return;
  }
  Window.Minimized = true;
  RunGaibuProc(RunMode);
  Close();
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
    failure = MsgRunRefused(e.reason, mode);
  } catch (const std::exception& e) {
    failure = MsgRunFailed(WhatOf(e));
  } catch (...) {
    failure = MsgRunFailed(Text());
  }
  if (!failure.empty()) {
    JG->StopJwwGaibu();
    ExitCode = 1;
  }
  if (!JG->SaveTempFile(ExeDir + kTempFileName)) {
    ExitCode = 1;
    ReportError(kAppTitle, MsgTempFileNotWritten(ExeDir + kTempFileName));
    return;
  }
  if (!failure.empty()) {
    ReportError(kAppTitle, failure);
  }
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
