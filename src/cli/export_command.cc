// kestrin-cli export SPLITS --strings LIST [--out DIR] [--format csv|json|xlsx] [--settings FILE] [--quiet]
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"
#include "fields/split_table.h"
#include "platform/same_file.h"
#include "settings/result_name_base.h"
#include "tables/export_run.h"
#include "tables/workbook_export.h"

namespace kestrin::cli {

// Registers the subcommand and returns what runs it. Everything that can be refused early, such as
// the target folder, the settings, the workbook name and the string list, is checked before the
// output folder is made. After that the run takes one of two roads: a single workbook, or one file
// per category.
Command AddExportCommand(CLI::App* program) {
  struct Options {
    std::string splits;
    std::string strings_list;
    std::string format = "csv";
    CommonOptions common;
  };
  // Shared with the returned lambda, because the parser writes into these fields after this
  // function has returned.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "export",
      "Write every category split NN.d as a table of named fields: one file per category named like "
      "construct's text file with .csv or .json for .txt (_susp.csv, __base.json), or one workbook "
      "<ResultNameBase>.xlsx with a sheet per category; the fields are listed in docs/fields.md");
  SetUsage(app,
           "kestrin-cli export SPLITS --strings LIST [--out DIR] [--format csv|json|xlsx] [--settings FILE] [--quiet]");
  app->add_option("SPLITS", options->splits, "The folder of the splits, or any split in it (such as 31.d)")
      ->required();
  app->add_option("--strings", options->strings_list, "The string list written by the strings action")
      ->type_name("LIST")
      ->required();
  // The choice is stored as the listed name whatever case was typed, so the exact comparisons with
  // "xlsx" and "json" below hold for "XLSX" too.
  AddChoiceOption(app, "--format", &options->format, {"csv", "json", "xlsx"},
                  "csv (the default), json, or xlsx: one spreadsheet workbook of typed cells");
  AddCommonOptions(app, &options->common);
  // Kept for the lambda, which asks it whether --out was given. The stored value can't tell, since
  // its default "." equals an explicit "--out .". The option belongs to the parser's app, which
  // must still exist when the command runs.
  CLI::Option* out = app->get_option("--out");
  out->description("Folder that takes the tables (created when missing; default: the current folder, "
                   "unless that holds the splits)");
  return {app,
          [options, out] {
            const CommonOptions& common = options->common;
            const std::string splits_folder = SplitsFolderOf(options->splits);
            // The tables go beside the splits only when asked for by name.
            if (out->count() == 0 && SameFile(".", splits_folder)) {
              // With 31.d as SPLITS, found in the current folder, and no --out, the run ends here;
              // the same call with "--out ." goes on and writes beside the splits.
              return Fail(options->splits +
                          " - the current folder holds the splits: name the folder of the tables with --out");
            }
            Settings settings;
            std::string folder, error;
            if (!LoadSettingsFor(common.settings, RowUse::kDecodes, common.quiet, &settings, &error)) {
              return Fail(error);
            }
            // The workbook is named after ResultNameBase: checked before anything is written.
            if (options->format == "xlsx") {
              Status name_status = CheckResultNameBase(settings.result_name_base);
              if (!name_status.ok()) return Fail(name_status.message());
            }
            LineList lines;
            // Loaded before the folder is made, so a wrong --strings path leaves no empty folder
            // behind.
            Status status = lines.LoadFromFile(options->strings_list);
            if (!status.ok()) return Fail(status.message());
            // Only warns: the export goes on, and its own status decides whether it fails.
            WarnRowLengthMisfits(splits_folder, settings.RowLengths());
            if (!PrepareOutFolder(common.out, &folder, &error)) return Fail(error);
            if (options->format == "xlsx") {
              WorkbookExportJob job;
              job.splits_folder = splits_folder;
              job.path = folder + settings.result_name_base + ".xlsx";
              job.row_lengths = settings.RowLengths();
              // A borrowed pointer, as is the one to the notes below; both objects outlive the
              // call.
              job.strings = &lines;
              job.version = KESTRIN_VERSION;
              std::vector<std::string> notes;
              job.notes = &notes;
              status = RunWorkbookExport(job);
              // Printed before the status is looked at, so the notes gathered up to a failure are
              // shown as well.
              for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
              if (!status.ok()) return Fail(status.message());
              Summary(common.quiet, "export: wrote " + job.path + " (" + std::to_string(kSplitCount) +
                                        " tables, a sheet each)");
              return kExitDone;
            }
            ExportJob job;
            job.splits_folder = splits_folder;
            job.out_folder = folder;
            // xlsx has returned above and the parser admits no other names, so whatever isn't json
            // is csv here.
            job.format = options->format == "json" ? TableFormat::kJson : TableFormat::kCsv;
            job.row_lengths = settings.RowLengths();
            job.strings = &lines;
            ByteBuffer data;
            std::vector<std::string> notes;
            job.notes = &notes;
            status = RunExport(job, &data);
            // As with the workbook, the notes come out ahead of any error.
            for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
            if (!status.ok()) return Fail(status.message());
            // The format's name doubles as the file extension, so json gives "_NAME.json". The
            // count is the size of the split table, not a tally of files written.
            Summary(common.quiet, "export: wrote " + std::to_string(kSplitCount) + " tables _NAME." +
                                      options->format + " into " + OutFolderShown(common.out));
            return kExitDone;
          },
          Group::kTakeApart, "write every category split as a table of named fields: a workbook, CSV or JSON"};
}

}  // namespace kestrin::cli
