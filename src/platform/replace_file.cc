#include "platform/replace_file.h"

#include <filesystem>
#include <new>
#include <set>
#include <system_error>
#include <utility>

#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "platform/run_token.h"
#include "platform/system_files.h"

namespace kestrin {

namespace fs = std::filesystem;

bool FileOps::Create(OutputFile* file, const std::string& path) { return file->Create(path); }

bool FileOps::Write(OutputFile* file, const void* data, size_t size) { return file->Write(data, size); }

bool FileOps::Finish(OutputFile* file, bool sync) {
  const bool ok = !sync || file->Sync();
  return file->Close() && ok;
}

bool FileOps::Sync(const std::string& path) { return SyncFileAt(path); }

bool FileOps::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(NativePath(path), ec));
}

bool FileOps::IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(NativePath(path), ec);
}

bool FileOps::Keep(const std::string& path, const std::string& backup) { return KeepUnderSecondName(path, backup); }

bool FileOps::Rename(const std::string& from, const std::string& to) { return RenameReplacing(from, to); }

bool FileOps::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(NativePath(path), ec);
  return !ec;
}

void FileOps::SyncFolder(const std::string& folder) { kestrin::SyncFolder(folder); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

FileTransaction::FileTransaction(FileOps* ops) : ops_(ops) {}

std::string FileTransaction::TemporaryName(const std::string& path) { return path + kTemporarySuffix + RunToken(); }

std::string FileTransaction::BackupName(const std::string& path) { return path + kBackupSuffix + RunToken(); }

FileTransaction::~FileTransaction() {
  if (!done_) Abort();
}

Status FileTransaction::Fail(Status status) {
  Abort();
  failure_ = status;
  return status;
}

Status FileTransaction::Begin(const std::string& path) {
  if (done_) return failure_;
  if (open_) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  for (const Staged& s : staged_) {
    if (s.path == path) return Fail(Status::Message(path + kFileCreationError));
  }
  open_.reset(new (std::nothrow) OutputFile);
  if (!open_) return Fail(Status::OutOfMemory());
  Staged s;
  s.path = path;
  s.temporary = TemporaryName(path);
  staged_.push_back(std::move(s));
  // A link of that name would lead the writes into the file it points to.
  ops_->Remove(staged_.back().temporary);
  if (!ops_->Create(open_.get(), staged_.back().temporary)) {
    // Nothing was made: there is no temporary to remove.
    staged_.back().temporary_left = false;
    return Fail(Status::Message(path + kFileCreationError));
  }
  return Status::Ok();
}

Status FileTransaction::Write(const void* data, size_t size) {
  if (done_) return failure_;
  if (!open_) return Fail(Status::Message((staged_.empty() ? std::string() : staged_.back().path) + kFileWriteError));
  if (!ops_->Write(open_.get(), data, size)) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  return Status::Ok();
}

Status FileTransaction::End() {
  if (done_) return failure_;
  if (!open_) return Fail(Status::Message((staged_.empty() ? std::string() : staged_.back().path) + kFileWriteError));
  Staged& s = staged_.back();
  s.synced = ops_->Exists(s.path);
  const bool ok = ops_->Finish(open_.get(), s.synced);
  open_.reset();
  if (!ok) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  return Status::Ok();
}

Status FileTransaction::Stage(const std::string& path, std::string_view bytes) {
  Status status = Begin(path);
  if (status.ok()) status = Write(bytes.data(), bytes.size());
  if (status.ok()) status = End();
  return status;
}


// Puts back the first count files; returns one line per file that stays
// changed (empty when every one is back).
std::string FileTransaction::PutBack(size_t count) {
  std::string lines;
  for (size_t i = count; i-- > 0;) {
    Staged& s = staged_[i];
    if (!s.renamed) continue;
    if (s.existed) {
      if (ops_->Rename(s.backup, s.path)) {
        s.backup.clear();
        continue;
      }
      lines += "\n" + s.path + kFileRestoreError + ": it holds the new contents; " +
               (ops_->Exists(s.backup) ? "the old ones are in " + s.backup : std::string("the old ones are lost"));
      s.backup.clear();  // it holds the only copy: never removed
    } else if (!ops_->Remove(s.path)) {
      lines += "\n" + s.path + kFileRestoreError + ": it holds the new contents and did not exist before";
    }
  }
  return lines;
}

void FileTransaction::RemoveTemporaries() {
  for (Staged& s : staged_) {
    if (s.temporary_left && ops_->Remove(s.temporary)) s.temporary_left = false;
  }
}

void FileTransaction::SyncFolders() {
  std::set<std::string> folders;
  // Only replacements need their new names on the disk at once; a new file
  // is named there whenever the system gets to it.
  for (const Staged& s : staged_) {
    if (s.synced) folders.insert(ExtractFilePath(s.path));
  }
  for (const std::string& folder : folders) ops_->SyncFolder(folder);
}

Status FileTransaction::Commit() {
  if (done_) return failure_;
  if (open_) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  for (const Staged& s : staged_) {
    if (ops_->IsFolder(s.path)) return Fail(Status::Message(s.path + kFileRenameError));
  }
  // Several files replaced as one step: every new file goes on the disk and
  // the journal names them before the first rename, so that a run stopped
  // among the renames is finished by the next one (FinishInterrupted).
  if (staged_.size() > 1) {
    for (Staged& s : staged_) {
      if (s.synced) continue;
      if (!ops_->Sync(s.temporary)) return Fail(Status::Message(s.path + kFileWriteError));
      s.synced = true;
    }
    Status status = WriteJournal();
    if (!status.ok()) return Fail(status);
  }

  for (size_t i = 0; i < staged_.size(); ++i) {
    Staged& s = staged_[i];
    s.existed = ops_->Exists(s.path);
    if (s.existed && !s.synced) {
      // path appeared after its temporary was closed: it now has contents
      // to lose, so the new ones must be on the disk before they replace it.
      if (!ops_->Sync(s.temporary)) {
        return FailCommit(s.path + kFileWriteError + PutBack(i));
      }
      s.synced = true;
    }
    const bool last = i + 1 == staged_.size();
    if (s.existed && !last) {
      const std::string backup = BackupName(s.path);
      // The name is this run's own: whatever holds it is a leftover of ours.
      ops_->Remove(backup);
      if (!ops_->Keep(s.path, backup)) {
        return FailCommit(s.path + kFileRenameError + PutBack(i));
      }
      s.backup = backup;
    }
    if (!ops_->Rename(s.temporary, s.path)) {
      std::string message = s.path + kFileRenameError;
      // This file's own backup: a second name of the unchanged file, or the
      // file itself when it had to be moved there.
      if (!s.backup.empty()) {
        if (ops_->Exists(s.path)) {
          ops_->Remove(s.backup);
        } else if (!ops_->Rename(s.backup, s.path)) {
          message += "\n" + s.path + kFileRestoreError + ": it is missing; " +
                     (ops_->Exists(s.backup) ? "its contents are in " + s.backup : std::string("its contents are lost"));
        }
        s.backup.clear();
      }
      message += PutBack(i);
      return FailCommit(message);
    }
    s.renamed = true;
    s.temporary_left = false;
  }

  for (Staged& s : staged_) {
    if (!s.backup.empty()) ops_->Remove(s.backup);
  }
  SyncFolders();
  RemoveJournal();
  done_ = true;
  return Status::Ok();
}

Status FileTransaction::FailCommit(std::string message) {
  RemoveTemporaries();
  SyncFolders();
  RemoveJournal();
  done_ = true;
  failure_ = Status::Message(std::move(message));
  return failure_;
}

// The journal lies in the folder of the first file and names each file
// there by its name; files of other folders are not journalled (every
// action replaces files of one folder).
Status FileTransaction::WriteJournal() {
  const std::string folder = ExtractFilePath(staged_.front().path);
  std::string text = std::string(kJournalHeader) + "\ntoken " + RunToken() + "\n";
  for (const Staged& s : staged_) {
    const std::string name = ExtractFileName(s.path);
    if (ExtractFilePath(s.path) != folder || name.find_first_of("\r\n") != std::string::npos) return Status::Ok();
    text += "file " + name + "\n";
  }
  text += "end\n";
  const std::string journal = folder + kJournalName;
  const std::string temporary = journal + "-" + RunToken();
  OutputFile file;
  ops_->Remove(temporary);
  bool ok = ops_->Create(&file, temporary);
  if (ok) ok = ops_->Write(&file, text.data(), text.size());
  if (ok) ok = ops_->Finish(&file, true);
  // The journal counts once it has its name: a run stopped before that left
  // no file changed.
  if (ok) ok = ops_->Rename(temporary, journal);
  if (!ok) {
    if (file.is_open()) file.Close();
    ops_->Remove(temporary);
    return Status::Message(journal + kFileWriteError);
  }
  ops_->SyncFolder(folder);
  journal_ = journal;
  return Status::Ok();
}

void FileTransaction::RemoveJournal() {
  if (journal_.empty()) return;
  if (ops_->Remove(journal_)) ops_->SyncFolder(ExtractFilePath(journal_));
  journal_.clear();
}

void FileTransaction::Abort() {
  if (open_) {
    open_->Close();
    open_.reset();
  }
  if (!done_) RemoveTemporaries();
  done_ = true;
  if (failure_.ok()) failure_ = Status::Message("The replacement was abandoned: no file was replaced");
}

namespace {

// The file names a journal lists, with the token of the run that wrote it;
// false when the text is not a whole journal.
bool ParseJournal(const std::string& text, std::string* token, std::vector<std::string>* names) {
  size_t at = 0;
  auto next_line = [&text, &at](std::string* line) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    *line = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string line;
  if (!next_line(&line) || line != kJournalHeader) return false;
  if (!next_line(&line) || line.compare(0, 6, "token ") != 0 || !IsRunToken(line.substr(6))) return false;
  *token = line.substr(6);
  while (next_line(&line)) {
    if (line == "end") return at == text.size();
    if (line.compare(0, 5, "file ") != 0 || line.size() == 5) return false;
    const std::string name = line.substr(5);
    if (name.find_first_of(kPathDelimiters) != std::string::npos || name == "." || name == "..") return false;
    names->push_back(name);
  }
  return false;
}

// The part of name behind marker, when name ends in marker + a run's token.
bool EndsInTokenAfter(const std::string& name, const std::string& marker) {
  const size_t at = name.rfind(marker);
  return at != std::string::npos && at > 0 && IsRunToken(name.substr(at + marker.size()));
}

}  // namespace

Status FinishInterrupted(const std::string& folder, FileOps* ops, std::string* note) {
  note->clear();
  const std::string shown = folder.empty() ? std::string(".") : folder;
  const std::string journal = folder + kJournalName;
  size_t journalled = 0;  // files of a journal that was finished
  bool had_journal = false;
  std::string text;
  {
    std::error_code ec;
    // A journal is a few lines; anything far larger isn't one of ours.
    const fs::path path = NativePath(journal);
    if (fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) <= (size_t{1} << 20) && !ec) {
      ByteBuffer bytes;
      if (ReadWholeFile(journal, &bytes) == ReadResult::kOk) {
        text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      }
    }
  }
  if (!text.empty()) {
    std::string token;
    std::vector<std::string> names;
    // A journal that isn't whole was never given its name by a run of this
    // program: it is left alone, as is every file.
    had_journal = ParseJournal(text, &token, &names);
    if (had_journal) {
      journalled = names.size();
      for (const std::string& name : names) {
        const std::string path = folder + name;
        const std::string temporary = path + kTemporarySuffix + token;
        if (ops->Exists(temporary)) {
          if (!ops->Rename(temporary, path)) return Status::Message(path + kFileRenameError);
        }
      }
      ops->SyncFolder(folder);
      for (const std::string& name : names) ops->Remove(folder + name + kBackupSuffix + token);
      ops->Remove(journal);
      ops->SyncFolder(folder);
    }
  }
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(NativePath(folder.empty() ? std::string(".") : folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = PathText(it->path().filename());
    const std::string journal_prefix = std::string(kJournalName) + "-";
    const bool journal_temporary =
        name.compare(0, journal_prefix.size(), journal_prefix) == 0 && IsRunToken(name.substr(journal_prefix.size()));
    if (EndsInTokenAfter(name, kTemporarySuffix) || journal_temporary) {
      if (ops->Remove(folder + name)) ++removed;
    }
  }
  if (removed == 0 && !had_journal) return Status::Ok();
  std::string line = shown + ": a run stopped while replacing files here";
  if (had_journal) line += "; its replacement of " + std::to_string(journalled) + " file(s) was finished";
  if (removed > 0) line += "; " + std::to_string(removed) + " temporary file(s) it left were removed";
  *note = line;
  return Status::Ok();
}

}  // namespace kestrin
