// kestrin-cli diff OLD NEW [--settings FILE] [--strings OLD_LIST NEW_LIST]
//                          [--format text|json] [--color auto|always|never]
//
// Exit status as diff(1) has it: 0 no difference, 1 differences, 2 trouble
// (the message on stderr).
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/command.h"
#include "diff/diff_run.h"
#include "diff/json_report.h"
#include "diff/text_report.h"
#include "platform/output_file.h"
#include "platform/terminal.h"

namespace kestrin::cli {

namespace {

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

int Trouble(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitTrouble;
}

}  // namespace

Command AddDiffCommand(CLI::App* program) {
  struct Options {
    std::string old_path;
    std::string new_path;
    std::string settings;
    std::vector<std::string> strings;
    std::string format = "text";
    std::string color = "auto";
  };
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "diff",
      "Compare two versions piece by piece (each a GTDTl container or a folder of pieces NN.d): pieces in one "
      "only, pieces that differ, and per row that differs the changed fields by name with old and new value "
      "(category pieces) or the changed words of the row dump (other pieces). Exit status: 0 no difference, "
      "1 differences, 2 trouble");
  app->add_option("OLD", options->old_path, "The old version: a container or a folder of pieces")->required();
  app->add_option("NEW", options->new_path, "The new version: a container or a folder of pieces")->required();
  AddSettingsOption(app, &options->settings);
  app->add_option("--strings", options->strings,
                  "The string lists of the old and the new version (as the strings action writes them): car and "
                  "engine rows then show their names, and changed names are compared")
      ->expected(2)
      ->type_name("OLD_LIST NEW_LIST");
  app->add_option("--format", options->format, "text (default): for a person; json: one JSON document")
      ->check(CLI::IsMember({"text", "json"}));
  app->add_option("--color", options->color,
                  "Colours in the text: auto (default: only on a terminal), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  return {app, [options] {
            Settings settings = ReadSettings(options->settings);
            LineList old_strings, new_strings;
            DiffJob job;
            job.old_path = options->old_path;
            job.new_path = options->new_path;
            job.row_lengths = settings.RowLengths();
            if (options->strings.size() == 2) {
              Status status = old_strings.LoadFromFile(options->strings[0]);
              if (status.ok()) status = new_strings.LoadFromFile(options->strings[1]);
              if (!status.ok()) return Trouble(status.message());
              job.old_strings = &old_strings;
              job.new_strings = &new_strings;
            }

            const std::string out_name = "standard output";
            OutputFile out;
            out.OpenStandardOutput();
            std::unique_ptr<DiffReport> report;
            if (options->format == "json") {
              report = std::make_unique<JsonReport>(&out, out_name);
            } else {
              bool colours = options->color == "always";
              if (options->color == "auto") colours = IsColourTerminal(stdout);
              if (colours) EnableColourEscapes(stdout);
              report = std::make_unique<TextReport>(&out, out_name, colours);
            }
            DiffSummary summary;
            std::vector<std::string> notes;
            job.notes = &notes;
            Status status = RunDiff(job, report.get(), &summary);
            for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
            const bool closed = out.Close();
            if (!status.ok()) return Trouble(status.message());
            if (!closed) return Trouble(out_name + kFileWriteError);
            return summary.differences() ? kExitDifferent : kExitSame;
          }};
}

}  // namespace kestrin::cli
