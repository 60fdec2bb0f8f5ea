#include "tables/export_run.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include <nlohmann/json.hpp>

#include "construct/split_table.h"
#include "construct/table_fields.h"
#include "platform/block_writer.h"
#include "platform/file_bytes.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "tables/table_writer.h"

namespace kestrin {

namespace {

Status ExportSplit(const ExportJob& job, const SplitInfo& split, FileBytes* split_bytes) {
  int32_t row_length = 0;
  Status status = job.row_lengths(split.number, &row_length);
  if (!status.ok()) return status;

  char name[16];
  std::snprintf(name, sizeof name, "%02d.d", split.number);
  const std::string source_path = job.splits_folder + name;
  status = split_bytes->Load(source_path);
  if (!status.ok()) return status;
  const ByteReader data = split_bytes->reader();

  const std::string path = job.out_folder + TableFileName(split, job.format);
  OutputFile file;
  if (!file.Create(path)) return Status::Message(path + kFileCreationError);
  const Status write_error = Status::Message(path + kResultWriteError);

  std::unique_ptr<TableWriter> writer = MakeTableWriter(job.format, TableFields(split));
  BlockWriter out(&file);
  std::string text;
  writer->AppendHead(split, row_length, &text);
  out.Append(text);

  // Rows as the construct run reads them: whole runs of row_length words,
  // each reaching to the end of the data (fields past a short row come from
  // the next row, past the data they read as zero).
  RowView view;
  view.strings = job.strings;
  const uint64_t row_bytes = row_length > 0 ? 2 * static_cast<uint64_t>(row_length) : 0;
  const uint64_t rows = row_bytes > 0 ? (data.size() / 2) / static_cast<uint64_t>(row_length) : 0;
  for (uint64_t r = 0; r < rows; ++r) {
    view.row = data.From(static_cast<size_t>(r * row_bytes));
    view.number = r;
    writer->WriteRow(view, &out);
    if (!out.ok()) return write_error;
  }
  text.clear();
  writer->AppendTail(&text);
  out.Append(text);
  if (!out.Finish()) return write_error;
  if (!file.Close()) return write_error;
  split_bytes->Release();
  return Status::Ok();
}

}  // namespace

std::string SplitsFolderOf(const std::string& path) {
  std::error_code ec;
  if (!path.empty() && std::filesystem::is_directory(std::filesystem::u8path(path), ec)) {
    return WithTrailingSeparator(path);
  }
  return ExtractFilePath(path);
}

Status RunExport(const ExportJob& job, ByteBuffer* split_data) {
  Status status;
  FileBytes split_bytes;
  try {
    for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
      status = ExportSplit(job, kSplitTable[i], &split_bytes);
    }
  } catch (const std::bad_alloc&) {
    status = Status::OutOfMemory();
  } catch (const nlohmann::json::exception& e) {
    // The field list is built from the field tables and can't fail; should
    // it, the run stops with the library's reason instead of a crash.
    status = Status::Message(e.what());
  }
  split_data->Release();
  return status;
}

}  // namespace kestrin
