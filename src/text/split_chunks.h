// A split's rows made into text in chunks, on up to two threads, and handed
// on in order: the pipeline of the construct run and of the export.
//
// Each thread gets a row writer of its own (the column texts are per
// thread), made on it. A chunk's rows are read from the split into the
// chunk's bytes, then written one by one into its text; where each row's
// text ends is kept, so that a run stopped in the middle of a chunk can
// keep the rows before.
#ifndef KESTRIN_TEXT_SPLIT_CHUNKS_H
#define KESTRIN_TEXT_SPLIT_CHUNKS_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fields/row_view.h"
#include "fields/split_rows.h"
#include "platform/block_writer.h"
#include "platform/line_list.h"
#include "platform/result.h"
#include "platform/input_file.h"

namespace kestrin {

struct RowChunk {
  uint64_t first = 0;   // the chunk's first row
  ChunkBytes bytes;     // its rows' bytes, as read from the split
  GrowingText text;
  std::vector<size_t> row_ends;  // where each row's text ends in text
  std::string extra;             // what a row writer makes besides the text (records)
};

// Writes one row: its text into out, anything else into chunk->extra.
using RowWriter = std::function<void(const RowView& view, BlockWriter* out, RowChunk* chunk)>;

struct SplitChunksJob {
  SplitChunksJob(const SplitRows& rows_, InputFile* split_, std::string split_path_, const LineList* strings_,
                 int threads_)
      : rows(&rows_), split(split_), split_path(std::move(split_path_)), strings(strings_), threads(threads_) {}

  const SplitRows* rows;
  InputFile* split;  // open
  std::string split_path;  // for the read error's message
  const LineList* strings;
  int threads;  // 2: a second thread helps; 1: all on the caller's
  // Called once on each thread that writes rows, on that thread.
  std::function<RowWriter()> make_writer;
  // Called for each chunk in order on the caller's thread, once its rows
  // were read and written; a failure stops the run and is returned.
  std::function<Status(const RowChunk& chunk)> hand_on;
};

// Runs the job: a chunk whose rows can't be read stops it with the read
// error of the split. Throws what a writer or hand_on throws
// (std::bad_alloc).
Status WriteSplitChunks(const SplitChunksJob& job);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_SPLIT_CHUNKS_H
