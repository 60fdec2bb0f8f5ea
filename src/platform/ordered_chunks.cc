#include "platform/ordered_chunks.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace kestrin {

namespace {

struct ChunkState {
  std::mutex mutex;
  std::condition_variable changed;
  size_t next_to_make = 0;
  size_t next_to_hand_on = 0;
  bool stop = false;
  std::array<bool, kChunkSlots> made{};
  std::array<std::exception_ptr, kChunkSlots> errors{};

  // Whether a chunk may be taken for making now (the mutex held).
  bool CanTake(size_t chunks) const {
    return next_to_make < chunks && next_to_make < next_to_hand_on + kChunkSlots;
  }
};

// Makes one chunk and marks its slot, the mutex held by lock on entry and
// on return.
void MakeOne(const ChunkMaker& maker, ChunkState* state, std::unique_lock<std::mutex>* lock) {
  const size_t chunk = state->next_to_make++;
  const size_t slot = chunk % kChunkSlots;
  lock->unlock();
  std::exception_ptr error;
  try {
    maker(chunk, slot);
  } catch (...) {
    error = std::current_exception();
  }
  lock->lock();
  state->made[slot] = true;
  state->errors[slot] = error;
  state->changed.notify_all();
}

void Help(const ChunkWork& work, ChunkState* state) {
  ChunkMaker maker;
  try {
    maker = work.make_maker();
  } catch (...) {
    return;  // the caller makes every chunk then (and meets the failure itself)
  }
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [&] { return state->stop || state->next_to_make >= work.chunks || state->CanTake(work.chunks); });
    if (state->stop || state->next_to_make >= work.chunks) return;
    MakeOne(maker, state, &lock);
  }
}

// Stops the helper and waits for it, however the caller leaves.
class HelperGuard {
 public:
  HelperGuard(ChunkState* state, std::thread* helper) : state_(state), helper_(helper) {}
  ~HelperGuard() {
    if (!helper_->joinable()) return;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->stop = true;
    }
    state_->changed.notify_all();
    helper_->join();
  }
  HelperGuard(const HelperGuard&) = delete;
  HelperGuard& operator=(const HelperGuard&) = delete;

 private:
  ChunkState* state_;
  std::thread* helper_;
};

}  // namespace

Status RunOrderedChunks(const ChunkWork& work) {
  ChunkState state;
  std::thread helper;
  if (work.threads > 1 && work.chunks > 1) {
    try {
      helper = std::thread(Help, std::cref(work), &state);
    } catch (const std::system_error&) {
      // No second thread to be had: the caller makes every chunk.
    }
  }
  HelperGuard guard(&state, &helper);
  const ChunkMaker maker = work.make_maker();
  std::unique_lock<std::mutex> lock(state.mutex);
  while (state.next_to_hand_on < work.chunks) {
    const size_t chunk = state.next_to_hand_on;
    const size_t slot = chunk % kChunkSlots;
    if (state.made[slot]) {
      const std::exception_ptr error = state.errors[slot];
      state.errors[slot] = nullptr;
      lock.unlock();
      if (error) std::rethrow_exception(error);  // the guard stops the helper
      const Status status = work.hand_on(chunk, slot);
      lock.lock();
      state.made[slot] = false;
      ++state.next_to_hand_on;
      state.changed.notify_all();
      if (!status.ok()) return status;
    } else if (state.CanTake(work.chunks)) {
      MakeOne(maker, &state, &lock);
    } else {
      state.changed.wait(lock);
    }
  }
  return Status::Ok();
}

}  // namespace kestrin
