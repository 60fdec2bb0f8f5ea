// Fuzzes the table readers (CSV and JSON) and the import behind them.
//
// Input: a selector byte (even: the rest is a CSV table named _susp.csv,
// odd: a JSON table), then the table's text. It is imported into a split
// 19.d of two rows of 38 words whose bytes follow a fixed pattern (the seeds
// are exports of it). The import either succeeds, leaving a split of the
// same size, or fails with its problems and "No split was changed.", leaving
// the split byte for byte. The CSV reader alone must also end, with lines
// that never go back, with ',' and with ';' between values, and a reader
// begun at a record must read what the first one read from there on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "tables/csv_reader.h"
#include "diff/text_report.h"
#include "platform/output_file.h"
#include "tables/import_run.h"
#include "tables/json_table_reader.h"
#include "tables/spreadsheet_dates.h"

using kestrin::fuzz::Expect;

namespace {

constexpr int kRowLength = kestrin::fuzz::kFuzzedSplitRowLength;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool json = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  if (json) {
    kestrin::JsonTable table;
    kestrin::ReadJsonTable(text, &table);
    for (const auto& row : table.rows) {
      for (const auto& value : row.values) Expect(value.first < table.columns.size(), "a value's column is known");
    }
  } else {
    // Both separators; a second reader begun at the second record reads
    // what the first reads from there on.
    for (const char separator : {',', ';'}) {
      kestrin::CsvReader reader(text, separator);
      std::vector<std::string> values;
      struct Record {
        std::vector<std::string> values;
        uint64_t line;
        size_t start;
      };
      std::vector<Record> records;
      uint64_t line = 0;
      size_t steps = 0;
      for (kestrin::CsvReader::Step step; (step = reader.Next(&values)) != kestrin::CsvReader::Step::kEnd;) {
        const uint64_t at = step == kestrin::CsvReader::Step::kBroken ? reader.problem_line() : reader.line();
        Expect(at >= 1 && at >= line, "lines never go back");
        line = at;
        Expect(++steps <= text.size() + 1, "every record takes a character");
        if (step != kestrin::CsvReader::Step::kRecord) continue;
        for (const std::string& value : values) kestrin::LooksLikeDateOrTime(value);
        records.push_back(Record{values, reader.line(), reader.record_start()});
      }
      if (records.size() < 2) continue;
      kestrin::CsvReader rest(text, separator, records[1].start, records[1].line);
      size_t i = 1;
      for (kestrin::CsvReader::Step step; (step = rest.Next(&values)) != kestrin::CsvReader::Step::kEnd;) {
        if (step != kestrin::CsvReader::Step::kRecord) continue;
        Expect(i < records.size() && values == records[i].values && rest.line() == records[i].line,
               "a reader begun at a record reads what the first read from there");
        ++i;
      }
      Expect(i == records.size(), "a reader begun at a record reads every record after it");
    }
  }

  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const std::string split = kestrin::fuzz::FuzzedSplitBytes();
  const std::string split_path = kestrin::fuzz::WriteScratchFile(
      "19.d", reinterpret_cast<const uint8_t*>(split.data()), split.size());
  const std::string table_path = kestrin::fuzz::WriteScratchFile(json ? "t.json" : "_susp.csv", data + 1, size - 1);

  kestrin::ImportJob job;
  job.tables = {table_path};
  job.splits_folder = folder;
  job.row_lengths = [](int, int32_t* length) {
    *length = kRowLength;
    return kestrin::Status::Ok();
  };
  // The change list is made on every run that passes its checks.
  std::string changes;
  kestrin::OutputFile changes_out;
  changes_out.OpenText(&changes);
  kestrin::TextReport change_report(&changes_out, "the change list", false);
  job.changes = &change_report;
  std::vector<std::string> report;
  const kestrin::Status status = kestrin::RunImport(job, &report);
  const int64_t after = kestrin::fuzz::FileSize(split_path);
  changes_out.Close();
  if (status.ok()) {
    Expect(after == static_cast<int64_t>(split.size()), "an import keeps the split's size");
    Expect(changes.find("\npieces: 1 compared") != std::string::npos || changes.rfind("pieces: 1 compared", 0) == 0,
           "the change list ends with its totals: " + changes);
    Expect(report.size() >= 1, "a line per table");
  } else {
    const std::string ending = "No split was changed.";
    const std::string& message = status.message();
    Expect(message.size() >= ending.size() && message.compare(message.size() - ending.size(), ending.size(), ending) == 0,
           "a refusal ends with its last line: " + message);
    kestrin::ByteBuffer now;
    Expect(kestrin::ReadWholeFile(split_path, &now) == kestrin::ReadResult::kOk &&
               std::string(reinterpret_cast<const char*>(now.data()), now.size()) == split,
           "a refused import leaves the split");
  }
  return 0;
}
