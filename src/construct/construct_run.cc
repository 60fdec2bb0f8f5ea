#include "construct/construct_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "construct/catalogue.h"
#include "construct/catalogue_names.h"
#include "extract/container.h"
#include "fields/leading_columns.h"
#include "fields/part_record.h"
#include "fields/split_rows.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/block_writer.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/input_file.h"
#include "text/row_text.h"
#include "text/split_chunks.h"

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

// The line and the record of each row: the leading columns and the
// category's, written by the thread's own column texts.
RowWriter LineWriter(const SplitInfo& split) {
  auto line = std::make_shared<RowText>(LeadingLineFields(split), split.fields, TextMode::kLine);
  return [line, &split](const RowView& view, BlockWriter* out, RowChunk* chunk) {
    const auto record = PartRecord::ForRow(view.number, view.row, split.record_values).Encode();
    chunk->extra.append(reinterpret_cast<const char*>(record.data()), record.size());
    line->Write(view, out);
    out->Append("\r\n");
  };
}

// One split: its text file and its record file, one line and one record
// per row. Files written before a failure keep what reached them: a refused
// catalogue entry leaves the records up to its row and the lines before it.
Status ConstructSplit(const ConstructJob& job, const SplitInfo& split, const std::string& source_folder,
                      Catalogue* catalogue, InputFile* split_file) {
  int32_t row_length = 0;
  Status status = job.row_lengths(split.number, &row_length);
  if (!status.ok()) return status;

  const std::string source_path = source_folder + PieceFileName(split.number);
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
  CatalogueNames names(split.fields, catalogue, Formatted("name%d", split.number));

  SplitChunksJob chunks(rows, split_file, source_path, job.strings, job.threads);
  chunks.make_writer = [&split]() { return LineWriter(split); };
  chunks.hand_on = [&](const RowChunk& made) -> Status {
    RowView view;
    view.strings = job.strings;
    for (size_t i = 0; i < made.row_ends.size(); ++i) {
      view.row = rows.Row(made.first + i, made.bytes);
      view.number = made.first + i;
      Status entered = names.Enter(view);
      if (!entered.ok()) {
        text.Write(made.text.bytes.get(), i > 0 ? made.row_ends[i - 1] : 0);
        records.Write(made.extra.data(), (i + 1) * PartRecord::kSize);
        return entered;
      }
    }
    if (!text.Write(made.text.view())) return Status::Message(text_path + kResultWriteError);
    if (!records.Write(made.extra)) return Status::Message(record_path + kResultWriteError);
    return Status::Ok();
  };
  status = WriteSplitChunks(chunks);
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
  for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
    status = ConstructSplit(job, kSplitTable[i], source_folder, &catalogue, &split_file);
    if (status.ok()) status = catalogue.Flush();
    if (status.ok()) ReportProgress(job.progress, i + 1, kSplitCount, kSplitTable[i].text_file_name);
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
