// kestrin-cli devtext CONTAINER [--out DIR] [--settings FILE] [--quiet]
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "extract/dev_text.h"

namespace kestrin::cli {

// Registers the action with the parser. No file is read here: the work happens in the callback of
// the returned Command, once the command line has been parsed.
Command AddDevtextCommand(CLI::App* program) {
  struct Options {
    std::string container;
    CommonOptions common;
  };
  // Shared because the parser fills these fields after this function has returned. The callback's
  // copy of the pointer keeps them alive until it runs.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "devtext",
      "Split a container of text tables: every piece to NN.d, and beside it NN.txt listing its texts, one "
      "per line, led by the text's number");
  SetUsage(app, "kestrin-cli devtext CONTAINER [--out DIR] [--settings FILE] [--quiet]");
  app->add_option("CONTAINER", options->container, "The text container, for example gtmode_data_dev.dat")
      ->required();
  AddCommonOptions(app, &options->common);
  return {app,
          [options] {
            const CommonOptions& common = options->common;
            Settings settings;
            std::string folder, error;
            if (!LoadSettingsFor(common.settings, RowUse::kNone, common.quiet, &settings, &error)) return Fail(error);
            // Comes after the settings, so that a settings failure returns before the output
            // folder is touched.
            if (!PrepareOutFolder(common.out, &folder, &error)) return Fail(error);
            // Filled in by the extraction and read for the summary once the status has been
            // checked.
            int pieces = 0;
            Status status = ExtractDevTexts(options->container, folder, nullptr, &pieces);
            if (!status.ok()) return Fail(status.message());
            Summary(common.quiet, "devtext: wrote " + Counted(pieces, "piece", "pieces") +
                                      " NN.d and their text listings NN.txt into " +
                                      OutFolderShown(common.out));
            return kExitDone;
          },
          Group::kTakeApart, "cut a container of text tables into its pieces, each with a listing NN.txt"};
}

}  // namespace kestrin::cli
