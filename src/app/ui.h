// Ui: what the form needs from the window system. The form (app/form.h)
// holds the tool's state and runs the four actions, the edit road
// (app/edit_road.h) runs the others; an implementation of this interface
// draws the window (see app/form_layout.h and app/road_layout.h for what it
// looks like) and turns their requests into buttons, dialogs and message
// boxes. Every call comes from the one user-interface thread.
#ifndef KESTRIN_APP_UI_H
#define KESTRIN_APP_UI_H

#include <string>
#include <vector>

namespace kestrin {

// The four buttons of the window, in the order they are disabled and
// enabled.
enum class ButtonId { kButton1 = 0, kButton2 = 1, kButton3 = 2, kButton4 = 3 };
inline constexpr int kButtonCount = 4;

// The buttons of the edit road, beside the four.
enum class RoadButton { kExport = 0, kImport = 1, kPack = 2, kCompare = 3, kFolder = 4 };
inline constexpr int kRoadButtonCount = 5;

// The settings of the one file-open dialog at the moment it is run.
struct OpenDialogSettings {
  std::string title;      // the dialog's title
  std::string file_name;  // the name proposed in the file name field
  // Pairs of a description and a pattern, separated by "|", as in
  // "All Files|*.*". The pattern "*.*" stands for every file, with or
  // without a dot in its name.
  std::string filter;
};

// A scrollable window of text with its buttons: the import's change list
// (Apply, Cancel), a refusal (Close), a comparison (Save as Text, Save as
// JSON, Close). Lines are coloured by ReportLineStyle (app/report_style.h).
struct ReportWindowSettings {
  std::string title;
  std::string heading;              // one line above the text
  std::string text;                 // lines ended by "\n"
  std::vector<std::string> buttons; // captions, left to right; the last one is the Escape/close answer
};

class Ui {
 public:
  virtual ~Ui() = default;

  virtual void SetButtonEnabled(ButtonId button, bool enabled) = 0;
  virtual void SetButtonCaption(ButtonId button, const std::string& caption) = 0;
  virtual std::string ButtonCaption(ButtonId button) const = 0;

  // Shows the window's changes at once (captions, enabled states), before a
  // long action starts: nothing is repainted while an action works.
  virtual void Flush() = 0;

  // Runs the modal file-open dialog. True with the full path of the chosen
  // file in *path; false when the user cancels (*path is then untouched).
  virtual bool RunOpenDialog(const OpenDialogSettings& settings, std::string* path) = 0;

  // A modal message box with the text and one OK button.
  virtual void ShowMessage(const std::string& text) = 0;

  // The application's display of a platform error that ended an action (a
  // modal message box with the error's text).
  virtual void ShowException(const std::string& text) = 0;

  // The edit road's buttons, as the four's above.
  virtual void SetRoadButtonEnabled(RoadButton button, bool enabled) = 0;
  virtual void SetRoadButtonCaption(RoadButton button, const std::string& caption) = 0;
  virtual bool ButtonEnabled(ButtonId button) const = 0;

  // The window's status line: the working folder, or how far a long action
  // is. Shown at once.
  virtual void SetStatus(const std::string& text) = 0;

  // A modal dialog that picks a folder, starting in `start` (empty: the
  // current one). True with its full path in *path; false on cancel.
  virtual bool RunFolderDialog(const std::string& title, const std::string& start, std::string* path) = 0;
  // The file-open dialog that takes one file or several. True with their
  // full paths; false on cancel.
  virtual bool RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) = 0;
  // The file-save dialog: true with the full path the user named.
  virtual bool RunSaveDialog(const OpenDialogSettings& settings, std::string* path) = 0;

  // A modal question with one button per answer, left to right. Returns the
  // index of the answer; the close box and Escape give the last one.
  virtual int Choose(const std::string& text, const std::vector<std::string>& answers) = 0;

  // Shows the report window until a button is pressed; returns its index
  // (the close box and Escape give the last one).
  virtual int ShowReport(const ReportWindowSettings& report) = 0;

  // Opens a folder in the system's file manager (nothing when there is
  // none).
  virtual void OpenFolder(const std::string& folder) = 0;

  // Asks the application to end: the message loop stops once the current
  // action has returned, or is never entered when start-up asks for it.
  virtual void Terminate() = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_H
