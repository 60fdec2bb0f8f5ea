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
#include <utility>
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

enum class DialogMode { kOpen, kOpenMany, kSave, kFolder };

// The names in a field: several in double quotes, or the whole text as one.
std::vector<std::string> NamesIn(const std::string& text) {
  std::vector<std::string> names;
  if (text.find('"') == std::string::npos) {
    if (!text.empty()) names.push_back(text);
    return names;
  }
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

class OpenDialog {
 public:
  OpenDialog(const OpenDialogSettings& settings, DialogMode mode)
      : mode_(mode),
        filters_(ParseFilter(settings.filter)),
        window_(440, 300, settings.title.c_str()),
        look_in_(90, 10, 340, 25, "Look in:"),
        list_(10, 45, 420, 175),
        name_(90, 230, 240, 25, "File name:"),
        open_(340, 230, 90, 25, mode == DialogMode::kSave ? "Save" : mode == DialogMode::kFolder ? "Select" : "Open"),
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
    list_.type(mode_ == DialogMode::kOpenMany ? FL_MULTI_BROWSER : FL_HOLD_BROWSER);
    if (mode_ == DialogMode::kFolder) {
      list_.filetype(Fl_File_Browser::DIRECTORIES);
      name_.label("Folder:");
    }
    list_.callback(OnList, this);
    for (const FilterEntry& f : filters_) type_.add(f.name.c_str(), 0, nullptr, nullptr, 0);
    type_.value(0);
    type_.callback(OnType, this);
    open_.callback(OnOpen, this);
    cancel_.callback(OnCancel, this);
    name_.when(FL_WHEN_ENTER_KEY_ALWAYS);
    name_.callback(OnOpen, this);
    name_.value(settings.file_name.c_str());

    std::error_code ec;
    folder_ = fs::current_path(ec);
    // A preset with a folder part starts in that folder.
    const fs::path preset = fs::u8path(settings.file_name);
    if (preset.has_parent_path() && fs::is_directory(preset.parent_path(), ec)) {
      folder_ = fs::absolute(preset.parent_path(), ec);
    }
    ShowFolder();
  }

  // Starts in folder (when it is one) with an empty name field.
  void StartIn(const std::string& folder) {
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(fs::u8path(folder), ec)) {
      folder_ = fs::absolute(fs::u8path(folder), ec).lexically_normal();
      if (folder_.has_filename() == false && folder_.has_parent_path() && folder_ != folder_.root_path()) {
        folder_ = folder_.parent_path();
      }
      ShowFolder();
    }
  }

  bool Run(std::vector<std::string>* paths) {
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    window_.position(x + (w - window_.w()) / 2, y + (h - window_.h()) / 2);
    window_.show();
    name_.take_focus();
    name_.position(name_.size(), 0);  // the whole preset name selected
    while (window_.shown()) Fl::wait();
    if (!chosen_) return false;
    *paths = results_;
    return true;
  }

 private:
  static void OnList(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->ListClicked(); }
  static void OnType(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->ShowFolder(); }
  static void OnOpen(Fl_Widget*, void* data) {
    OpenDialog* dialog = static_cast<OpenDialog*>(data);
    dialog->Open(dialog->name_.value(), false);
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
    std::string entry = list_.text(line);
    const bool is_folder = !entry.empty() && entry.back() == '/';
    if (Fl::event_clicks() > 0 || (Fl::event() == FL_KEYBOARD && Fl::event_key() == FL_Enter)) {
      Open(entry, true);
      return;
    }
    if (mode_ == DialogMode::kOpenMany) {
      // Every selected file, in double quotes.
      std::string names;
      for (int i = 1; i <= list_.size(); ++i) {
        const std::string text = list_.text(i);
        if (!list_.selected(i) || (!text.empty() && text.back() == '/')) continue;
        names += (names.empty() ? "\"" : " \"") + text + "\"";
      }
      name_.value(names.c_str());
      return;
    }
    if (!is_folder || mode_ == DialogMode::kFolder) name_.value(entry.c_str());
  }

  // A folder opens (or, picking a folder, is the choice); anything else is
  // the choice.
  void Open(const std::string& text, bool from_list) {
    std::error_code ec;
    if (mode_ == DialogMode::kFolder && text.empty()) return Choose({folder_.string()});
    const std::vector<std::string> names = NamesIn(text);
    if (names.empty()) return;
    std::vector<std::string> chosen;
    for (const std::string& name : names) {
      fs::path target = fs::u8path(name);
      if (target.is_relative()) target = folder_ / target;
      if (fs::is_directory(target, ec) && names.size() == 1) {
        // A folder typed into the field is the choice of the folder dialog.
        if (mode_ == DialogMode::kFolder && !from_list) return Choose({target.lexically_normal().string()});
        folder_ = fs::weakly_canonical(target, ec);
        if (ec) folder_ = target.lexically_normal();
        name_.value("");
        ShowFolder();
        return;
      }
      chosen.push_back(target.string());
    }
    if (mode_ == DialogMode::kFolder) return;  // a folder is picked, not a file
    Choose(chosen);
  }

  void Choose(std::vector<std::string> paths) {
    results_ = std::move(paths);
    chosen_ = true;
    window_.hide();
  }

  DialogMode mode_;
  std::vector<FilterEntry> filters_;
  Fl_Window window_;
  Fl_Output look_in_;
  Fl_File_Browser list_;
  Fl_Input name_;
  Fl_Return_Button open_;
  Fl_Choice type_;
  Fl_Button cancel_;
  fs::path folder_;
  std::vector<std::string> results_;
  bool chosen_ = false;
};

}  // namespace

bool RunFltkOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  OpenDialog dialog(settings, DialogMode::kOpen);
  std::vector<std::string> paths;
  if (!dialog.Run(&paths) || paths.empty()) return false;
  *path = paths.front();
  return true;
}

bool RunFltkOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) {
  OpenDialog dialog(settings, DialogMode::kOpenMany);
  return dialog.Run(paths) && !paths->empty();
}

bool RunFltkSaveDialog(const OpenDialogSettings& settings, std::string* path) {
  OpenDialog dialog(settings, DialogMode::kSave);
  std::vector<std::string> paths;
  if (!dialog.Run(&paths) || paths.empty()) return false;
  *path = paths.front();
  return true;
}

bool RunFltkFolderDialog(const std::string& title, const std::string& start, std::string* path) {
  OpenDialogSettings settings;
  settings.title = title;
  settings.filter = "Folders|*";
  OpenDialog dialog(settings, DialogMode::kFolder);
  dialog.StartIn(start);
  std::vector<std::string> paths;
  if (!dialog.Run(&paths) || paths.empty()) return false;
  *path = paths.front();
  return true;
}

}  // namespace kestrin
