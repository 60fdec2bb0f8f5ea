// Work cut into numbered chunks, made on one or two threads and handed on in
// their order on the calling thread.
//
//   chunk:   0 1 2 3 4 5 ...         made by whichever thread is free
//   slots:   chunk k is made into slot k % kChunkSlots, which is free again
//            once chunk k - kChunkSlots was handed on
//   hand-on: 0, 1, 2, ... on the caller's thread only
//
// A second thread makes chunks while the caller hands them on and makes
// chunks of its own when it has to wait, so two cores share the making and
// the order of everything handed on (file writes, messages) is the order of
// one thread. At most kChunkSlots chunks are made ahead, which bounds the
// memory the slots hold.
//
// Each thread gets a maker of its own, built on that thread (formatters keep
// per-thread tables). An exception a maker throws (std::bad_alloc) is kept
// with its chunk and thrown again on the caller's thread when that chunk's
// turn comes, after every chunk before it was handed on, as a run on one
// thread would have stopped there.
#ifndef KESTRIN_PLATFORM_ORDERED_CHUNKS_H
#define KESTRIN_PLATFORM_ORDERED_CHUNKS_H

#include <cstddef>
#include <functional>

#include "platform/result.h"

namespace kestrin {

constexpr size_t kChunkSlots = 4;

// Makes chunk `chunk` into slot `slot` (slot < kChunkSlots).
using ChunkMaker = std::function<void(size_t chunk, size_t slot)>;

struct ChunkWork {
  size_t chunks = 0;
  // 2: a second thread helps (when the system gives one); 1: the caller
  // alone makes every chunk, in order, each handed on at once.
  int threads = 2;
  // Called once on each thread that makes chunks, on that thread.
  std::function<ChunkMaker()> make_maker;
  // Called for chunk 0, 1, 2, ... in order on the caller's thread; a
  // failure stops the run (no later chunk is handed on) and is returned.
  std::function<Status(size_t chunk, size_t slot)> hand_on;
};

// Runs the work; returns the first failure of a hand-on, or Ok, or throws
// what a maker or hand-on threw. Every thread started has ended when it
// returns or throws.
Status RunOrderedChunks(const ChunkWork& work);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_ORDERED_CHUNKS_H
