// How far a long action is: the actions that go through many files or rows
// (construct, export, import, pack, diff) call a Progress callback after
// each step, so that a window can show it; the command line passes none.
#ifndef KESTRIN_PLATFORM_PROGRESS_H
#define KESTRIN_PLATFORM_PROGRESS_H

#include <cstdint>
#include <functional>
#include <string>

namespace kestrin {

struct Progress {
  uint64_t done = 0;   // steps finished (splits, tables or pieces)
  uint64_t total = 0;  // steps of the whole action
  std::string step;    // what the last step was: the file it wrote or read
};

// May be empty: no one is told.
using ProgressCallback = std::function<void(const Progress&)>;

// Tells callback (when there is one) that `done` of `total` steps are
// finished, the last one `step`.
inline void ReportProgress(const ProgressCallback& callback, uint64_t done, uint64_t total, const std::string& step) {
  if (!callback) return;
  Progress progress;
  progress.done = done;
  progress.total = total;
  progress.step = step;
  callback(progress);
}

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_PROGRESS_H
