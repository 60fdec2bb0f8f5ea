// kestrin-cli construct BASE_SPLIT --strings LIST [--out DIR] [--settings FILE]
#include <memory>

#include "cli/command.h"
#include "construct/construct_run.h"

namespace kestrin::cli {

Command AddConstructCommand(CLI::App* program) {
  struct Options {
    std::string base_split;
    std::string strings_list;
    CommonOptions common;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "construct",
      "Decode the category splits NN.d that lie beside BASE_SPLIT: per category a text file of decoded rows "
      "and a record file <ResultNameBase>.pN, plus the catalogue of part names <ResultNameBase>.ini");
  app->add_option("BASE_SPLIT", options->base_split, "A split in the folder of the splits, normally 31.d")
      ->required();
  app->add_option("--strings", options->strings_list, "The string list written by the strings action")
      ->required();
  AddCommonOptions(app, &options->common);
  return {app, [options] {
            std::string folder, error;
            if (!PrepareOutFolder(options->common.out, &folder, &error)) return Fail(error);
            Settings settings = ReadSettings(options->common.settings);
            LineList lines;
            Status status = lines.LoadFromFile(options->strings_list);
            if (!status.ok()) return Fail(status.message());
            ConstructJob job;
            job.base_split_path = options->base_split;
            job.out_folder = folder;
            job.result_name_base = settings.result_name_base;
            job.row_lengths = settings.RowLengths();
            job.strings = &lines;
            ByteBuffer data;
            return Report(RunConstruct(job, &data));
          }};
}

}  // namespace kestrin::cli
