// kestrin-cli import TABLE... --splits DIR [--strings LIST] [--dry-run] [--format text|json]
//                             [--all-changes] [--accept-suspect-columns] [--settings FILE] [--quiet]
#include <cstdio>
#include <memory>

#include "cli/command.h"
#include "cli/help.h"
#include "diff/json_report.h"
#include "diff/text_report.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "tables/import_run.h"

namespace kestrin::cli {

namespace {

// The change list a terminal gets without --all-changes: enough to check an
// edit or two, short enough to keep the lines above it on the screen.
constexpr size_t kShownChangeLines = 40;

// Writes the text change list, cut after kShownChangeLines lines unless all.
// The totals (its last lines, after a blank one) are always shown.
bool PrintChanges(const std::string& text, bool all) {
  // The lines are views into text, not copies, so text must stay unchanged while they are in use.
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline is still taken, up to the end of the text. A final newline
    // adds no empty line, because the next start then equals the size and the loop ends.
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    lines.emplace_back(text.data() + at, stop - at);
    at = stop + 1;
  }
  // The totals: the lines after the last blank line.
  size_t totals = lines.size();
  while (totals > 0 && !lines[totals - 1].empty()) --totals;
  // Take the lines "a", "b", "" and "total": the search stops at totals 3, just past the blank
  // line, and body is 2. Without any blank line totals is 0, and so is body.
  const size_t body = totals > 0 ? totals - 1 : 0;  // without the blank line
  // Nothing changed: the lines per table said so already.
  if (body == 0) return true;
  std::string out;
  // A list of exactly 40 lines is shown whole. One of 41 shows 40 and reports 1 more.
  const size_t shown = all || body <= kShownChangeLines ? body : kShownChangeLines;
  for (size_t i = 0; i < shown; ++i) out.append(lines[i]).append("\n");
  if (shown < body) {
    out += "... and " + std::to_string(body - shown) +
           " more lines of changes: --all-changes shows them all, --format json gives them as JSON\n";
  }
  out += "\n";
  // Starts from totals, not from shown, so the closing lines appear even after a cut.
  for (size_t i = totals; i < lines.size(); ++i) out.append(lines[i]).append("\n");
  // The flush makes a full disk or a closed pipe show up here, where fwrite alone might just have
  // filled the buffer. False makes the action fail.
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

}  // namespace

// Registers the action. The callback lets RunImport do the checking and the writing while the
// change list gathers in memory, and prints notes, changes and summary afterwards. Standard output
// therefore gets no change list from an import that failed.
Command AddImportCommand(CLI::App* program) {
  struct Options {
    std::vector<std::string> tables;
    std::string splits;
    std::string strings_list;
    std::string settings;
    std::string format = "text";
    bool dry_run = false;
    bool all_changes = false;
    bool accept_suspect = false;
    bool quiet = false;
  };
  // Kept alive by the callback's copy of the pointer, since parsing happens after this function
  // returns.
  auto options = std::make_shared<Options>();
  CLI::App* app = program->add_subcommand(
      "import",
      "Put edited tables back into the splits they were exported from: each TABLE (a CSV file named as the "
      "export named it, such as _susp.csv, a JSON file, or a workbook .xlsx with a sheet per table) is checked "
      "whole, then written into its split NN.d in DIR, and names edited in name columns into the string list. "
      "Prints every value it changes, as diff shows them. Any problem is listed and no file is changed");
  SetUsage(app,
           "kestrin-cli import TABLE... --splits DIR [--strings LIST] [--dry-run] [--format text|json] "
           "[--all-changes] [--accept-suspect-columns] [--settings FILE] [--quiet]");
  app->add_option("TABLE", options->tables, "Table files or workbooks written by export and edited")->required();
  app->add_option("--splits", options->splits, "The folder of the splits NN.d the tables were exported from")
      ->type_name("DIR")
      ->required();
  // Not marked as required, because whether the list is needed depends on the tables given, which
  // the parser can't tell.
  app->add_option("--strings", options->strings_list,
                  "The string list the tables were exported with: name columns are checked against it, and a name "
                  "edited in a table becomes the new text of its string in it. Tables with name columns need it")
      ->type_name("LIST");
  app->add_flag("--dry-run", options->dry_run,
                "Check everything and print the changes, but write nothing (exit status 0 when the import would "
                "succeed, 1 when not)");
  AddChoiceOption(app, "--format", &options->format, {"text", "json"},
                  "The change list: text (default; cut after " + std::to_string(kShownChangeLines) +
                      " lines) or json (whole, as diff's JSON, on stdout; the other lines go to stderr)");
  app->add_flag("--all-changes", options->all_changes, "Print the whole text change list");
  app->add_flag("--accept-suspect-columns", options->accept_suspect,
                "Take changed values that look like a spreadsheet's doing as they are: a column whose changed values "
                "are all the old ones with the decimal point read as a thousands separator (10.000 became 10000), "
                "or with decimals cut (3.55 became 3.6), is refused without it");
  AddSettingsOption(app, &options->settings);
  AddQuietOption(app, &options->quiet);
  return {app,
          [options] {
            Settings settings;
            std::string error;
            if (!LoadSettingsFor(options->settings, RowUse::kDecodes, options->quiet, &settings, &error)) {
              return Fail(error);
            }
            const bool json = options->format == "json";
            ImportJob job;
            job.tables = options->tables;
            // An empty folder is passed on as empty and gets no separator.
            job.splits_folder = options->splits.empty() ? std::string() : WithTrailingSeparator(options->splits);
            job.row_lengths = settings.RowLengths();
            job.strings_path = options->strings_list;
            job.dry_run = options->dry_run;
            job.accept_suspect_columns = options->accept_suspect;
            // Takes the whole change list. It is declared ahead of the output and the report that
            // write into it, so it is destroyed after them.
            std::string changes;
            OutputFile changes_out;
            changes_out.OpenText(&changes);
            std::unique_ptr<DiffReport> report;
            if (json) {
              report = std::make_unique<JsonReport>(&changes_out, "the change list");
            } else {
              // Without colours whatever the terminal, so the text that PrintChanges cuts into
              // lines holds no colour codes.
              report = std::make_unique<TextReport>(&changes_out, "the change list", false);
            }
            job.changes = report.get();
            // Warns and goes on; the result of the import comes from RunImport alone.
            WarnRowLengthMisfits(job.splits_folder, job.row_lengths);
            std::vector<std::string> notes;
            size_t count = 0;
            // The run reports the number of tables through this pointer, for the summary line.
            job.imported_tables = &count;
            Status status = RunImport(job, &notes);
            // Closed before the text is read below, so that nothing the report wrote is still held
            // back in the output.
            changes_out.Close();
            if (!status.ok()) {
              // What the run did before it failed (a stopped run's leftovers cleared).
              for (const std::string& line : notes) std::fprintf(stderr, "%s\n", line.c_str());
              // The change list is dropped here without being printed, so a failed import shows
              // its notes and its error but no changes.
              return Fail(status.message());
            }
            // The lines for a person go where they don't mix with a JSON document.
            FILE* lines_out = json ? stderr : stdout;
            if (!options->quiet) {
              for (const std::string& line : notes) std::fprintf(lines_out, "%s\n", line.c_str());
              std::fflush(lines_out);
            }
            // Stays true when --quiet leaves the text list out, as nothing was printed that could
            // have failed.
            bool written = true;
            if (json) {
              // Written even with --quiet, and never cut: whoever asks for JSON needs the complete
              // document.
              written = std::fwrite(changes.data(), 1, changes.size(), stdout) == changes.size() &&
                        std::fflush(stdout) == 0;
            } else if (!options->quiet) {
              written = PrintChanges(changes, options->all_changes);
            }
            const std::string tables = std::to_string(count) + (count == 1 ? " table" : " tables");
            // A dry run goes the same way through the callback as a real one and differs here just
            // in its wording; RunImport gets the flag through the job.
            const std::string summary =
                options->dry_run ? "import: dry run: " + tables + " checked, nothing written into " +
                                       OutFolderShown(options->splits)
                                 : "import: wrote " + tables + " into the splits in " + OutFolderShown(options->splits);
            if (json) {
              if (!options->quiet) std::fprintf(stderr, "%s\n", summary.c_str());
            } else {
              Summary(options->quiet, summary);
            }
            // Tested last, after the summary. By now RunImport has succeeded, so outside a dry run
            // this failure means that the change list couldn't be printed, not that the splits
            // were left as they were.
            if (!written) return Fail(std::string("standard output") + kFileWriteError);
            return kExitDone;
          },
          Group::kEdit, "put edited tables back into their splits, all checked before any is changed"};
}

}  // namespace kestrin::cli
