#include "cli/command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace kestrin::cli {

void AddCommonOptions(CLI::App* command, CommonOptions* options) {
  command->add_option("--out", options->out,
                      "Folder that takes every output (created when missing; default: the current folder)");
  AddSettingsOption(command, &options->settings);
}

void AddSettingsOption(CLI::App* command, std::string* settings) {
  command->add_option("--settings", *settings, "Settings file (default: Kestrin.ini beside the program)");
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitFailed;
}

int Report(const Status& status) { return status.ok() ? kExitDone : Fail(status.message()); }

std::string OutFolderName(const std::string& out) {
  return out.empty() || out == "." ? std::string() : WithTrailingSeparator(out);
}

bool PrepareOutFolder(const std::string& out, std::string* folder, std::string* error) {
  if (OutFolderName(out).empty()) {
    folder->clear();
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::u8path(out), ec);
  if (ec || !std::filesystem::is_directory(std::filesystem::u8path(out), ec)) {
    *error = out + " - Folder Creation Error";
    return false;
  }
  *folder = OutFolderName(out);
  return true;
}

Settings ReadSettings(const std::string& path_given) {
  std::string path = path_given;
  if (path.empty()) path = ExtractFilePath(ProgramFileName()) + kSettingsFileName;
  Settings settings;
  Status status = LoadSettings(path, &settings);
  if (!status.ok()) std::fprintf(stderr, "warning: %s\n", status.message().c_str());
  return settings;
}

}  // namespace kestrin::cli
