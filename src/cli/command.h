// The pieces every kestrin-cli command shares: its options, the settings,
// the output folder and the turn of a Status into a message and an exit code
// (0 done, 1 failed, 2 usage error).
//
// Each command lives in a file of its own (split_command.cc, ...) with one
// function that adds its subcommand to the program and returns how to run it
// once the arguments are parsed.
#ifndef KESTRIN_CLI_COMMAND_H
#define KESTRIN_CLI_COMMAND_H

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "platform/result.h"
#include "settings/settings.h"

namespace kestrin::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A subcommand and what runs it when it was chosen.
struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

// --out DIR and --settings FILE, as most commands take them.
struct CommonOptions {
  std::string out = ".";
  std::string settings;
};

// Adds --out and --settings to command, stored in options.
void AddCommonOptions(CLI::App* command, CommonOptions* options);
// Adds only --settings.
void AddSettingsOption(CLI::App* command, std::string* settings);

// Prints message on stderr and returns kExitFailed.
int Fail(const std::string& message);
// kExitDone for ok, else Fail(status.message()).
int Report(const Status& status);

// The output folder as PrepareOutFolder gives it, without making it.
std::string OutFolderName(const std::string& out);

// The output folder with its trailing separator, created with its parents
// when missing. "." and "" stand for the current folder and give bare names.
// On failure *error holds "OUT - Folder Creation Error".
bool PrepareOutFolder(const std::string& out, std::string* folder, std::string* error);

// Reads the settings file (Kestrin.ini beside the program when path is
// empty). A default row length that isn't an integer is printed as a warning,
// and the run goes on with 6.
Settings ReadSettings(const std::string& path);

// The commands, one per file.
Command AddSplitCommand(CLI::App* program);
Command AddStringsCommand(CLI::App* program);
Command AddConstructCommand(CLI::App* program);
Command AddDevtextCommand(CLI::App* program);
Command AddDiffCommand(CLI::App* program);
Command AddExportCommand(CLI::App* program);
Command AddImportCommand(CLI::App* program);
Command AddPackCommand(CLI::App* program);
Command AddAllCommand(CLI::App* program);

}  // namespace kestrin::cli

#endif  // KESTRIN_CLI_COMMAND_H
