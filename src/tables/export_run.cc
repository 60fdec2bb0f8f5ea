#include "tables/export_run.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include <nlohmann/json.hpp>

#include "extract/container.h"
#include "fields/split_rows.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/block_writer.h"
#include "platform/folder_locks.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "tables/table_writer.h"
#include "text/split_chunks.h"

namespace kestrin {

namespace {

Status ExportSplit(const ExportJob& job, const NameTexts* names, const SplitInfo& split, InputFile* split_file) {
  int32_t row_length = 0;
  Status status = job.row_lengths(split.number, &row_length);
  if (!status.ok()) return status;

  const std::string source_path = job.splits_folder + PieceFileName(split.number);
  const ReadResult opened = split_file->Open(source_path);
  if (opened != ReadResult::kOk) return ReadFailureStatus(opened, source_path);
  // Rows as the construct run reads them.
  const SplitRows rows(split_file->size(), row_length, RowReach(split));

  const std::string path = job.out_folder + TableFileName(split, job.format);
  OutputFile file;
  if (!file.Create(path)) return Status::Message(path + kFileCreationError);
  const Status write_error = Status::Message(path + kResultWriteError);

  std::unique_ptr<TableWriter> writer = MakeTableWriter(job.format, TableFields(split));
  std::string text;
  writer->AppendHead(split, row_length, &text);
  if (!file.Write(text)) return write_error;

  // Chunks of rows written by a writer of each thread's own (the column
  // texts are per thread), handed to the file in order.
  SplitChunksJob chunks(rows, split_file, source_path, job.strings, job.threads);
  chunks.make_writer = [&]() -> RowWriter {
    std::shared_ptr<TableWriter> chunk_writer = MakeTableWriter(job.format, TableFields(split), names);
    return [chunk_writer](const RowView& view, BlockWriter* out, RowChunk* chunk) {
      if (view.number == chunk->first) chunk_writer->ContinueAfter(view.number);
      chunk_writer->WriteRow(view, out);
    };
  };
  chunks.hand_on = [&](const RowChunk& made) -> Status {
    if (!file.Write(made.text.view())) return write_error;
    return Status::Ok();
  };
  status = WriteSplitChunks(chunks);
  if (!status.ok()) return status;

  text.clear();
  writer->ContinueAfter(rows.count);
  writer->AppendTail(&text);
  if (!file.Write(text)) return write_error;
  if (!file.Close()) return write_error;
  split_file->Close();
  return Status::Ok();
}

}  // namespace

std::string SplitsFolderOf(const std::string& path) {
  std::error_code ec;
  if (!path.empty() && std::filesystem::is_directory(NativePath(path), ec)) {
    return WithTrailingSeparator(path);
  }
  return ExtractFilePath(path);
}

Status RunExport(const ExportJob& job, ByteBuffer* split_data) {
  Status status;
  InputFile split_file;
  try {
    // The splits are read while no other run replaces them.
    FolderLocks locks;
    status = locks.Take({{job.splits_folder, LockMode::kShared}});
    if (job.notes != nullptr) job.notes->insert(job.notes->end(), locks.notes().begin(), locks.notes().end());
    if (!status.ok()) return status;
    // Every name's cell made once for all the tables that show names.
    std::unique_ptr<const NameTexts> names;
    if (job.strings != nullptr) names = std::make_unique<const NameTexts>(*job.strings, NameCellText(job.format));
    for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
      status = ExportSplit(job, names.get(), kSplitTable[i], &split_file);
      if (status.ok()) ReportProgress(job.progress, i + 1, kSplitCount, TableFileName(kSplitTable[i], job.format));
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
