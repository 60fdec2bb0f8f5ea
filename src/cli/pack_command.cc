// kestrin-cli pack SPLITS --like CONTAINER [--out DIR] [--quiet]
// kestrin-cli pack LIST --like DATABASE [--out DIR] [--quiet]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/command.h"
#include "cli/help.h"
#include "diff/diff_version.h"
#include "extract/container.h"
#include "pack/pack_container.h"
#include "pack/string_database_pack.h"
#include "platform/paths.h"

namespace kestrin::cli {

namespace {

// The pieces the folder holds against the template's count: a folder with
// none of them is refused (it is most likely the wrong folder), and piece
// files the template has no place for are named, as they are left out.
bool CheckPieceFolder(const std::string& splits, const std::string& like) {
  std::error_code ec;
  if (!std::filesystem::is_directory(NativePath(splits.empty() ? "." : splits), ec)) return true;
  DiffVersion folder, container;
  // A folder of pieces and the template, each listed as a comparison sees
  // it; the template's own failures are reported by the pack itself.
  if (!folder.Open(splits.empty() ? "." : splits).ok() || !container.Open(like).ok()) return true;
  const int count = static_cast<int>(container.numbers().size());
  int used = 0;
  std::string unused;
  for (int n : folder.numbers()) {
    if (n <= count) {
      ++used;
    } else {
      unused += (unused.empty() ? "" : ", ") + PieceFileName(n);
    }
  }
  if (count > 0 && used == 0) {
    Fail((splits.empty() ? std::string(".") : splits) + " - holds no piece file of the template (01.d to " +
         PieceFileName(count) + "): name the folder the split action wrote the pieces of " + like + " into");
    return false;
  }
  if (!unused.empty()) {
    Warn("pack: not used: " + unused + " in " + (splits.empty() ? std::string(".") : splits) + ": the template " +
         like + " has " + std::to_string(count) + " pieces");
  }
  return true;
}

// A string list packed into a database shaped like the template.
int PackStringList(const std::string& list, const std::string& like, const std::string& out, bool quiet) {
  StringPackRequest request;
  request.list = list;
  request.like = like;
  request.out_folder = OutFolderName(out);
  PackedStringDatabase pack;
  Status status = pack.Prepare(request);
  if (!status.ok()) {
    for (const std::string& note : pack.notes()) std::fprintf(stderr, "%s\n", note.c_str());
    return Report(status);
  }
  std::string folder, error;
  if (!PrepareOutFolder(out, &folder, &error)) return Fail(error);
  status = pack.Write();
  for (const std::string& note : pack.notes()) std::fprintf(stderr, "%s\n", note.c_str());
  if (!status.ok()) return Report(status);
  Summary(quiet, "pack: wrote " + pack.out_path() + " (" + Counted(pack.strings(), "string", "strings") + ", " +
                     std::to_string(pack.changed()) + " changed)");
  return kExitDone;
}

}  // namespace

Command AddPackCommand(CLI::App* program) {
  struct Options {
    std::string splits;
    std::string like;
    std::string out = ".";
    bool quiet = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "pack",
      "Pack the pieces NN.d of a folder into a GTDTl container shaped like CONTAINER: its piece count, its "
      "file name, and its bytes wherever the pieces are unchanged. A piece of another length moves the pieces "
      "behind it, which keep the alignment of the template's offsets. The new file replaces one of the same "
      "name in the output folder only once it is complete; the template itself is never replaced. Piece files "
      "the template has no place for are named and left out. With a WSDB string database as the template "
      "(told by its content), the first argument is a string list as the strings action writes it, one line per "
      "string: the lines that differ from the template's strings get their new text, the others keep their "
      "bytes, and the strings behind a changed one move");
  SetUsage(app,
           "kestrin-cli pack SPLITS --like CONTAINER [--out DIR] [--quiet]\n"
           "kestrin-cli pack LIST --like DATABASE [--out DIR] [--quiet]");
  app->add_option("SPLITS", options->splits,
                  "The folder that holds the pieces 01.d, 02.d, ...; with a string database as the template, the "
                  "string list LIST (for example jpn_unistrdb.dat.txt)")
      ->required();
  app->add_option("--like", options->like,
                  "The template container, for example gtmode_data.dat, or string database (DATABASE), for "
                  "example jpn_unistrdb.dat")
      ->type_name("CONTAINER")
      ->required();
  app->add_option("--out", options->out,
                  "Folder that takes the packed container or database (created when missing; default: the current "
                  "folder)")
      ->type_name("DIR");
  AddQuietOption(app, &options->quiet);
  return {app,
          [options] {
            // The template's content tells the two forms apart.
            if (IsStringDatabaseFile(options->like)) {
              return PackStringList(options->splits, options->like, options->out, options->quiet);
            }
            if (!CheckPieceFolder(options->splits, options->like)) return kExitFailed;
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
            if (!status.ok()) return Report(status);
            size_t changed = 0;
            for (const PackPiece& piece : pack.pieces()) changed += piece.unchanged ? 0 : 1;
            Summary(options->quiet, "pack: wrote " + pack.out_path() + " (" + std::to_string(pack.pieces().size()) +
                                        " pieces, " + std::to_string(changed) + " changed)");
            return kExitDone;
          },
          Group::kEdit, "pack pieces into a container, or a string list into a string database, like the original"};
}

}  // namespace kestrin::cli
