/*
 * Builds a modal file chooser and runs it in a nested event loop until its window is hidden. The
 * list, the name field and the Open button all lead to one method, which either moves to another
 * folder and refills the list or records the result and hides the window. Hiding without a
 * recorded result counts as a cancel. The folder on show and the selected file type together
 * decide what the list holds.
 */
#include "app/open_dialog_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>

#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

namespace kestrin {

namespace {

namespace fs = std::filesystem;

constexpr int kTextSize = 12;

// One entry of a filter: its description and its pattern as FLTK matches
// names ("*.*" stands for every file, dot or not).
struct FilterEntry {
  std::string name;
  std::string pattern;
};

// Splits at each bar and pairs the parts: "All Files|*.*" gives one entry with the pattern "*". A
// last part without a partner is dropped. The result is never empty, which ShowFolder relies on
// when it indexes the entries.
std::vector<FilterEntry> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<FilterEntry> entries;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    entries.push_back({parts[i], parts[i + 1] == "*.*" ? "*" : parts[i + 1]});
  }
  if (entries.empty()) entries.push_back({"All Files", "*"});
  return entries;
}

class OpenDialog {
 public:
  // The window keeps the title's pointer, not a copy, so settings must outlive the dialog.
  explicit OpenDialog(const OpenDialogSettings& settings)
      : filters_(ParseFilter(settings.filter)),
        window_(440, 300, settings.title.c_str()),
        look_in_(90, 10, 340, 25, "Look in:"),
        list_(10, 45, 420, 175),
        name_(90, 230, 240, 25, "File name:"),
        open_(340, 230, 90, 25, "Open"),
        type_(90, 265, 240, 25, "Files of type:"),
        cancel_(340, 265, 90, 25, "Cancel") {
    window_.end();
    window_.set_modal();
    window_.callback(OnCancel, this);
    for (Fl_Widget* w : std::initializer_list<Fl_Widget*>{&look_in_, &list_, &name_, &open_, &type_, &cancel_}) {
      w->labelsize(kTextSize);
    }
    look_in_.textsize(kTextSize);
    list_.textsize(kTextSize);
    name_.textsize(kTextSize);
    type_.textsize(kTextSize);
    list_.type(FL_HOLD_BROWSER);
    list_.callback(OnList, this);
    for (const FilterEntry& f : filters_) type_.add(f.name.c_str(), 0, nullptr, nullptr, 0);
    type_.value(0);
    type_.callback(OnType, this);
    open_.callback(OnOpen, this);
    cancel_.callback(OnCancel, this);
    // Enter fires the callback even when the text is unchanged, so a preset name can be accepted
    // without editing it.
    name_.when(FL_WHEN_ENTER_KEY_ALWAYS);
    name_.callback(OnOpen, this);
    name_.value(settings.file_name.c_str());

    std::error_code ec;
    folder_ = fs::current_path(ec);
    ShowFolder();
  }

  bool Run(std::string* path) {
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    window_.position(x + (w - window_.w()) / 2, y + (h - window_.h()) / 2);
    window_.show();
    name_.take_focus();
    name_.position(name_.size(), 0);  // the whole preset name selected
    while (window_.shown()) Fl::wait();
    // Only Open sets chosen_, so after Cancel or the close box *path stays untouched.
    if (!chosen_) return false;
    *path = result_;
    return true;
  }

 private:
  static void OnList(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->ListClicked(); }
  static void OnType(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->ShowFolder(); }
  static void OnOpen(Fl_Widget*, void* data) {
    OpenDialog* dialog = static_cast<OpenDialog*>(data);
    dialog->Open(dialog->name_.value());
  }
  static void OnCancel(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->window_.hide(); }

  // Refills the list from folder_; call it after each change of the folder or the file type. The
  // pattern is set before load, which applies it while reading the folder.
  void ShowFolder() {
    look_in_.value(folder_.string().c_str());
    int choice = type_.value() < 0 ? 0 : type_.value();
    list_.filter(filters_[static_cast<size_t>(choice)].pattern.c_str());
    list_.load(folder_.string().c_str(), fl_casenumericsort);
    // The list starts with "../" below the root only.
    if (folder_ == folder_.root_path() && list_.size() > 0 && std::string(list_.text(1)) == "../") list_.remove(1);
  }

  void ListClicked() {
    int line = list_.value();
    if (line <= 0) return;
    // Copied, because opening a folder reloads the list and frees the line's text.
    std::string entry = list_.text(line);
    const bool is_folder = !entry.empty() && entry.back() == '/';
    // A double click or Enter opens the entry; a single click only puts a file's name in the field
    // and leaves the field alone for a folder.
    if (Fl::event_clicks() > 0 || (Fl::event() == FL_KEYBOARD && Fl::event_key() == FL_Enter)) {
      Open(entry);
      return;
    }
    if (!is_folder) name_.value(entry.c_str());
  }

  // A folder opens; anything else is the choice.
  void Open(const std::string& name) {
    if (name.empty()) return;
    fs::path target(name);
    // A bare name is taken from the folder on show, while a typed absolute path is used as it
    // stands.
    if (target.is_relative()) target = folder_ / target;
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
      // Resolves the dots: "../" in /home/data becomes /home rather than /home/data/../. Without
      // this the root check in ShowFolder could miss the root.
      folder_ = fs::weakly_canonical(target, ec);
      if (ec) folder_ = target.lexically_normal();
      name_.value("");
      ShowFolder();
      return;
    }
    result_ = target.string();
    chosen_ = true;
    window_.hide();
  }

  std::vector<FilterEntry> filters_;
  // The window must stay declared before the widgets: they join it while being constructed, and
  // being destroyed first they leave it before its own destructor deletes remaining children.
  Fl_Window window_;
  Fl_Output look_in_;
  Fl_File_Browser list_;
  Fl_Input name_;
  Fl_Return_Button open_;
  Fl_Choice type_;
  Fl_Button cancel_;
  fs::path folder_;
  std::string result_;
  bool chosen_ = false;
};

}  // namespace

// Each call builds a new dialog, so a folder browsed to in an earlier run isn't remembered.
bool RunFltkOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  OpenDialog dialog(settings);
  return dialog.Run(path);
}

}  // namespace kestrin
