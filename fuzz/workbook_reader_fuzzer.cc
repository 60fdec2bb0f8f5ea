// Fuzzes the workbook reader and the import of a workbook behind it.
//
// Input: the bytes of an .xlsx file. It is opened and every sheet read, each
// cell also read as the value of a scaled, a whole-number and a code field;
// then it is imported into a split 19.d of two rows of 38 words whose bytes
// follow a fixed pattern (the seed is a workbook of it). The reader runs with
// small limits, so that an input that inflates far is refused quickly. The
// import either succeeds, leaving a split of the same size, or fails leaving
// the split byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "diff/text_report.h"
#include "platform/output_file.h"
#include "tables/import_run.h"
#include "tables/workbook_cells.h"
#include "tables/workbook_reader.h"

using kestrin::fuzz::Expect;

namespace {

constexpr int kRowLength = kestrin::fuzz::kFuzzedSplitRowLength;

const kestrin::Field kTenths{"t", kestrin::Width::kByte, 0, kestrin::Shown::kScaled, " %4.1f", 0.1};
const kestrin::Field kWhole{"w", kestrin::Width::kWord, 0, kestrin::Shown::kDecimal, " %4d"};
const kestrin::Field kCode{"c", kestrin::Width::kWord, 0, kestrin::Shown::kHex, " %04X"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = kestrin::fuzz::WriteScratchFile("book.xlsx", data, size);
  kestrin::WorkbookLimits limits;
  limits.part_bytes = 1 << 20;
  limits.total_bytes = 4 << 20;
  limits.shared_string_bytes = 1 << 16;
  {
    kestrin::WorkbookReader reader(limits);
    if (reader.Open(path).ok()) {
      for (size_t i = 0; i < reader.sheets().size(); ++i) {
        uint32_t last = 0;
        reader.ReadSheet(i, [&](uint32_t row, const std::vector<kestrin::WorkbookCell>& cells) {
          Expect(row > last && row <= kestrin::WorkbookReader::kMaxRows, "rows come in order, inside the grid");
          last = row;
          uint32_t column = 0;
          for (size_t c = 0; c < cells.size(); ++c) {
            Expect(c == 0 || cells[c].column >= column, "cells come in column order");
            Expect(cells[c].column < kestrin::WorkbookReader::kMaxColumns, "cells lie inside the grid");
            column = cells[c].column;
            for (const kestrin::Field* field : {&kTenths, &kWhole, &kCode}) {
              const kestrin::CellReading r = kestrin::ReadCell(*field, cells[c], "0E00");
              Expect(r.ok || !r.why.empty(), "a refused cell has a reason");
            }
          }
          return true;
        });
      }
    }
  }

  const std::string split = kestrin::fuzz::FuzzedSplitBytes();
  const std::string split_path = kestrin::fuzz::WriteScratchFile(
      "19.d", reinterpret_cast<const uint8_t*>(split.data()), split.size());
  kestrin::ImportJob job;
  job.tables = {path};
  job.splits_folder = kestrin::fuzz::ScratchFolder();
  job.row_lengths = [](int, int32_t* length) {
    *length = kRowLength;
    return kestrin::Status::Ok();
  };
  job.max_problems = 20;
  // The change list is made on every run that passes its checks.
  std::string changes;
  kestrin::OutputFile changes_out;
  changes_out.OpenText(&changes);
  kestrin::TextReport change_report(&changes_out, "the change list", false);
  job.changes = &change_report;
  std::vector<std::string> report;
  const kestrin::Status status = kestrin::RunImport(job, &report);
  kestrin::ByteBuffer after;
  Expect(kestrin::ReadWholeFile(split_path, &after) == kestrin::ReadResult::kOk, "the split is still there");
  if (status.ok()) {
    Expect(after.reader().size() == split.size(), "an import keeps the split's size");
  } else {
    Expect(std::string(reinterpret_cast<const char*>(after.reader().data()), after.reader().size()) == split,
           "a failed import leaves the split as it was");
  }
  return 0;
}
