// kestrin-cli export SPLITS --strings LIST [--out DIR] [--format csv|json] [--settings FILE]
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "tables/export_run.h"

namespace kestrin::cli {

namespace {

// True when a and b name the same existing folder ("" is the current one).
bool SameFolder(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool same = fs::equivalent(fs::u8path(a.empty() ? "." : a), fs::u8path(b.empty() ? "." : b), ec);
  return !ec && same;
}

}  // namespace

Command AddExportCommand(CLI::App* program) {
  struct Options {
    std::string splits;
    std::string strings_list;
    TableFormat format = TableFormat::kCsv;
    CommonOptions common;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "export",
      "Write every category split NN.d as a table of named fields, one file per category named like "
      "construct's text file with .csv or .json for .txt (_susp.csv, __base.json); the fields are listed "
      "in docs/fields.md");
  app->add_option("SPLITS", options->splits, "The folder of the splits, or any split in it (such as 31.d)")
      ->required();
  app->add_option("--strings", options->strings_list, "The string list written by the strings action")
      ->required();
  const std::map<std::string, TableFormat> formats = {{"csv", TableFormat::kCsv}, {"json", TableFormat::kJson}};
  app->add_option("--format", options->format, "csv (the default) or json")
      ->transform(CLI::CheckedTransformer(formats));
  AddCommonOptions(app, &options->common);
  CLI::Option* out = app->get_option("--out");
  out->description("Folder that takes the tables (created when missing; default: the current folder, "
                   "unless that holds the splits)");
  return {app, [options, out] {
            const std::string splits_folder = SplitsFolderOf(options->splits);
            // The tables go beside the splits only when asked for by name.
            if (out->count() == 0 && SameFolder(".", splits_folder)) {
              return Fail(options->splits +
                          " - the current folder holds the splits: name the folder of the tables with --out");
            }
            std::string folder, error;
            if (!PrepareOutFolder(options->common.out, &folder, &error)) return Fail(error);
            Settings settings = ReadSettings(options->common.settings);
            LineList lines;
            Status status = lines.LoadFromFile(options->strings_list);
            if (!status.ok()) return Fail(status.message());
            ExportJob job;
            job.splits_folder = splits_folder;
            job.out_folder = folder;
            job.format = options->format;
            job.row_lengths = settings.RowLengths();
            job.strings = &lines;
            ByteBuffer data;
            std::vector<std::string> notes;
            job.notes = &notes;
            status = RunExport(job, &data);
            for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
            return Report(status);
          }};
}

}  // namespace kestrin::cli
