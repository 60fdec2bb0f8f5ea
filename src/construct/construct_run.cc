#include "construct/construct_run.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "construct/catalogue.h"
#include "construct/field_columns.h"
#include "construct/leading_columns.h"
#include "construct/part_record.h"
#include "construct/split_table.h"
#include "platform/block_writer.h"
#include "platform/file_bytes.h"
#include "platform/input_file.h"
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

// One split: its text file and its record file, one line and one record
// per row. Files written before a failure keep what reached them.
Status ConstructSplit(const ConstructJob& job, const SplitInfo& split, const std::string& source_folder,
                      Catalogue* catalogue, FileBytes* split_bytes) {
  int32_t row_length = 0;
  Status status = job.row_lengths(split.number, &row_length);
  if (!status.ok()) return status;

  const std::string source_path = source_folder + Formatted("%02d.d", split.number);
  status = split_bytes->Load(source_path);
  if (!status.ok()) return status;
  const ByteReader data = split_bytes->reader();

  const std::string text_path = job.out_folder + split.text_file_name;
  const std::string record_path = job.out_folder + job.result_name_base + Formatted(".p%d", split.number);
  OutputFile text;
  OutputFile records;
  if (!text.Create(text_path)) return Status::Message(text_path + kFileCreationError);
  if (!records.Create(record_path)) {
    text.Close();
    return Status::Message(record_path + kFileCreationError);
  }
  // Set up before the rows, so that a stop hands on the rows written.
  BlockWriter text_out(&text);
  BlockWriter record_out(&records);
  auto stop = [&](Status failure) {
    text_out.Finish();
    record_out.Finish();
    text.Close();
    records.Close();
    return failure;
  };

  RowContext context;
  context.strings = job.strings;
  context.catalogue = catalogue;
  context.section = Formatted("name%d", split.number);

  // Rows are whole runs of row_length words; what follows the last one is
  // ignored. A row length of 0 or below gives no rows.
  const uint64_t row_bytes = row_length > 0 ? 2 * static_cast<uint64_t>(row_length) : 0;
  const uint64_t rows = row_bytes > 0 ? (data.size() / 2) / static_cast<uint64_t>(row_length) : 0;
  FieldColumns leading(LeadingLineFields(split));
  FieldColumns columns(split.fields);
  for (uint64_t r = 0; r < rows; ++r) {
    // The row reaches to the end of the data, so fields past a short row
    // come from the next row, and past the data read as zero.
    context.row = data.From(static_cast<size_t>(r * row_bytes));
    const auto record = PartRecord::ForRow(r, context.row, split.record_values).Encode();
    record_out.Append(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    if (!record_out.ok()) return stop(Status::Message(record_path + kResultWriteError));

    // The leading columns have no catalogued names.
    status = columns.EnterNames(context, r);
    if (!status.ok()) return stop(status);
    leading.Write(context, r, &text_out);
    columns.Write(context, r, &text_out);
    text_out.Append("\r\n");
    if (!text_out.ok()) return stop(Status::Message(text_path + kResultWriteError));
  }
  if (!text_out.Finish()) return stop(Status::Message(text_path + kResultWriteError));
  if (!record_out.Finish()) return stop(Status::Message(record_path + kResultWriteError));

  const bool text_closed = text.Close();
  const bool records_closed = records.Close();
  split_bytes->Release();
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
  FileBytes split_bytes;
  for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
    status = ConstructSplit(job, kSplitTable[i], source_folder, &catalogue, &split_bytes);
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
