// kestrin-cli strings DATABASE [--out DIR] [--settings FILE] [--quiet]
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "extract/string_database.h"

namespace kestrin::cli {

// Same shape as the split action: the options are declared here, while the database is opened only
// when main calls the returned function.
Command AddStringsCommand(CLI::App* program) {
  struct Options {
    std::string database;
    CommonOptions common;
  };
  // Shared with the returned function, because the option bindings and that function both use
  // these fields after this scope has ended.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "strings",
      "Write a WSDB string database as a text list, one string per line (line k is string k), named after "
      "the database with .txt added; the construct action looks names up in it");
  SetUsage(app, "kestrin-cli strings DATABASE [--out DIR] [--settings FILE] [--quiet]");
  app->add_option("DATABASE", options->database, "The string database, for example jpn_unistrdb.dat")
      ->required();
  AddCommonOptions(app, &options->common);
  return {app,
          [options] {
            const CommonOptions& common = options->common;
            Settings settings;
            std::string folder, error;
            // A settings file that fails to load stops the run here, before the output folder is
            // made.
            if (!LoadSettingsFor(common.settings, RowUse::kNone, common.quiet, &settings, &error)) return Fail(error);
            if (!PrepareOutFolder(common.out, &folder, &error)) return Fail(error);
            std::string list_path;
            size_t line_count = 0;
            // Fills in the path of the list and its number of lines, which the check and the
            // summary below need.
            Status status = WriteStringList(options->database, folder, nullptr, &list_path, &line_count);
            if (!status.ok()) return Fail(status.message());
            // A list without lines counts as a failure even though the call itself succeeded, so a
            // script sees it in the exit code.
            if (line_count == 0) return Fail(list_path + " - the string list holds no line");
            Summary(common.quiet, "strings: wrote " + list_path + " (" + std::to_string(line_count) +
                                      (line_count == 1 ? " string)" : " strings)"));
            return kExitDone;
          },
          Group::kTakeApart, "write a string database as a text list, one string per line"};
}

}  // namespace kestrin::cli
