// The main form TForm1 (run control, settings and the settings dialog) and
// the list editor TForm2, as plain models with the handlers the user's
// actions trigger. No window system here: see app/win32.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/one_line_table.h"
#include "exchange/jgdata.h"
#include "ui/controls.h"
#include "ui/number_input.h"

namespace k524 {

inline const char16_t kAppTitle[] = u"k524－連続複線";

class TForm2 {
 public:
  TForm2();

  bool OKflag = false;
  Text pa;  // the list as a comma text
  // The kind of value the list holds: add and insert refuse any other.
  DialogField Field = DialogField::Interval;
  // Tells the user why a value was refused; set by the window layer (or a test).
  std::function<void(const Text& title, const Text& message)> ReportError;

  TWindowModel Window;
  TEdit Edit1;
  TListBox ListBox1;
  // The input box gets the focus with its text selected: on show, and after
  // add and insert so that the next value can be typed at once.
  bool Edit1Focused = false;

  void FormShow();
  void FormClose() {}
  void Close();
  void Button1Click();  // OK
  void Button2Click();  // cancel
  void Button3Click();  // add
  void Button4Click();  // insert
  void Button5Click();  // up
  void Button6Click();  // down
  void Button7Click();  // delete
  void ListBox1DblClick();
  // Enter in the input box: adds the typed value as 追加 does; the editor stays open.
  void Edit1Enter() { Button3Click(); }

 private:
  // The typed value as it may join the list; empty (after telling the user
  // when the value is of the wrong kind) when it may not.
  Text TakeEntry();
};

class TForm1 {
 public:
  // programPath: the program's full path; args: the command-line arguments
  // after the program name.
  TForm1(Text programPath, std::vector<Text> args, TForm2& form2);
  ~TForm1();

  // ---- run control ----
  Text ExeDir;
  Text DatFile;
  bool OKflag = false;
  int Fmx = 50, Fmy = 50;
  TOneLineTable pa;
  Text cb1s, cb4s, cb5s;
  std::unique_ptr<TJGdata> JG;
  // 0 settings dialog; 1 or 2 processing; 3 the settings dialog over a
  // processing run (OK saves and draws in mode 1, cancel draws nothing).
  int RunMode = 0;
  int ExitCode = 0;  // non-zero when a processing run failed
  static constexpr int kAskRun = 3;

  // Run mode of a command line: exactly "1", "2" or "3" as first argument, else 0.
  static int RunModeFromArgs(const std::vector<Text>& args);

  // The processing step of a run; tests replace it to inject failures.
  std::function<void(TJGdata&, const TOneLineTable&, int)> Processor;
  // Tells the user what went wrong (a message box on Windows); tests replace it.
  std::function<void(const Text& title, const Text& message)> ReportError;
  // Shows the list editor modally; set by the window layer (or a test).
  std::function<void(TForm2&)> ShowModalForm2;

  void FormShow();
  void FormClose();
  void Close();
  void Button1Click();  // OK
  void Button2Click();  // cancel
  void RunGaibuProc(int pa);

  // ---- settings file ----
  // False when a settings file exists but could not be read (the defaults
  // are then in place).
  bool OpenDatFile();
  bool SaveDatFile();

  // ---- settings dialog ----
  void FillDialog();
  // OK's check of the three number fields: full-width digits and blanks
  // around the number are folded away in the boxes; a field that still is
  // not a number of its kind is reported, becomes FocusBox, and stops OK.
  bool CheckDialog();
  void ReadDialog();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void CheckBox1Click();  // 図寸: the interval's unit follows
  void CheckBox2Click();  // 両側: 留線 can be ticked only with it

  TForm2& Form2;
  TWindowModel Window;
  TComboBox ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5;
  TCheckBox CheckBox1;
  TCheckBox CheckBox2;  // 両側
  TCheckBox CheckBox3;  // 留線
  TMemo Memo1;
  TLabel LabelM;
  TLabel LabelUnit1, LabelUnit4;  // units beside the interval and the width
  // The box to give the focus with its whole text selected once the handler
  // has run; nullptr: leave the focus alone.
  TComboBox* FocusBox = nullptr;

 private:
  // Start-up steps of both runs: settings, exchange file, writer state.
  // Returns what could not be read, empty when everything was.
  Text StartUp();
  void ProcessingRun();
  // The processing of the ask run once OK has saved the settings.
  void RunAfterOk();
  void FailRun(Text why);
  // Makes "hq" the whole exchange file (nothing to draw); when even that
  // cannot be written the file is removed. False in that case.
  bool LeaveNothingToDraw(bool byteOrderMark);

  Text programPath_;
  Text exchangeFailure_;  // why JWC_TEMP.TXT could not be read, empty when it was
  bool exchangeMissing_ = false;
  std::vector<Text> args_;
};

}  // namespace k524
