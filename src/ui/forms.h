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

namespace k524 {

inline const char16_t kAppTitle[] = u"k524－連続複線";

class TForm2 {
 public:
  TForm2();

  bool OKflag = false;
  Text pa;  // the list as a comma text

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
  int RunMode = 0;   // 0 dialog, 1 or 2 processing
  int ExitCode = 0;  // non-zero when a processing run failed

  // Run mode of a command line: exactly "1" or "2" as first argument, else 0.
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

  TForm2& Form2;
  TWindowModel Window;
  TComboBox ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5;
  TCheckBox CheckBox1;
  TCheckBox CheckBox2;  // 両側
  TMemo Memo1;
  TLabel LabelM;
  // The box to give the focus with its whole text selected once the handler
  // has run; nullptr: leave the focus alone.
  TComboBox* FocusBox = nullptr;

 private:
  // Start-up steps of both runs: settings, exchange file, writer state.
  // Returns what could not be read, empty when everything was.
  Text StartUp();
  void ProcessingRun();
  void FailRun(Text why);

  Text programPath_;
  std::vector<Text> args_;
};

}  // namespace k524
