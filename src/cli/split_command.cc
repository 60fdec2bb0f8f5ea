// kestrin-cli split CONTAINER [--out DIR] [--settings FILE]
#include <memory>

#include "cli/command.h"
#include "extract/splitter.h"

namespace kestrin::cli {

Command AddSplitCommand(CLI::App* program) {
  struct Options {
    std::string container;
    CommonOptions common;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "split",
      "Split a GTDTl container: every piece to NN.d, unchanged, and beside it NN.txt, a hexadecimal dump "
      "with one row of 16-bit words per line (row lengths from the settings' [lengths] section)");
  app->add_option("CONTAINER", options->container, "The container, for example gtmode_data.dat")->required();
  AddCommonOptions(app, &options->common);
  return {app, [options] {
            std::string folder, error;
            if (!PrepareOutFolder(options->common.out, &folder, &error)) return Fail(error);
            Settings settings = ReadSettings(options->common.settings);
            ByteBuffer data;
            return Report(SplitContainer(options->container, folder, settings.RowLengths(), &data));
          }};
}

}  // namespace kestrin::cli
