// kestrin-cli import TABLE... --splits DIR [--strings LIST] [--settings FILE] [--quiet]
#include <cstdio>
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "platform/paths.h"
#include "tables/import_run.h"

namespace kestrin::cli {

Command AddImportCommand(CLI::App* program) {
  struct Options {
    std::vector<std::string> tables;
    std::string splits;
    std::string strings_list;
    std::string settings;
    bool quiet = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "import",
      "Put edited tables back into the splits they were exported from: each TABLE (a CSV file named as the "
      "export named it, such as _susp.csv, a JSON file, or a workbook .xlsx with a sheet per table) is checked "
      "whole, then written into its split NN.d in DIR. Any problem is listed and no split is changed");
  SetUsage(app, "kestrin-cli import TABLE... --splits DIR [--strings LIST] [--settings FILE] [--quiet]");
  app->add_option("TABLE", options->tables, "Table files or workbooks written by export and edited")->required();
  app->add_option("--splits", options->splits, "The folder of the splits NN.d the tables were exported from")
      ->type_name("DIR")
      ->required();
  app->add_option("--strings", options->strings_list,
                  "The string list the tables were exported with: name columns are checked against it")
      ->type_name("LIST");
  AddSettingsOption(app, &options->settings);
  AddQuietOption(app, &options->quiet);
  return {app,
          [options] {
            Settings settings;
            std::string error;
            if (!LoadSettingsFor(options->settings, RowUse::kDecodes, options->quiet, &settings, &error)) {
              return Fail(error);
            }
            LineList lines;
            if (!options->strings_list.empty()) {
              Status status = lines.LoadFromFile(options->strings_list);
              if (!status.ok()) return Fail(status.message());
            }
            ImportJob job;
            job.tables = options->tables;
            job.splits_folder = options->splits.empty() ? std::string() : WithTrailingSeparator(options->splits);
            job.row_lengths = settings.RowLengths();
            job.strings = options->strings_list.empty() ? nullptr : &lines;
            WarnRowLengthMisfits(job.splits_folder, job.row_lengths);
            std::vector<std::string> report;
            size_t count = 0;
            job.imported_tables = &count;
            Status status = RunImport(job, &report);
            if (!status.ok()) {
              // What the run did before it failed (a stopped run's leftovers cleared).
              for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
              return Fail(status.message());
            }
            if (!options->quiet) {
              for (const std::string& line : report) std::printf("%s\n", line.c_str());
            }
            Summary(options->quiet, "import: wrote " + std::to_string(count) + (count == 1 ? " table" : " tables") +
                                        " into the splits in " + OutFolderShown(options->splits));
            return kExitDone;
          },
          Group::kEdit, "put edited tables back into their splits, all checked before any is changed"};
}

}  // namespace kestrin::cli
