/*
 * Holds what the commands have in common around their real work: registering options, reading the
 * settings, preparing the output folder and reporting. Closing lines go to standard output, while
 * errors, warnings and notes go to standard error, so the two can be redirected separately. The
 * helpers that can fail return false and fill an error string, which the caller passes to Fail for
 * the exit code. Row length checks only warn and never stop a command.
 */
#include "cli/command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "platform/paths.h"

namespace kestrin::cli {

// The parser stores references to the fields, so options must outlive the parse.
void AddCommonOptions(CLI::App* command, CommonOptions* options) {
  command
      ->add_option("--out", options->out,
                   "Folder that takes every output (created when missing; default: the current folder)")
      ->type_name("DIR");
  AddSettingsOption(command, &options->settings);
  AddQuietOption(command, &options->quiet);
}

void AddSettingsOption(CLI::App* command, std::string* settings) {
  command
      ->add_option("--settings", *settings,
                   "Settings file (default: Kestrin.ini beside the program); one that can't be read is an error")
      ->type_name("FILE");
}

void AddQuietOption(CLI::App* command, bool* quiet) {
  command->add_flag("-q,--quiet", *quiet, "Print nothing but warnings and errors");
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitFailed;
}

int Report(const Status& status) { return status.ok() ? kExitDone : Fail(status.message()); }

void Warn(const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); }

void Summary(bool quiet, const std::string& line) {
  if (quiet) return;
  std::printf("%s\n", line.c_str());
  // Standard output is buffered when it goes to a file or pipe; flushing keeps this line ahead of
  // later messages on standard error.
  std::fflush(stdout);
}

// Only 1 takes the singular: 0 gives "0 pieces".
std::string Counted(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string OutFolderName(const std::string& out) {
  return out.empty() || out == "." ? std::string() : WithTrailingSeparator(out);
}

std::string OutFolderShown(const std::string& out) {
  return out.empty() || out == "." ? std::string("the current folder") : out;
}

bool PrepareOutFolder(const std::string& out, std::string* folder, std::string* error) {
  // The current folder needs no creating; the empty prefix leaves file names bare.
  if (OutFolderName(out).empty()) {
    folder->clear();
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(NativePath(out), ec);
  // The second test catches a path that exists but is a file.
  if (ec || !std::filesystem::is_directory(NativePath(out), ec)) {
    *error = out + " - Folder Creation Error";
    return false;
  }
  *folder = OutFolderName(out);
  return true;
}

bool LoadSettingsFor(const std::string& path_given, RowUse use, bool quiet, Settings* settings,
                     std::string* error) {
  const bool named = !path_given.empty();
  const std::string path = named ? path_given : ExtractFilePath(ProgramFileName()) + kSettingsFileName;
  bool read = false;
  Status status = LoadSettings(path, settings, &read);
  if (!read) {
    std::error_code ec;
    // A file beside the program that is there but can't be read is as
    // much an error as a named one: its row lengths were meant to apply.
    if (named || std::filesystem::exists(NativePath(path), ec)) {
      *error = path + kFileOpenError;
      return false;
    }
    // Commands that decode no rows get no note, as the default row length doesn't affect them.
    if (use == RowUse::kDecodes && !quiet) {
      std::fprintf(stderr,
                   "note: no settings file (none named with --settings, and %s is not there): every piece is "
                   "read at the default row length of %d words, which fits few of the game's tables\n",
                   path.c_str(), static_cast<int>(settings->default_row_length));
    }
  }
  // Problems inside a settings file that was read end as a warning, and the command still runs.
  if (!status.ok()) Warn(status.message());
  return true;
}

// True means that there is nothing to warn about, which includes a number that isn't in the split
// table and a row length that can't be looked up.
bool WarnRowLengthMisfit(const std::string& where, int number, uint64_t size, const RowLengthLookup& row_lengths) {
  const SplitInfo* split = FindSplit(number);
  if (split == nullptr) return true;
  int32_t row_length = 0;
  if (!row_lengths(number, &row_length).ok()) return true;
  const std::string misfit = RowLengthMisfit(*split, size, row_length);
  if (misfit.empty()) return true;
  Warn(where + misfit);
  return false;
}

void WarnRowLengthMisfits(const std::string& folder, const RowLengthLookup& row_lengths) {
  for (size_t i = 0; i < kSplitCount; ++i) {
    char name[32];
    // Pads to two digits: 7 gives "07.d", 31 gives "31.d".
    std::snprintf(name, sizeof name, "%02d.d", kSplitTable[i].number);
    std::error_code ec;
    const auto path = NativePath(folder + name);
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The size can still fail to be read after the check above; such a split is passed over.
    if (ec) continue;
    WarnRowLengthMisfit(std::string(), kSplitTable[i].number, size, row_lengths);
  }
}

}  // namespace kestrin::cli
