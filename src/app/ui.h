// Ui: what the form needs from the window system. The form (app/form.h)
// holds the tool's state and runs the four actions; an implementation of
// this interface draws the window (see app/form_layout.h for what it looks
// like) and turns the form's requests into buttons, dialogs and message
// boxes. Every call comes from the one user-interface thread.
#ifndef KESTRIN_APP_UI_H
#define KESTRIN_APP_UI_H

#include <string>

namespace kestrin {

// The four buttons of the window, in the order they are disabled and
// enabled.
enum class ButtonId { kButton1 = 0, kButton2 = 1, kButton3 = 2, kButton4 = 3 };
inline constexpr int kButtonCount = 4;

// The settings of the one file-open dialog at the moment it is run.
struct OpenDialogSettings {
  std::string title;      // the dialog's title
  std::string file_name;  // the name proposed in the file name field
  // Pairs of a description and a pattern, separated by "|", as in
  // "All Files|*.*". The pattern "*.*" stands for every file, with or
  // without a dot in its name.
  std::string filter;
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

  // Asks the application to end: the message loop stops once the current
  // action has returned, or is never entered when start-up asks for it.
  virtual void Terminate() = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_H
