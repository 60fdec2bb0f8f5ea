// kestrin-cli diff OLD NEW [--settings FILE] [--strings OLD_LIST NEW_LIST]
//                          [--format text|json] [--color auto|always|never] [--quiet]
//
// Exit status as diff(1) has it: 0 no difference, 1 differences, 2 trouble
// (the message on stderr).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"
#include "diff/diff_run.h"
#include "diff/diff_version.h"
#include "diff/json_report.h"
#include "diff/string_diff.h"
#include "diff/text_report.h"
#include "fields/split_table.h"
#include "platform/output_file.h"
#include "platform/terminal.h"

namespace kestrin::cli {

namespace {

// These stand in for the exit statuses of the other actions, where 1 means failure. Here 1 has to
// mean "differences", so errors must go through Trouble or UsageError, not Fail.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

int Trouble(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitTrouble;
}

// Opens both versions as the comparison will: two folders without a single
// piece are refused (a wrong folder would otherwise compare as "no
// difference"), and each category piece of either version is checked
// against its row length.
bool CheckVersions(const std::string& old_path, const std::string& new_path, const RowLengthLookup& row_lengths) {
  // These two are opened for the checks and dropped on return; the comparison opens the paths
  // again itself. A result of true therefore means "go on", not that both versions could be read.
  // False is returned after a message has been printed, so the caller adds none.
  DiffVersion versions[2];
  if (!versions[0].Open(old_path).ok() || !versions[1].Open(new_path).ok()) return true;  // the diff says why
  // Both must be empty to be refused. One empty version against a full one goes on to the
  // comparison, which counts pieces found on one side.
  if (versions[0].numbers().empty() && versions[1].numbers().empty()) {
    Trouble(old_path + " and " + new_path +
            " - neither holds a piece (a container, or a folder of pieces NN.d as split writes them): nothing to "
            "compare");
    return false;
  }
  // One warning per piece: the old version's, else the new one's.
  std::vector<int> warned;
  // The old version is walked first, so its path is the one named when a piece misfits in both.
  for (DiffVersion& version : versions) {
    for (int n : version.numbers()) {
      // A number without a split entry is no category piece and is passed over. So is one already
      // warned about: if piece 31 misfits in both versions, the second round finds 31 in the list
      // and skips it.
      if (FindSplit(n) == nullptr || std::find(warned.begin(), warned.end(), n) != warned.end()) continue;
      ByteReader bytes;
      // A piece that can't be read is passed over without a message, since this loop just warns
      // and the comparison still follows.
      if (!version.Piece(n, &bytes).ok()) continue;
      // A false return marks the misfit, and the number is remembered. A misfit doesn't change the
      // function's result.
      if (!WarnRowLengthMisfit(version.path() + ": ", n, bytes.size(), row_lengths)) warned.push_back(n);
    }
  }
  return true;
}

// Declared outside AddDiffCommand because DiffStrings takes the same options.
struct Options {
  std::string old_path;
  std::string new_path;
  std::string settings;
  std::vector<std::string> strings;
  std::string format = "text";
  std::string color = "auto";
  bool quiet = false;
};

// The report on standard output, as text (with colours as asked) or JSON.
std::unique_ptr<DiffReport> MakeReport(const std::string& format, const std::string& color, OutputFile* out,
                                       const std::string& out_name) {
  // The colour choice has no effect on JSON: this returns before the terminal is looked at.
  if (format == "json") return std::make_unique<JsonReport>(out, out_name);
  // The choice option stores its names in their listed spelling, so exact comparison is enough
  // here. "never" matches neither test and leaves colours off.
  bool colours = color == "always";
  // The terminal is asked about only for "auto"; "always" keeps the colours even when the output
  // goes into a pipe or a file.
  if (color == "auto") colours = IsColourTerminal(stdout);
  if (colours) EnableColourEscapes(stdout);
  return std::make_unique<TextReport>(out, out_name, colours);
}

// Two string databases or lists, string by string.
int DiffStrings(const Options& options) {
  const std::string out_name = "standard output";
  OutputFile out;
  out.OpenStandardOutput();
  std::unique_ptr<DiffReport> report = MakeReport(options.format, options.color, &out, out_name);
  DiffSummary summary;
  Status status = RunStringDiff(options.old_path, options.new_path, report.get(), &summary);
  // Closed before either result is looked at, so the output is finished on failure too. The status
  // of the run is tested first, because its message says more than a write error would.
  const bool closed = out.Close();
  if (!status.ok()) return Trouble(status.message());
  if (!closed) return Trouble(out_name + kFileWriteError);
  if (options.format == "json" && !options.quiet) {
    std::fprintf(stderr,
                 "diff: %" PRIu64 " strings compared, %" PRIu64 " differ; %" PRIu64 " only in old, %" PRIu64
                 " only in new\n",
                 summary.strings_compared, summary.strings_changed, summary.strings_only_in_old,
                 summary.strings_only_in_new);
  }
  // Reached after both the run and the close succeeded, so 0 is never returned for a comparison
  // that broke off.
  return summary.differences() ? kExitDifferent : kExitSame;
}

}  // namespace

// Registers the action. Its callback makes its checks in order: the number of string lists, the
// kind of the two versions, the settings, the string lists, then the versions. For a comparison by
// piece, standard output is opened after all of these, so a refusal leaves no half-written report.
Command AddDiffCommand(CLI::App* program) {

  // Held jointly with the callback, because the parser writes into these fields after this
  // function returns.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "diff",
      "Compare two versions piece by piece (each a GTDTl container or a folder of pieces NN.d): pieces in one "
      "only, pieces that differ, and per row that differs the changed fields by name with old and new value "
      "(category pieces) or the changed words of the row dump (other pieces). Exit status: 0 no difference, "
      "1 differences, 2 trouble. Two WSDB string databases (or their string lists) are compared string by string: "
      "each string whose text differs, with its number and its old and new text");
  SetUsage(app,
           "kestrin-cli diff OLD NEW [--settings FILE] [--strings OLD_LIST NEW_LIST] [--format text|json] "
           "[--color auto|always|never] [--quiet]");
  app->add_option("OLD", options->old_path,
                  "The old version: a container or a folder of pieces, or a string database or string list")
      ->required();
  app->add_option("NEW", options->new_path,
                  "The new version: a container or a folder of pieces, or a string database or string list")
      ->required();
  AddSettingsOption(app, &options->settings);
  // The parser lets a single list through, so that the callback can refuse it with a message
  // saying which list is missing its partner and in what order they go.
  app->add_option("--strings", options->strings,
                  "The string lists of the old and the new version (as the strings action writes them): car and "
                  "engine rows then show their names, and changed names are compared")
      ->expected(1, 2)
      ->type_name("OLD_LIST NEW_LIST");
  AddChoiceOption(app, "--format", &options->format, {"text", "json"},
                  "text (default): for a person; json: one JSON document, with the summary on stderr");
  AddChoiceOption(app, "--color", &options->color, {"auto", "always", "never"},
                  "Colours in the text: auto (default: only on a terminal), always or never");
  AddQuietOption(app, &options->quiet);
  return {app,
          [options, app] {
            // The option may hold none, one or two lists here. None is fine, two are used as old
            // and new, and one is the case refused.
            if (!options->strings.empty() && options->strings.size() != 2) {
              return UsageError(app, "--strings wants two string lists, OLD_LIST NEW_LIST: the old version's, then "
                                     "the new version's");
            }
            // Two string databases, or string lists: compared string by
            // string.
            if (StringVersionOf(options->old_path) != StringVersionKind::kNone &&
                StringVersionOf(options->new_path) != StringVersionKind::kNone) {
              // Reached when both sides are string databases or lists. A mixed pair, such as a
              // list against a container, goes on to the comparison by piece below.
              if (!options->strings.empty()) {
                return UsageError(app, "--strings names the string lists of two containers or folders of pieces; "
                                       "two string databases or lists are compared as they are");
              }
              // Returns before the settings are loaded, so --settings plays no part in a string
              // comparison.
              return DiffStrings(*options);
            }
            Settings settings;
            std::string error;
            if (!LoadSettingsFor(options->settings, RowUse::kDecodes, options->quiet, &settings, &error)) {
              return Trouble(error);
            }
            // The job takes the addresses of these lists, so they must stay in scope until RunDiff
            // has returned.
            LineList old_strings, new_strings;
            DiffJob job;
            job.old_path = options->old_path;
            job.new_path = options->new_path;
            job.row_lengths = settings.RowLengths();
            if (options->strings.size() == 2) {
              Status status = old_strings.LoadFromFile(options->strings[0]);
              // The new list is loaded only if the old one was, which keeps the first error as the
              // one reported.
              if (status.ok()) status = new_strings.LoadFromFile(options->strings[1]);
              if (!status.ok()) return Trouble(status.message());
              // Set only when both lists were given and loaded; without --strings the job keeps
              // its own initial values.
              job.old_strings = &old_strings;
              job.new_strings = &new_strings;
            }
            // CheckVersions has already printed its message, so the status is returned without
            // going through Trouble.
            if (!CheckVersions(job.old_path, job.new_path, job.row_lengths)) return kExitTrouble;

            const std::string out_name = "standard output";
            OutputFile out;
            out.OpenStandardOutput();
            const bool json = options->format == "json";
            std::unique_ptr<DiffReport> report = MakeReport(options->format, options->color, &out, out_name);
            DiffSummary summary;
            std::vector<std::string> notes;
            // Must be set before RunDiff, which gets the job with this pointer in it.
            job.notes = &notes;
            Status status = RunDiff(job, report.get(), &summary);
            // Printed before the status is tested, so the notes come out even when the run failed,
            // ahead of its error message. They go to stderr to keep the report on standard output
            // whole.
            for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
            const bool closed = out.Close();
            if (!status.ok()) return Trouble(status.message());
            if (!closed) return Trouble(out_name + kFileWriteError);
            // The text ends with its totals; a JSON document carries them
            // inside, and a person reading the terminal gets them here.
            if (json && !options->quiet) {
              std::fprintf(stderr,
                           "diff: %" PRIu64 " pieces compared, %" PRIu64 " identical, %" PRIu64 " differ; %" PRIu64
                           " only in old, %" PRIu64 " only in new\n",
                           summary.pieces_compared, summary.pieces_identical, summary.pieces_differing,
                           summary.pieces_only_in_old, summary.pieces_only_in_new);
            }
            // Differences count as a successful run with status 1, so scripts can tell them from
            // trouble, which is 2.
            return summary.differences() ? kExitDifferent : kExitSame;
          },
          Group::kCompare, "compare two versions piece by piece, field by field"};
}

}  // namespace kestrin::cli
