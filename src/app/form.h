// TForm1: the window's state and its four actions. It owns everything the
// actions share (the file buffers, the program's folder, the settings, the
// row-length table and the string list) and talks to the screen only
// through Ui, so the same form runs in a real window and in tests.
//
// Every action goes through one frame: set up and run the file-open dialog
// (a cancel changes nothing), EnterBusy (all four buttons disabled, the own
// button reading "Doing"), the work, LeaveBusy. A failure is shown and ends
// the action without LeaveBusy: the buttons stay disabled and the own button
// keeps reading "Doing" until the program ends. Exhausted memory ends the
// application after its message.
#ifndef KESTRIN_APP_FORM_H
#define KESTRIN_APP_FORM_H

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui.h"
#include "platform/byte_buffer.h"
#include "platform/line_list.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

class TForm1 {
 public:
  // Gives the full file name of the running program; empty when it can't be
  // had.
  using ProgramFileNameSource = std::function<std::string()>;

  // ui must outlive the form. program_file_name defaults to the platform's.
  explicit TForm1(Ui* ui, ProgramFileNameSource program_file_name = nullptr);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Finds AppFolder and reads the settings file AppFolder + "Kestrin.ini".
  // Without a program file name: "Can't Get Path", then the application is
  // asked to terminate.
  void FormCreate();
  // Releases both file buffers.
  void FormDestroy();

  void Button1Click();  // container splitter
  void Button2Click();  // string database extraction
  void Button3Click();  // dev text extraction
  void Button4Click();  // construct run
  // Runs the click handler of button.
  void Click(ButtonId button);
  // The work of buttons 1 to 3 on a source already chosen (a file dropped
  // on the window): the handler's frame without its dialog.
  void SplitSource(const std::string& source);
  void ExtractStringsFrom(const std::string& source);
  void ExtractDevTextsFrom(const std::string& source);

  // Hooks of the window around the four actions; both may be empty.
  // ConfirmWrite is asked once the source is chosen, before anything is
  // written: false ends the action as a cancelled dialog does. Done is told
  // after an action succeeded, with its source.
  std::function<bool(ButtonId button, const std::string& source)> ConfirmWrite;
  std::function<void(ButtonId button, const std::string& source)> Done;

  // Sets RowLength for piece or split n: its own key in Memo1, else
  // DefaultRowLength. A value that isn't an integer gives the conversion
  // error and leaves RowLength alone.
  Status LookUpRowLength(int n);
  // Disables the four buttons, shows "Doing" on the own one and returns its
  // caption for LeaveBusy.
  std::string EnterBusy(ButtonId button);
  // Enables the four buttons and puts the own button's caption back.
  void LeaveBusy(ButtonId button, const std::string& caption);
  // "Memory allocation Error", then the application is asked to terminate.
  void ReportOutOfMemory();

  // Components that hold data. The file-open dialog's settings; the
  // row-length table as key=value lines; the string list, line k = string k.
  OpenDialogSettings OpenDialog1;
  LineList Memo1;
  LineList Memo2;

  // State.
  ByteBuffer ContainerData;  // the source file last loaded by buttons 1 to 3
  ByteBuffer SplitData;      // the split a construct run is working on
  std::string AppFolder;     // the program's folder with its separator, or empty
  int32_t RowLength = 0;
  int32_t DefaultRowLength = 0;
  int EntryCount = 0;        // pieces of the container last loaded
  std::string WsdbTextPath;  // the string list last written
  std::string GtdtFileName;
  std::string WsdbFileName;
  std::string DevFileName;
  std::string ResultNameBase;
  bool WsdbLoaded = false;   // Memo2 holds a string list

  // The row-length lookup of the settings, as the actions use it.
  RowLengthLookup RowLengths();

 private:
  // Presets and runs the dialog; false when the user cancels.
  bool PickFile(const char* title, const std::string& file_name, std::string* path);
  // Shows a failure the way its kind asks for.
  void ReportFailure(const Status& status);
  bool Confirmed(ButtonId button, const std::string& source) { return !ConfirmWrite || ConfirmWrite(button, source); }
  void Succeeded(ButtonId button, const std::string& source) {
    if (Done) Done(button, source);
  }

  Ui* ui_;
  ProgramFileNameSource program_file_name_;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_FORM_H
