#include "platform/ordered_chunks.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace kestrin {
namespace {

// A run whose chunks write their own number into their slot; the hand-on
// checks that the slot still holds the chunk it is given (no slot reused
// too early) and notes the order. fail_at fails the hand-on of that chunk,
// throw_at makes its maker run out of memory.
struct Numbers {
  static constexpr size_t kNone = static_cast<size_t>(-1);

  Status Run(size_t chunks, int threads) {
    ChunkWork work;
    work.chunks = chunks;
    work.threads = threads;
    work.make_maker = [this]() -> ChunkMaker {
      return [this](size_t chunk, size_t slot) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          made.insert(chunk);
          makers.insert(std::this_thread::get_id());
        }
        if (chunk == throw_at) throw std::bad_alloc();
        slots[slot] = chunk;
      };
    };
    work.hand_on = [this](size_t chunk, size_t slot) -> Status {
      EXPECT_EQ(slots[slot], chunk);
      handed_on.push_back(chunk);
      return chunk == fail_at ? Status::Message("stop at " + std::to_string(chunk)) : Status::Ok();
    };
    return RunOrderedChunks(work);
  }

  size_t fail_at = kNone;
  size_t throw_at = kNone;
  std::array<size_t, kChunkSlots> slots{};
  std::vector<size_t> handed_on;
  std::mutex mutex;
  std::set<size_t> made;
  std::set<std::thread::id> makers;
};

std::vector<size_t> UpTo(size_t n) {
  std::vector<size_t> v;
  for (size_t i = 0; i < n; ++i) v.push_back(i);
  return v;
}

TEST(OrderedChunksTest, EveryChunkIsHandedOnOnceInOrder) {
  for (int threads : {1, 2}) {
    for (size_t chunks : {size_t{0}, size_t{1}, kChunkSlots, kChunkSlots + 1, size_t{2000}}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(chunks) + " chunks");
      Numbers run;
      ASSERT_TRUE(run.Run(chunks, threads).ok());
      EXPECT_EQ(run.handed_on, UpTo(chunks));
      EXPECT_EQ(run.made.size(), chunks);
      if (threads == 1 && chunks > 0) {
        EXPECT_EQ(run.makers, std::set<std::thread::id>{std::this_thread::get_id()}) << "all on the caller's thread";
      }
    }
  }
}

TEST(OrderedChunksTest, TheFirstFailureInOrderStopsTheRun) {
  for (int threads : {1, 2}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    {
      Numbers run;
      run.fail_at = 5;
      const Status status = run.Run(40, threads);
      EXPECT_EQ(status.message(), "stop at 5");
      EXPECT_EQ(run.handed_on, UpTo(6));
      // Chunks are made at most a few slots ahead of the one handed on.
      EXPECT_LT(*run.made.rbegin(), 6 + kChunkSlots);
    }
    {
      // A maker out of memory stops the run where a run on one thread
      // would have stopped: the chunks before it are all handed on, then
      // the caller gets the exception.
      Numbers run;
      run.throw_at = 7;
      EXPECT_THROW(run.Run(40, threads), std::bad_alloc);
      EXPECT_EQ(run.handed_on, UpTo(7));
    }
  }
}

TEST(OrderedChunksTest, ATwoThreadRunMakesChunksOnBothWhenTheyAreSlow) {
  // Each maker holds its chunk until the other thread has begun one (for
  // at most a minute), so the run makes its chunks on both threads.
  std::atomic<int> busy{0};
  std::mutex mutex;
  std::set<std::thread::id> makers;
  std::vector<size_t> handed_on;
  ChunkWork work;
  work.chunks = 2;
  work.threads = 2;
  work.make_maker = [&]() -> ChunkMaker {
    return [&](size_t, size_t) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        makers.insert(std::this_thread::get_id());
      }
      ++busy;
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (busy.load() < 2 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    };
  };
  work.hand_on = [&](size_t chunk, size_t) {
    handed_on.push_back(chunk);
    return Status::Ok();
  };
  ASSERT_TRUE(RunOrderedChunks(work).ok());
  EXPECT_EQ(makers.size(), 2u);
  EXPECT_EQ(handed_on, UpTo(2));
}

}  // namespace
}  // namespace kestrin
