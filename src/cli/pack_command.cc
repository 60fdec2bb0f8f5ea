// kestrin-cli pack SPLITS --like CONTAINER [--out DIR]
#include <cstdio>
#include <memory>

#include "cli/command.h"
#include "pack/pack_container.h"

namespace kestrin::cli {

Command AddPackCommand(CLI::App* program) {
  struct Options {
    std::string splits;
    std::string like;
    std::string out = ".";
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "pack",
      "Pack the pieces NN.d of a folder into a GTDTl container shaped like CONTAINER: its piece count, its "
      "file name, and its bytes wherever the pieces are unchanged. A piece of another length moves the pieces "
      "behind it, which keep the alignment of the template's offsets. The new file replaces one of the same "
      "name in the output folder only once it is complete; the template itself is never replaced");
  app->add_option("SPLITS", options->splits, "The folder that holds the pieces 01.d, 02.d, ...")->required();
  app->add_option("--like", options->like, "The template container, for example gtmode_data.dat")->required();
  app->add_option("--out", options->out,
                  "Folder that takes the packed container (created when missing; default: the current folder)");
  return {app, [options] {
            // The output folder is made only once everything was read and
            // found right: a refused pack leaves no trace.
            PackRequest request;
            request.splits = options->splits;
            request.like = options->like;
            request.out_folder = OutFolderName(options->out);
            PackedContainer pack;
            Status status = pack.Prepare(request);
            if (!status.ok()) {
              for (const std::string& note : pack.notes()) std::fprintf(stderr, "%s\n", note.c_str());
              return Report(status);
            }
            std::string folder, error;
            if (!PrepareOutFolder(options->out, &folder, &error)) return Fail(error);
            status = pack.Write();
            for (const std::string& note : pack.notes()) std::fprintf(stderr, "%s\n", note.c_str());
            return Report(status);
          }};
}

}  // namespace kestrin::cli
