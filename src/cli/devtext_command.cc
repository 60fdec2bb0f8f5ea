// kestrin-cli devtext CONTAINER [--out DIR] [--settings FILE]
#include <memory>

#include "cli/command.h"
#include "extract/dev_text.h"

namespace kestrin::cli {

Command AddDevtextCommand(CLI::App* program) {
  struct Options {
    std::string container;
    CommonOptions common;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "devtext",
      "Split a container of text tables: every piece to NN.d, and beside it NN.txt listing its texts, one "
      "per line, led by the text's number");
  app->add_option("CONTAINER", options->container, "The text container, for example gtmode_data_dev.dat")
      ->required();
  AddCommonOptions(app, &options->common);
  return {app, [options] {
            std::string folder, error;
            if (!PrepareOutFolder(options->common.out, &folder, &error)) return Fail(error);
            ReadSettings(options->common.settings);
            return Report(ExtractDevTexts(options->container, folder, nullptr));
          }};
}

}  // namespace kestrin::cli
