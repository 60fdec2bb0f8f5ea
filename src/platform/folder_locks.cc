#include "platform/folder_locks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/paths.h"

namespace kestrin {

namespace fs = std::filesystem;

namespace {

std::string FullPath(const std::string& folder) {
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(NativePath(folder.empty() ? std::string(".") : folder), ec), ec);
  return PathText(path.lexically_normal());
}

bool JournalStands(const std::string& folder) {
  std::error_code ec;
  return fs::exists(NativePath(folder + kJournalName), ec);
}

}  // namespace

Status FolderLocks::TakeOne(const std::string& named, LockMode mode, std::unique_ptr<FolderLock>* lock) {
  const std::string folder = named.empty() ? named : WithTrailingSeparator(named);
  lock->reset(new FolderLock);
  std::string note;
  if (mode == LockMode::kShared && JournalStands(folder)) {
    Status status = (*lock)->Take(folder, LockMode::kExclusive, wait_ms_);
    if (status.ok()) status = FinishInterrupted(folder, ops_, &note);
    (*lock)->Release();
    if (!status.ok()) return status;
    if (!note.empty()) notes_.push_back(note);
  }
  Status status = (*lock)->Take(folder, mode, wait_ms_);
  // When finishing fails below, *lock still holds the folder; the caller's local entry then lets
  // it go.
  if (!status.ok() || mode == LockMode::kShared) return status;
  status = FinishInterrupted(folder, ops_, &note);
  if (!note.empty()) notes_.push_back(note);
  return status;
}

Status FolderLocks::Take(const std::vector<FolderUse>& uses) {
  // One entry per folder, writing where any use writes.
  std::map<std::string, FolderUse> wanted;
  for (const FolderUse& use : uses) {
    const std::string key = FullPath(use.folder);
    auto it = wanted.find(key);
    if (it == wanted.end()) {
      // The first spelling stays in use: "out" shared, then "./out" exclusive, gives one entry
      // that locks "out" exclusively.
      wanted.emplace(key, use);
    } else if (use.mode == LockMode::kExclusive) {
      it->second.mode = LockMode::kExclusive;
    }
  }
  const size_t before = held_.size();
  for (const auto& entry : wanted) {  // std::map: in order of the full paths
    const std::string& key = entry.first;
    const FolderUse& use = entry.second;
    const bool have = std::any_of(held_.begin(), held_.end(), [&key](const Held& h) { return h.key == key; });
    if (have) continue;
    Held held{key, use.mode, nullptr};
    Status status = TakeOne(use.folder, use.mode, &held.lock);
    if (!status.ok()) {
      // Dropping the new entries destroys their locks, which releases them; notes of clean-ups
      // already done stay.
      held_.resize(before);
      return status;
    }
    held_.push_back(std::move(held));
  }
  return Status::Ok();
}

}  // namespace kestrin
