/*
 * Reads a split chunk by chunk, writes the rows as text and passes the chunks to the job. Each
 * chunk goes into the RowChunk of its slot: the maker fills it, and hand_on reads it afterwards.
 * Slots are used again for later chunks, so the job must not keep references into one after its
 * hand_on returns.
 */
#include "text/split_chunks.h"

#include <array>
#include <memory>

#include "platform/input_file.h"
#include "platform/ordered_chunks.h"

namespace kestrin {

Status WriteSplitChunks(const SplitChunksJob& job) {
  // Kept for the whole split, so that their memory is had once.
  auto slots = std::make_unique<std::array<RowChunk, kChunkSlots>>();
  const SplitRows& rows = *job.rows;
  ChunkWork work;
  work.chunks = rows.chunks();
  work.threads = job.threads;
  work.make_maker = [&job, &rows, &slots]() -> ChunkMaker {
    // Shared, so that copies of the returned function use one writer.
    auto writer = std::make_shared<RowWriter>(job.make_writer());
    return [writer, &job, &rows, &slots](size_t chunk, size_t slot) {
      RowChunk* made = &(*slots)[slot];
      made->first = rows.ChunkStart(chunk);
      made->text.size = 0;
      made->row_ends.clear();
      made->extra.clear();
      // The error isn't reported here but in hand_on, which finds bytes.read false; the chunk goes
      // on without text or rows.
      if (!rows.ReadChunk(chunk, job.split, &made->bytes)) return;
      BlockWriter out(&made->text);
      RowView view;
      view.strings = job.strings;
      const uint64_t end = rows.ChunkEnd(chunk);
      for (uint64_t r = made->first; r < end; ++r) {
        view.row = rows.Row(r, made->bytes);
        view.number = r;
        (*writer)(view, &out, made);
        made->row_ends.push_back(out.held());
      }
      out.Finish();
    };
  };
  work.hand_on = [&job, &slots](size_t /*chunk*/, size_t slot) -> Status {
    const RowChunk& made = (*slots)[slot];
    if (!made.bytes.read) return ReadFailureStatus(ReadResult::kReadFailed, job.split_path);
    return job.hand_on(made);
  };
  return RunOrderedChunks(work);
}

}  // namespace kestrin
