#include "app/window_memory.h"

#include <algorithm>

#include "platform/ini_reader.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

namespace kestrin {

namespace {

constexpr char kSection[] = "window";
constexpr char kEditedSection[] = "edited";

}  // namespace

void WindowMemory::Load(const std::string& path) {
  path_ = path;
  working_folder_.clear();
  splits_folder_.clear();
  edited_.clear();
  if (path.empty()) return;
  IniReader ini;
  ini.Load(path);
  working_folder_ = ini.ReadString(kSection, "WorkingFolder", "");
  splits_folder_ = ini.ReadString(kSection, "SplitsFolder", "");
  for (const std::string& line : ini.ReadSectionValues(kEditedSection)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) AddEdited(line.substr(equals + 1));
  }
}

Status WindowMemory::Save() const {
  if (path_.empty()) return Status::Ok();
  std::string text = "; What the Kestrin window remembers between starts; it rewrites this file.\r\n";
  text += std::string("[") + kSection + "]\r\n";
  text += "WorkingFolder=" + working_folder_ + "\r\n";
  text += "SplitsFolder=" + splits_folder_ + "\r\n";
  text += std::string("[") + kEditedSection + "]\r\n";
  for (size_t i = 0; i < edited_.size(); ++i) text += std::to_string(i + 1) + "=" + edited_[i] + "\r\n";
  FileTransaction transaction;
  Status status = transaction.Stage(path_, text);
  if (status.ok()) status = transaction.Commit();
  return status;
}

void WindowMemory::AddEdited(const std::string& path) {
  if (path.empty() || std::find(edited_.begin(), edited_.end(), path) != edited_.end()) return;
  edited_.push_back(path);
}

std::vector<std::string> WindowMemory::EditedIn(const std::string& folder,
                                                bool (*wanted)(const std::string& name)) const {
  std::vector<std::string> found;
  for (const std::string& path : edited_) {
    if (ExtractFilePath(path) == folder && wanted(ExtractFileName(path))) found.push_back(path);
  }
  return found;
}

void WindowMemory::Forget(const std::vector<std::string>& paths) {
  edited_.erase(std::remove_if(edited_.begin(), edited_.end(),
                               [&paths](const std::string& path) {
                                 return std::find(paths.begin(), paths.end(), path) != paths.end();
                               }),
                edited_.end());
}

}  // namespace kestrin
