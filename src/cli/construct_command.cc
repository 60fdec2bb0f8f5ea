// kestrin-cli construct BASE_SPLIT --strings LIST [--out DIR] [--settings FILE] [--quiet]
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "settings/result_name_base.h"
#include "tables/export_run.h"

namespace kestrin::cli {

// The closure checks its inputs in order, settings, result name, string list, and makes the output
// folder only after all of them passed, so a mistake in the arguments leaves no empty folder
// behind. The first failure ends the run with its message.
Command AddConstructCommand(CLI::App* program) {
  struct Options {
    std::string base_split;
    std::string strings_list;
    CommonOptions common;
  };
  // Shared with the closure because parsing fills the fields after this function has returned.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "construct",
      "Decode the category splits NN.d that lie beside BASE_SPLIT: per category a text file of decoded rows "
      "and a record file <ResultNameBase>.pN, plus the catalogue of part names <ResultNameBase>.ini");
  SetUsage(app, "kestrin-cli construct BASE_SPLIT --strings LIST [--out DIR] [--settings FILE] [--quiet]");
  app->add_option("BASE_SPLIT", options->base_split, "A split in the folder of the splits, normally 31.d")
      ->required();
  app->add_option("--strings", options->strings_list, "The string list written by the strings action")
      ->type_name("LIST")
      ->required();
  AddCommonOptions(app, &options->common);
  return {app,
          [options] {
            const CommonOptions& common = options->common;
            Settings settings;
            std::string folder, error;
            if (!LoadSettingsFor(common.settings, RowUse::kDecodes, common.quiet, &settings, &error)) {
              return Fail(error);
            }
            Status status = CheckResultNameBase(settings.result_name_base);
            if (!status.ok()) return Fail(status.message());
            LineList lines;
            status = lines.LoadFromFile(options->strings_list);
            if (!status.ok()) return Fail(status.message());
            // Looks in the folder that BASE_SPLIT names, not in the output folder. Misfits are
            // printed as warnings and decoding still goes ahead.
            WarnRowLengthMisfits(SplitsFolderOf(options->base_split), settings.RowLengths());
            if (!PrepareOutFolder(common.out, &folder, &error)) return Fail(error);
            ConstructJob job;
            job.base_split_path = options->base_split;
            job.out_folder = folder;
            job.result_name_base = settings.result_name_base;
            job.row_lengths = settings.RowLengths();
            // The job holds only a pointer, so lines must stay alive and unchanged until
            // RunConstruct returns.
            job.strings = &lines;
            ByteBuffer data;
            status = RunConstruct(job, &data);
            if (!status.ok()) return Fail(status.message());
            const std::string& base = settings.result_name_base;
            // The counts are the size of the split table, not a tally kept by the run, so this
            // line may be printed only after RunConstruct reported success.
            Summary(common.quiet, "construct: wrote " + std::to_string(kSplitCount) + " category files, " +
                                      std::to_string(kSplitCount) + " record files " + base +
                                      ".pN and the catalogue " + base + ".ini into " + OutFolderShown(common.out));
            return kExitDone;
          },
          Group::kTakeApart, "decode the category splits into text files, record files and a catalogue"};
}

}  // namespace kestrin::cli
