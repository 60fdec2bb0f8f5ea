// The pieces every kestrin-cli command shares: its options, the settings,
// the output folder, the summary line and the turn of a Status into a
// message and an exit code (0 done, 1 failed, 2 usage error).
//
// Each command lives in a file of its own (split_command.cc, ...) with one
// function that adds its subcommand to the program and returns how to run it
// once the arguments are parsed.
#ifndef KESTRIN_CLI_COMMAND_H
#define KESTRIN_CLI_COMMAND_H

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/row_length_lookup.h"
#include "settings/settings.h"

namespace kestrin::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Where an action belongs in the program's own help.
enum class Group { kTakeApart, kEdit, kCompare };

// A subcommand and what runs it when it was chosen.
struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
  Group group = Group::kTakeApart;
  const char* summary = "";  // one line for the program's help
};

// --out DIR, --settings FILE and --quiet, as most commands take them.
struct CommonOptions {
  std::string out = ".";
  std::string settings;
  bool quiet = false;
};

// Adds --out, --settings and --quiet to command, stored in options.
void AddCommonOptions(CLI::App* command, CommonOptions* options);
// Adds only --settings.
void AddSettingsOption(CLI::App* command, std::string* settings);
// Adds only -q/--quiet.
void AddQuietOption(CLI::App* command, bool* quiet);

// Prints message on stderr and returns kExitFailed.
int Fail(const std::string& message);
// kExitDone for ok, else Fail(status.message()).
int Report(const Status& status);
// Prints "warning: " and text on stderr.
void Warn(const std::string& text);
// Prints the action's closing line on stdout, unless quiet.
void Summary(bool quiet, const std::string& line);
// "1 piece", "31 pieces".
std::string Counted(uint64_t n, const char* one, const char* many);

// The output folder as PrepareOutFolder gives it, without making it.
std::string OutFolderName(const std::string& out);
// The output folder as a summary names it: out, or "the current folder".
std::string OutFolderShown(const std::string& out);

// The output folder with its trailing separator, created with its parents
// when missing. "." and "" stand for the current folder and give bare names.
// On failure *error holds "OUT - Folder Creation Error".
bool PrepareOutFolder(const std::string& out, std::string* folder, std::string* error);

// Whether the command reads rows with the row lengths of the settings.
enum class RowUse { kNone, kDecodes };

// Reads the settings: the file named (path not empty), else Kestrin.ini
// beside the program. False, with "FILE - File Open Error" in *error, when
// a named file, or one that lies beside the program, can't be read: nothing
// has been written then. A default row length that isn't an integer is a
// warning, and the run goes on with 6. When no file was read and the
// command decodes rows, a note on stderr says that the default row lengths
// are used and where the file was looked for (not with quiet).
bool LoadSettingsFor(const std::string& path, RowUse use, bool quiet, Settings* settings, std::string* error);

// One warning per category split NN.d in folder (trailing separator, or
// empty) whose size doesn't fit its row length. Splits that are missing or
// whose row length isn't an integer are left to the action.
void WarnRowLengthMisfits(const std::string& folder, const RowLengthLookup& row_lengths);
// The same for one piece of size bytes; false when it doesn't fit.
bool WarnRowLengthMisfit(const std::string& where, int number, uint64_t size, const RowLengthLookup& row_lengths);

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
