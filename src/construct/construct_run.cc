#include "construct/construct_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "construct/catalogue.h"
#include "text/field_columns.h"
#include "fields/leading_columns.h"
#include "fields/part_record.h"
#include "fields/split_rows.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/block_writer.h"
#include "platform/input_file.h"
#include "platform/ordered_chunks.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kestrin {

namespace {

std::string Formatted(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// The fixed part names of every category that has them, in table order.
Status WriteFixedSections(Catalogue* catalogue) {
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    const std::string section = Formatted("name%d", split.number);
    for (size_t k = 0; k < split.part_names.count; ++k) {
      Status status = catalogue->Write(section, Formatted("%d", static_cast<int>(k)), split.part_names.names[k]);
      if (!status.ok()) return status;
    }
  }
  return Status::Ok();
}

// The lines and records of one chunk of rows, where each line ends, and
// the rows' bytes (the catalogue's names are entered from them).
struct RowChunk {
  ChunkBytes bytes;
  GrowingText text;
  std::string records;
  std::vector<size_t> line_ends;
};
// Kept for the whole run, so that their memory is had once.
using RowChunks = std::array<RowChunk, kChunkSlots>;

// Formats chunks of one split's rows into lines and records. Built on the
// thread that uses it: the column texts are that thread's own.
class ChunkFormatter {
 public:
  ChunkFormatter(const SplitInfo& split, const SplitRows& rows, InputFile* file, const LineList* strings)
      : split_(split), rows_(rows), file_(file), leading_(LeadingLineFields(split)), columns_(split.fields) {
    view_.strings = strings;
  }

  void Format(size_t chunk, RowChunk* out) {
    const uint64_t first = rows_.ChunkStart(chunk);
    const uint64_t end = rows_.ChunkEnd(chunk);
    out->text.size = 0;
    out->line_ends.clear();
    if (!rows_.ReadChunk(chunk, file_, &out->bytes)) return;
    out->records.resize(static_cast<size_t>(end - first) * PartRecord::kSize);
    BlockWriter text(&out->text);
    char* record_at = out->records.data();
    for (uint64_t r = first; r < end; ++r) {
      view_.row = rows_.Row(r, out->bytes);
      view_.number = r;
      const auto record = PartRecord::ForRow(r, view_.row, split_.record_values).Encode();
      std::memcpy(record_at, record.data(), record.size());
      record_at += record.size();
      leading_.Write(view_, &text);
      columns_.Write(view_, &text);
      text.Append("\r\n");
      out->line_ends.push_back(text.held());
    }
    text.Finish();
  }

 private:
  const SplitInfo& split_;
  SplitRows rows_;
  InputFile* file_;
  FieldColumns leading_;
  FieldColumns columns_;
  // The row being formatted; the writers read it in place.
  RowView view_;
};

// One split: its text file and its record file, one line and one record
// per row. Files written before a failure keep what reached them: a refused
// catalogue entry leaves the records up to its row and the lines before it.
Status ConstructSplit(const ConstructJob& job, const SplitInfo& split, const std::string& source_folder,
                      Catalogue* catalogue, InputFile* split_file, RowChunks* slots) {
  int32_t row_length = 0;
  Status status = job.row_lengths(split.number, &row_length);
  if (!status.ok()) return status;

  const std::string source_path = source_folder + Formatted("%02d.d", split.number);
  const ReadResult opened = split_file->Open(source_path);
  if (opened != ReadResult::kOk) return ReadFailureStatus(opened, source_path);

  const std::string text_path = job.out_folder + split.text_file_name;
  const std::string record_path = job.out_folder + job.result_name_base + Formatted(".p%d", split.number);
  OutputFile text;
  OutputFile records;
  if (!text.Create(text_path)) return Status::Message(text_path + kFileCreationError);
  if (!records.Create(record_path)) {
    text.Close();
    return Status::Message(record_path + kFileCreationError);
  }

  const SplitRows rows(split_file->size(), row_length, RowReach(split));

  // The names enter the catalogue here, row by row in order, before the
  // row's line is written.
  RowContext context;
  context.strings = job.strings;
  context.catalogue = catalogue;
  context.section = Formatted("name%d", split.number);
  FieldColumns names(split.fields);

  ChunkWork work;
  work.chunks = rows.chunks();
  work.threads = job.threads;
  work.make_maker = [&]() -> ChunkMaker {
    auto formatter = std::make_shared<ChunkFormatter>(split, rows, split_file, job.strings);
    return [formatter, slots](size_t chunk, size_t slot) { formatter->Format(chunk, &(*slots)[slot]); };
  };
  work.hand_on = [&](size_t chunk, size_t slot) -> Status {
    const RowChunk& made = (*slots)[slot];
    if (!made.bytes.read) return ReadFailureStatus(ReadResult::kReadFailed, source_path);
    const uint64_t first = rows.ChunkStart(chunk);
    for (size_t i = 0; i < made.line_ends.size(); ++i) {
      context.row = rows.Row(first + i, made.bytes);
      Status entered = names.EnterNames(context, first + i);
      if (!entered.ok()) {
        text.Write(made.text.bytes.get(), i > 0 ? made.line_ends[i - 1] : 0);
        records.Write(made.records.data(), (i + 1) * PartRecord::kSize);
        return entered;
      }
    }
    if (!text.Write(made.text.view())) return Status::Message(text_path + kResultWriteError);
    if (!records.Write(made.records)) return Status::Message(record_path + kResultWriteError);
    return Status::Ok();
  };
  status = RunOrderedChunks(work);
  const bool text_closed = text.Close();
  const bool records_closed = records.Close();
  if (!status.ok()) return status;
  split_file->Close();
  if (!text_closed) return Status::Message(text_path + kResultWriteError);
  if (!records_closed) return Status::Message(record_path + kResultWriteError);
  return Status::Ok();
}

Status Run(const ConstructJob& job, ByteBuffer* split_data) {
  Catalogue catalogue;
  Status status = catalogue.Create(job.out_folder + job.result_name_base + ".ini");
  if (!status.ok()) return status;

  status = WriteFixedSections(&catalogue);
  // Each flush hands the catalogue's entries on, so a refusal shows at the
  // split where it happened and a stop keeps what was written.
  if (status.ok()) status = catalogue.Flush();
  const std::string source_folder = ExtractFilePath(job.base_split_path);
  InputFile split_file;
  RowChunks slots;
  for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
    status = ConstructSplit(job, kSplitTable[i], source_folder, &catalogue, &split_file, &slots);
    if (status.ok()) status = catalogue.Flush();
  }
  split_data->Release();
  Status closed = catalogue.Close();
  return status.ok() ? closed : status;
}

}  // namespace

Status RunConstruct(const ConstructJob& job, ByteBuffer* split_data) {
  try {
    return Run(job, split_data);
  } catch (const std::bad_alloc&) {
    // Lines, names and the catalogue's entries grow with the input. What
    // was written stays: the files close as the run unwinds.
    split_data->Release();
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
