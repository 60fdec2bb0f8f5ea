// kestrin-cli split CONTAINER [--out DIR] [--settings FILE] [--quiet]
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "extract/splitter.h"

namespace kestrin::cli {

// Sets the action up on the parser and returns it with the function that does the work; main calls
// that function only after parsing has succeeded and this subcommand was the one chosen.
Command AddSplitCommand(CLI::App* program) {
  struct Options {
    std::string container;
    CommonOptions common;
  };
  // The parser fills these fields after this function has returned, and the run function reads
  // them later still, so the shared pointer it captures has to keep them alive.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "split",
      "Split a GTDTl container: every piece to NN.d, unchanged, and beside it NN.txt, a hexadecimal dump "
      "with one row of 16-bit words per line (row lengths from the settings' [lengths] section)");
  SetUsage(app, "kestrin-cli split CONTAINER [--out DIR] [--settings FILE] [--quiet]");
  app->add_option("CONTAINER", options->container, "The container, for example gtmode_data.dat")->required();
  AddCommonOptions(app, &options->common);
  return {app,
          [options] {
            const CommonOptions& common = options->common;
            Settings settings;
            std::string folder, error;
            // The settings come before the folder, so a settings file that fails to load ends the
            // run without creating the output folder.
            if (!LoadSettingsFor(common.settings, RowUse::kNone, common.quiet, &settings, &error)) return Fail(error);
            if (!PrepareOutFolder(common.out, &folder, &error)) return Fail(error);
            ByteBuffer data;
            int pieces = 0;
            // The settings supply the row lengths for the dumps, and pieces brings back the count
            // for the summary.
            Status status = SplitContainer(options->container, folder, settings.RowLengths(), &data, &pieces);
            if (!status.ok()) return Fail(status.message());
            Summary(common.quiet, "split: wrote " + Counted(pieces, "piece", "pieces") +
                                      " NN.d and their row dumps NN.txt into " + OutFolderShown(common.out));
            return kExitDone;
          },
          Group::kTakeApart, "cut a container into its pieces NN.d, each with a row dump NN.txt"};
}

}  // namespace kestrin::cli
