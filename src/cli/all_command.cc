// kestrin-cli all GAME_DIR [--out DIR] [--settings FILE] [--quiet]
//
// The whole job on a folder of game files: split, strings, construct (from
// the splits just written), the CSV tables and devtext, each into a folder
// of its own below DIR. The files are found by the settings' names; a file
// that isn't there skips what needs it, and the other actions still run.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/command.h"
#include "cli/help.h"
#include "construct/construct_run.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "platform/paths.h"
#include "settings/result_name_base.h"
#include "tables/export_run.h"
#include "tables/workbook_export.h"

namespace kestrin::cli {

namespace {

// The outcome of every action, printed as one line each: what it wrote on
// standard output, a failure or a skip on standard error.
class Steps {
 public:
  // With quiet set, only the lines of Wrote disappear; failures and skips still reach standard
  // error, and the exit code is the same either way.
  explicit Steps(bool quiet) : quiet_(quiet) {}
  void Wrote(const char* action, const std::string& text) {
    Summary(quiet_, std::string(action) + ": wrote " + text);
  }
  // Records the failure but doesn't end the run: the caller goes on with the next action, and the
  // exit code tells of it at the end.
  void Failed(const char* action, const std::string& message) {
    std::fprintf(stderr, "%s: failed: %s\n", action, message.c_str());
    complete_ = false;
  }
  // A skip counts against the run just as a failure does; only the wording differs. A folder
  // without the text container therefore ends with exit code 1 even when the other four actions
  // succeeded.
  void Skipped(const char* action, const std::string& why) {
    std::fprintf(stderr, "%s: skipped: %s\n", action, why.c_str());
    complete_ = false;
  }
  bool complete() const { return complete_; }

