// kestrin-cli: the tool's actions from the command line. It parses the
// arguments, runs one action of the core and turns its outcome into a
// message on stderr and an exit code (0 done, 1 failed, 2 usage error).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "construct/construct_run.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "platform/paths.h"
#include "settings/settings.h"

namespace {

using kestrin::Status;

struct Common {
  std::string out = ".";
  std::string settings;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

int Report(const Status& status) { return status.ok() ? 0 : Fail(status.message()); }

// The output folder with its trailing separator, created with its parents
// when missing. "." stands for the current folder and gives bare names.
bool PrepareOutFolder(const std::string& out, std::string* folder, std::string* error) {
  if (out.empty() || out == ".") {
    folder->clear();
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::u8path(out), ec);
  if (ec || !std::filesystem::is_directory(std::filesystem::u8path(out), ec)) {
    *error = out + " - Folder Creation Error";
    return false;
  }
  *folder = kestrin::WithTrailingSeparator(out);
  return true;
}

// Reads the settings; a default row length that isn't an integer is a
// warning, as the window shows it and goes on with 6.
kestrin::Settings ReadSettings(const Common& common) {
  std::string path = common.settings;
  if (path.empty()) path = kestrin::ExtractFilePath(kestrin::ProgramFileName()) + kestrin::kSettingsFileName;
  kestrin::Settings settings;
  Status status = kestrin::LoadSettings(path, &settings);
  if (!status.ok()) std::fprintf(stderr, "warning: %s\n", status.message().c_str());
  return settings;
}

void AddCommon(CLI::App* command, Common* common) {
  command->add_option("--out", common->out, "Folder that takes every output (created when missing; default: the current folder)");
  command->add_option("--settings", common->settings, "Settings file (default: Kestrin.ini beside the program)");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "kestrin-cli - takes apart the data files of the game and writes files a person can read.\n"
      "Every output replaces a file of the same name in the output folder."};
  app.require_subcommand(1);
  app.failure_message(CLI::FailureMessage::help);

  Common common;
  std::string source;

  CLI::App* split = app.add_subcommand(
      "split",
      "Split a GTDTl container: every piece to NN.d, unchanged, and beside it NN.txt, a hexadecimal dump "
      "with one row of 16-bit words per line (row lengths from the settings' [lengths] section)");
  split->add_option("CONTAINER", source, "The container, for example gtmode_data.dat")->required();
  AddCommon(split, &common);

  CLI::App* strings = app.add_subcommand(
      "strings",
      "Write a WSDB string database as a text list, one string per line (line k is string k), named after "
      "the database with .txt added; the construct action looks names up in it");
  strings->add_option("DATABASE", source, "The string database, for example jpn_unistrdb.dat")->required();
  AddCommon(strings, &common);

  CLI::App* devtext = app.add_subcommand(
      "devtext",
      "Split a container of text tables: every piece to NN.d, and beside it NN.txt listing its texts, one "
      "per line, led by the text's number");
  devtext->add_option("CONTAINER", source, "The text container, for example gtmode_data_dev.dat")->required();
  AddCommon(devtext, &common);

  std::string strings_list;
  CLI::App* construct = app.add_subcommand(
      "construct",
      "Decode the category splits NN.d that lie beside BASE_SPLIT: per category a text file of decoded rows "
      "and a record file <ResultNameBase>.pN, plus the catalogue of part names <ResultNameBase>.ini");
  construct->add_option("BASE_SPLIT", source, "A split in the folder of the splits, normally 31.d")->required();
  construct->add_option("--strings", strings_list, "The string list written by the strings action")->required();
  AddCommon(construct, &common);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  std::string out_folder;
  std::string error;
  if (!PrepareOutFolder(common.out, &out_folder, &error)) return Fail(error);
  kestrin::Settings settings = ReadSettings(common);
  kestrin::ByteBuffer data;

  if (*split) return Report(kestrin::SplitContainer(source, out_folder, settings.RowLengths(), &data));
  if (*devtext) return Report(kestrin::ExtractDevTexts(source, out_folder, &data));
  if (*construct) {
    kestrin::LineList lines;
    Status status = lines.LoadFromFile(strings_list);
    if (!status.ok()) return Fail(status.message());
    kestrin::ConstructJob job;
    job.base_split_path = source;
    job.out_folder = out_folder;
    job.result_name_base = settings.result_name_base;
    job.row_lengths = settings.RowLengths();
    job.strings = &lines;
    return Report(kestrin::RunConstruct(job, &data));
  }
  if (*strings) {
    std::string list_path;
    kestrin::LineList lines;
    Status status = kestrin::ExtractStringDatabase(source, out_folder, &data, &list_path, &lines);
    if (!status.ok()) return Fail(status.message());
    if (lines.count() == 0) return Fail(list_path + " - the string list holds no line");
    return 0;
  }
  return 2;
}
