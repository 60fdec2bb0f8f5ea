// WindowMemory: what the window keeps between starts, in its own file
// beside the program (Kestrin-window.ini; the settings file Kestrin.ini is
// never written): the working folder of the edit road, the folder of the
// splits last used, and the files that the window's import changed, so that
// an action that would replace one of them can ask first.
#ifndef KESTRIN_APP_WINDOW_MEMORY_H
#define KESTRIN_APP_WINDOW_MEMORY_H

#include <string>
#include <vector>

#include "platform/result.h"

namespace kestrin {

inline constexpr char kWindowMemoryFileName[] = "Kestrin-window.ini";

class WindowMemory {
 public:
  // Reads the file at path (a missing or unreadable one remembers nothing).
  // An empty path keeps everything in memory only.
  void Load(const std::string& path);
  // Writes everything back, replacing the file whole (a failure leaves the
  // old one). Nothing to do for an empty path.
  Status Save() const;

  const std::string& working_folder() const { return working_folder_; }
  void set_working_folder(const std::string& folder) { working_folder_ = folder; }
  const std::string& splits_folder() const { return splits_folder_; }
  void set_splits_folder(const std::string& folder) { splits_folder_ = folder; }

  // The files the window's import replaced, full paths, each once.
  const std::vector<std::string>& edited() const { return edited_; }
  void AddEdited(const std::string& path);
  // The edited files in folder (with its trailing separator) whose names
  // pass `wanted`.
  std::vector<std::string> EditedIn(const std::string& folder, bool (*wanted)(const std::string& name)) const;
  void Forget(const std::vector<std::string>& paths);

 private:
  std::string path_;
  std::string working_folder_;
  std::string splits_folder_;
  std::vector<std::string> edited_;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_WINDOW_MEMORY_H