 private:
  bool quiet_;
  // Starts true and is only ever turned to false, so a later success can't hide an earlier failure
  // or skip.
  bool complete_ = true;
};

// The error_code overload doesn't throw: a path that can't be examined counts as not there, and
// its action is skipped instead of ending the run.
bool IsThere(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(NativePath(path), ec);
}

}  // namespace

// Registers the subcommand and returns the function that runs it after parsing. The actions run in
// a fixed order, because construct and tables read the folder that split filled and the list that
// strings left in memory. Errors in the settings or in the result name end the run before any
// folder is made; after that, each action reports its own outcome and the next one still gets its
// turn.
Command AddAllCommand(CLI::App* program) {
  struct Options {
    std::string game_dir;
    CommonOptions common;
  };
  // The parser keeps references to these fields and fills them after this function has returned.
  // The returned lambda holds a copy of the shared_ptr, which keeps them alive until the command
  // has run.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "all",
      "The whole job on a folder of game files: finds the container, the string database and the text "
      "container by the settings' names (GTDTName, WSDBName, devName) and writes DIR/split, DIR/strings, "
      "DIR/construct (from DIR/split), DIR/tables (the CSV export) and DIR/devtext. A file that is not there "
      "skips what needs it. Exit 0 only when every action ran and succeeded, 1 otherwise");
  SetUsage(app, "kestrin-cli all GAME_DIR [--out DIR] [--settings FILE] [--quiet]");
  app->add_option("GAME_DIR", options->game_dir, "The folder of the game files")
      ->required()
      ->check(CLI::ExistingDirectory);
  AddCommonOptions(app, &options->common);
  // Only the description is replaced, since here --out takes folders and not files. get_option
  // finds nothing before AddCommonOptions has added the option, so the order matters.
  app->get_option("--out")->description(
      "Folder that takes the action folders split, strings, construct, tables and devtext (created when "
      "missing; default: the current folder)");
  return {app, [options] {
            Settings settings;
            std::string settings_error;
            if (!LoadSettingsFor(options->common.settings, RowUse::kDecodes, options->common.quiet, &settings,
                                 &settings_error)) {
              return Fail(settings_error);
            }
            // The name becomes part of file names in both construct and tables, so a bad one stops
            // the whole run here, before split has written anything.
            Status name_status = CheckResultNameBase(settings.result_name_base);
            if (!name_status.ok()) return Fail(name_status.message());
            const std::string game = WithTrailingSeparator(options->game_dir);
            const std::string& out = options->common.out;
            // Empty for the current folder, so that base + action is a plain relative name:
            // without --out the pieces go to "split", with --out work they go to split below work.
            // The messages use the same prefix.
            const std::string base = out.empty() || out == "." ? std::string() : WithTrailingSeparator(out);
            Steps steps(options->common.quiet);
            // The folder of an action below DIR, made when missing.
            auto folder_of = [&](const char* action, std::string* folder) {
              // A folder that can't be made is a failure of this action alone. The name passed is
              // never empty or ".", so on success the folder comes back with a trailing separator
              // and file names can be appended directly.
              std::string error;
              if (PrepareOutFolder(base + action, folder, &error)) return true;
              steps.Failed(action, error);
              return false;
            };
            // One buffer is lent to the actions in turn. None of them relies on what an earlier
            // one left in it; results pass through the split folder and the string list.
            ByteBuffer data;

            const std::string container = game + settings.gtdt_file_name;
            std::string split_folder;
            // Turns true only after SplitContainer succeeded. A missing container, a folder that
            // can't be made and a failed split all leave it false, and each of them holds back
            // construct and tables.
            bool split_ok = false;
            if (!IsThere(container)) {
              steps.Skipped("split", container + " is not there");
            } else if (folder_of("split", &split_folder)) {
              Status status = SplitContainer(container, split_folder, settings.RowLengths(), &data);
              split_ok = status.ok();
              if (split_ok) {
                steps.Wrote("split", "the pieces NN.d of " + container + " and their row dumps NN.txt into " +
                                         base + "split");
              } else {
                steps.Failed("split", status.message());
              }
            }

            const std::string database = game + settings.wsdb_file_name;
            // Lives to the end of the run, because the jobs of construct and tables only hold
            // pointers to it.
            LineList strings;
            bool strings_ok = false;
            std::string strings_folder;
            if (!IsThere(database)) {
              steps.Skipped("strings", database + " is not there");
            } else if (folder_of("strings", &strings_folder)) {
              std::string list_path;
              Status status = ExtractStringDatabase(database, strings_folder, &data, &list_path, &strings);
              // An empty list is turned into a failure although the extraction succeeded, so that
              // construct and tables are skipped and don't run without any text.
              if (status.ok() && strings.count() == 0) {
                status = Status::Message(list_path + " - the string list holds no line");
              }
              strings_ok = status.ok();
              if (strings_ok) {
                steps.Wrote("strings", list_path + " (" + std::to_string(strings.count()) + " strings)");
              } else {
                steps.Failed("strings", status.message());
              }
            }

            // Construct and the tables read the splits and the string list.
            const char* missing = !split_ok ? "the splits" : !strings_ok ? "the string list" : nullptr;
            // Only the first gap is named. With both actions failed the text reads "it needs the
            // splits, which split did not write"; with only the list lacking it reads "it needs
            // the string list, which strings did not write".
            const std::string missing_why =
                missing ? std::string("it needs ") + missing + ", which " + (!split_ok ? "split" : "strings") +
                              " did not write"
                        : "";
            // Reused by construct, tables and devtext, each setting it anew through folder_of. The
            // split folder has a variable of its own because the later actions still read from it.
            std::string folder;
            // Done once, ahead of both readers, so a split of the wrong size isn't reported twice.
            // It needs the split folder to be filled, hence the condition.
            if (!missing) WarnRowLengthMisfits(split_folder, settings.RowLengths());
            if (missing) {
              steps.Skipped("construct", missing_why);
            } else if (folder_of("construct", &folder)) {
              ConstructJob job;
              job.base_split_path = split_folder + "31.d";
              job.out_folder = folder;
              job.result_name_base = settings.result_name_base;
              job.row_lengths = settings.RowLengths();
              job.strings = &strings;
              Status status = RunConstruct(job, &data);
              if (status.ok()) {
                steps.Wrote("construct", "the category files, record files " + settings.result_name_base +
                                             ".pN and the catalogue " + settings.result_name_base + ".ini into " +
                                             base + "construct");
              } else {
                steps.Failed("construct", status.message());
              }
            }
            if (missing) {
              steps.Skipped("tables", missing_why);
            } else if (folder_of("tables", &folder)) {
              ExportJob job;
              job.splits_folder = split_folder;
              job.out_folder = folder;
              job.format = TableFormat::kCsv;
              job.row_lengths = settings.RowLengths();
              job.strings = &strings;
              Status status = RunExport(job, &data);
              // The workbook is tried only after the CSV export succeeded, and its status replaces
              // the first one. The tables action thus reports a single outcome for both; if the
              // workbook fails, the action counts as failed although the CSV export went through.
              if (status.ok()) {
                WorkbookExportJob book;
                book.splits_folder = split_folder;
                book.path = folder + settings.result_name_base + ".xlsx";
                book.row_lengths = settings.RowLengths();
                book.strings = &strings;
                book.version = KESTRIN_VERSION;
                status = RunWorkbookExport(book);
              }
              if (status.ok()) {
                steps.Wrote("tables", "the category tables as CSV files _NAME.csv and as the workbook " +
                                          settings.result_name_base + ".xlsx into " + base + "tables");
              } else {
                steps.Failed("tables", status.message());
              }
            }

            // Depends on no earlier action, so it runs even when split or strings failed. Its
            // pieces are named NN.d like those of split, and its own folder keeps the two sets
            // apart.
            const std::string dev = game + settings.dev_file_name;
            if (!IsThere(dev)) {
              steps.Skipped("devtext", dev + " is not there");
            } else if (folder_of("devtext", &folder)) {
              Status status = ExtractDevTexts(dev, folder, &data);
              if (status.ok()) {
                steps.Wrote("devtext", "the pieces NN.d of " + dev + " and their text listings NN.txt into " +
                                           base + "devtext");
              } else {
                steps.Failed("devtext", status.message());
              }
            }
            return steps.complete() ? kExitDone : kExitFailed;
          },
          Group::kTakeApart, "the whole job on a folder of game files, one output folder per action"};
}

}  // namespace kestrin::cli
