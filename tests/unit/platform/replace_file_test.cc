// Replacing files through a FileTransaction: the new contents arrive whole,
// and a failure at any step (creating, writing, syncing, keeping a backup,
// renaming, putting back) leaves the old files byte for byte and no
// temporary or backup beside them; when putting back fails too, the message
// says which file holds what.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/replace_file.h"
#include "platform/run_token.h"
#include "support/file_ops_doubles.h"
#include "support/run_without_root.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::FailingOps;
using testing::FullDiskOps;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The temporary and the backup name of path in this run.
std::string T(const std::string& path) { return FileTransaction::TemporaryName(path); }
std::string Bk(const std::string& path) { return FileTransaction::BackupName(path); }

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    WriteFile(a, std::string("old a"));
    WriteFile(b, std::string("old b"));
    // c does not exist yet.
    before = Listing(folder);
  }

  // Stages the three files; a, b and c in this order.
  Status StageAll(FileTransaction* t) {
    for (const auto& [path, text] : {std::pair{a, "new a"}, std::pair{b, "new bb"}, std::pair{c, "new ccc"}}) {
      Status status = t->Stage(path, text);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

  TempDir dir;
  std::string folder = dir / "files";
  std::string a = folder + "/a.d";
  std::string b = folder + "/b.d";
  std::string c = folder + "/c.d";
  std::map<std::string, std::string> before;
};

TEST_F(ReplaceFileTest, OneFileIsReplacedAndNothingElseIsLeft) {
  FileTransaction t;
  ASSERT_TRUE(t.Begin(a).ok());
  EXPECT_TRUE(fs::exists(T(a)));
  ASSERT_TRUE(t.Write("ne", 2).ok());
  ASSERT_TRUE(t.Write("w", 1).ok());
  ASSERT_TRUE(t.End().ok());
  EXPECT_EQ(ReadFile(a), "old a") << "nothing changes before the commit";
  ASSERT_TRUE(t.Commit().ok());
  auto expected = before;
  expected["a.d"] = "new";
  EXPECT_EQ(Listing(folder), expected);
}

TEST_F(ReplaceFileTest, SeveralFilesAreReplacedTogether) {
  FailingOps ops;
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  ASSERT_TRUE(t.Commit().ok());
  EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{
                                 {"a.d", "new a"}, {"b.d", "new bb"}, {"c.d", "new ccc"}}));
  // a and b kept their old contents under a backup until the end; the
  // last file, like a single one, is renamed over in one step.
  std::vector<std::string> keeps;
  for (const std::string& call : ops.calls) {
    if (call.rfind("keep ", 0) == 0) keeps.push_back(call);
  }
  EXPECT_EQ(keeps, (std::vector<std::string>{"keep " + a, "keep " + b}));
}

// A file that replaces one is on the disk before its rename. Of several
// files replaced together, every new one is on the disk before the journal
// that names them; a single file of a new name is not waited for.
TEST_F(ReplaceFileTest, NewContentsAreOnTheDiskBeforeTheirRename) {
  const std::string journal = folder + "/" + kJournalName;
  FailingOps ops;
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  ASSERT_TRUE(t.Commit().ok());
  std::vector<std::string> syncs;
  for (const std::string& call : ops.calls) {
    if (call.rfind("finish+sync ", 0) == 0 || call.rfind("sync ", 0) == 0 || call.rfind("rename ", 0) == 0) {
      syncs.push_back(call);
    }
  }
  EXPECT_EQ(syncs, (std::vector<std::string>{"finish+sync " + T(a), "finish+sync " + T(b), "sync " + T(c),
                                             "finish+sync " + journal + "-" + RunToken(),
                                             "rename " + journal + "-" + RunToken(), "rename " + T(a),
                                             "rename " + T(b), "rename " + T(c)}));

  FailingOps single;
  FileTransaction one(&single);
  ASSERT_TRUE(one.Stage(folder + "/new.d", "new").ok());
  ASSERT_TRUE(one.Commit().ok());
  for (const std::string& call : single.calls) EXPECT_EQ(call.find("sync"), std::string::npos) << call;
}

// A file that appears at a new path between staging and commit has contents
// to lose: the temporary is synced before it replaces it, and when that
// fails, nothing is replaced.
TEST_F(ReplaceFileTest, AFileThatAppearsBeforeTheCommitIsReplacedOnlyOnceTheNewOneIsOnTheDisk) {
  for (const bool sync_fails : {false, true}) {
    SCOPED_TRACE(sync_fails ? "the sync fails" : "the sync works");
    WriteFile(a, std::string("old a"));
    WriteFile(b, std::string("old b"));
    fs::remove(c);
    FailingOps ops;
    if (sync_fails) ops.fail.insert({"sync", T(c)});
    FileTransaction t(&ops);
    ASSERT_TRUE(StageAll(&t).ok());
    WriteFile(c, std::string("appeared"));
    auto appeared = before;
    appeared["c.d"] = "appeared";
    const Status status = t.Commit();
    const auto it = std::find(ops.calls.begin(), ops.calls.end(), "sync " + T(c));
    EXPECT_NE(it, ops.calls.end());
    if (sync_fails) {
      EXPECT_EQ(status.message(), c + " - File Write Error");
      EXPECT_EQ(Listing(folder), appeared) << "a and b are put back, c keeps what appeared";
    } else {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(ReadFile(c), "new ccc");
      EXPECT_NE(std::find(it, ops.calls.end(), "rename " + T(c)), ops.calls.end())
          << "renamed after the sync";
    }
  }
}

TEST_F(ReplaceFileTest, AFailureAtAnyStepLeavesTheFilesAsTheyWere) {
  const std::string journal = folder + "/" + kJournalName;
  struct Case {
    const char* op;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"create", T(a), a + " - File Creation Error"},
      {"create", T(c), c + " - File Creation Error"},
      {"write", T(b), b + " - File Write Error"},
      {"finish", T(c), c + " - File Write Error"},
      {"keep", a, a + " - File Rename Error"},
      {"keep", b, b + " - File Rename Error"},
      {"rename", T(a), a + " - File Rename Error"},
      {"rename", T(b), b + " - File Rename Error"},
      {"rename", T(c), c + " - File Rename Error"},
      {"sync", T(c), c + " - File Write Error"},
      {"create", journal + "-" + RunToken(), journal + " - File Write Error"},
      {"write", journal + "-" + RunToken(), journal + " - File Write Error"},
      {"finish", journal + "-" + RunToken(), journal + " - File Write Error"},
      {"rename", journal + "-" + RunToken(), journal + " - File Write Error"},
  };
  for (const Case& k : cases) {
    const std::string what = std::string(k.op) + " " + k.path;
    FailingOps ops;
    ops.fail.insert({k.op, k.path});
    Status status;
    {
      FileTransaction t(&ops);
      status = StageAll(&t);
      if (status.ok()) status = t.Commit();
      EXPECT_FALSE(status.ok()) << what;
      EXPECT_EQ(t.Commit().message(), status.message()) << what << ": the transaction is over";
    }
    EXPECT_EQ(status.message(), k.message) << what;
    EXPECT_EQ(Listing(folder), before) << what;
  }
}

TEST_F(ReplaceFileTest, AFileThatCannotBePutBackIsNamedWithWhereItsContentsAre) {
  FailingOps ops;
  ops.fail = {{"rename", T(c)}, {"rename", Bk(a)}};
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  const Status status = t.Commit();
  EXPECT_EQ(status.message(), c + " - File Rename Error\n" + a +
                                  " - File Restore Error: it holds the new contents; the old ones are in " + Bk(a));
  EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{
                                 {"a.d", "new a"}, {fs::path(Bk(a)).filename().string(), "old a"}, {"b.d", "old b"}}));
}

// A message names a backup only while it is there: when the file that was
// moved to its backup name can't be put back and the backup is gone too
// (removed by someone else), the message says the contents are lost rather
// than pointing at a file that isn't there.
TEST_F(ReplaceFileTest, AMessageNeverNamesABackupThatIsGone) {
  struct MovingOps : FailingOps {
    // Keeps the old file by moving it (no hard links), and the backup
    // disappears before it can be renamed back.
    bool Keep(const std::string& path, const std::string& backup) override {
      return FileOps::Rename(path, backup);
    }
    bool Rename(const std::string& from, const std::string& to) override {
      if (from == vanishing) {
        FileOps::Remove(from);
        return false;
      }
      return FailingOps::Rename(from, to);
    }
    std::string vanishing;
  } ops;
  ops.fail = {{"rename", T(c)}};
  ops.vanishing = Bk(a);
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  EXPECT_EQ(t.Commit().message(),
            c + " - File Rename Error\n" + a + " - File Restore Error: it holds the new contents; the old ones are lost");
}

TEST_F(ReplaceFileTest, ANewFileThatCannotBeRemovedAgainIsNamed) {
  // c is made first, then b's rename fails and c can't be removed.
  struct KeepingOps : FailingOps {
    bool Remove(const std::string& path) override { return path != removed_never && FileOps::Remove(path); }
    std::string removed_never;
  } ops;
  ops.removed_never = c;
  ops.fail = {{"rename", T(b)}};
  FileTransaction t(&ops);
  ASSERT_TRUE(t.Stage(c, "new c").ok());
  ASSERT_TRUE(t.Stage(a, "new a").ok());
  ASSERT_TRUE(t.Stage(b, "new b").ok());
  EXPECT_EQ(t.Commit().message(), b + " - File Rename Error\n" + c +
                                      " - File Restore Error: it holds the new contents and did not exist before");
  auto expected = before;
  expected["c.d"] = "new c";
  EXPECT_EQ(Listing(folder), expected) << "a is back";
}

// Temporaries and backups carry this run's token: those of another run
// (still running, or stopped) are never written over or removed.
TEST_F(ReplaceFileTest, AnotherRunsTemporariesAndBackupsAreLeftAlone) {
  const std::vector<std::string> others = {a + ".kestrin-new-1-0badc0de", a + ".kestrin-old-1-0badc0de",
                                           c + ".kestrin-new-2-12345678", a + ".kestrin-new", a + ".kestrin-old"};
  for (const std::string& other : others) WriteFile(other, std::string("another run's"));
  before = Listing(folder);
  FailingOps ops;
  ops.fail = {{"rename", T(c)}};
  {
    FileTransaction t(&ops);
    ASSERT_TRUE(StageAll(&t).ok());
    EXPECT_FALSE(t.Commit().ok());
  }
  EXPECT_EQ(Listing(folder), before);
  FileTransaction t;
  ASSERT_TRUE(StageAll(&t).ok());
  ASSERT_TRUE(t.Commit().ok());
  for (const std::string& other : others) EXPECT_EQ(ReadFile(other), "another run's") << other;
  EXPECT_EQ(ReadFile(c), "new ccc");
}

TEST_F(ReplaceFileTest, AbortAndAnUncommittedTransactionRemoveTheTemporaries) {
  {
    FileTransaction t;
    ASSERT_TRUE(t.Stage(a, "new a").ok());
    ASSERT_TRUE(t.Begin(b).ok());
    ASSERT_TRUE(t.Write("x", 1).ok());
  }
  EXPECT_EQ(Listing(folder), before);
  FileTransaction t;
  ASSERT_TRUE(StageAll(&t).ok());
  t.Abort();
  EXPECT_EQ(Listing(folder), before);
  EXPECT_FALSE(t.Commit().ok());
  EXPECT_EQ(Listing(folder), before);
}

TEST_F(ReplaceFileTest, MisuseFailsWithoutTouchingTheFiles) {
  FileTransaction twice;
  EXPECT_TRUE(twice.Stage(a, "1").ok());
  EXPECT_EQ(twice.Stage(a, "2").message(), a + " - File Creation Error");
  FileTransaction open;
  ASSERT_TRUE(open.Begin(a).ok());
  EXPECT_EQ(open.Commit().message(), a + " - File Write Error") << "committed before End()";
  EXPECT_EQ(Listing(folder), before);
}

TEST_F(ReplaceFileTest, AFolderInThePlaceOfAFileIsNotReplaced) {
  fs::create_directories(c);
  WriteFile(c + "/inside", std::string("kept"));
  before = Listing(folder);
  FileTransaction t;
  ASSERT_TRUE(StageAll(&t).ok());
  EXPECT_EQ(t.Commit().message(), c + " - File Rename Error");
  EXPECT_EQ(Listing(folder), before);
  EXPECT_EQ(ReadFile(c + "/inside"), "kept");
}

TEST_F(ReplaceFileTest, AFullDiskLeavesTheFilesAsTheyWere) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The temporary of b is the full device.
  FullDiskOps ops;
  ops.full = T(b);
  const std::string big(1 << 20, 'x');  // more than the output buffer
  for (const std::string& text : {std::string("small"), big}) {
    FileTransaction t(&ops);
    ASSERT_TRUE(t.Stage(a, "new a").ok());
    EXPECT_EQ(t.Stage(b, text).message(), b + " - File Write Error");
    EXPECT_EQ(Listing(folder), before);
  }
}

// Whatever holds the temporary's name is replaced, never written through:
// a link there (left behind, or put there by someone else) can't lead the
// new contents into the file it points to.
TEST_F(ReplaceFileTest, ALinkAtTheTemporarysNameIsNotWrittenThrough) {
  const std::string elsewhere = dir / "elsewhere.d";
  WriteFile(elsewhere, std::string("someone's file"));
  std::error_code ec;
  fs::create_symlink(elsewhere, T(a), ec);
  if (ec) GTEST_SKIP() << "no links here: " << ec.message();
  // A folder that holds a file can't be removed: b is not staged.
  fs::create_directories(T(b));
  WriteFile(T(b) + "/inside", std::string("kept"));
  FileTransaction t;
  ASSERT_TRUE(t.Stage(a, "new a").ok());
  EXPECT_EQ(t.Stage(b, "new b").message(), b + " - File Creation Error");
  EXPECT_EQ(ReadFile(elsewhere), "someone's file");
  EXPECT_EQ(ReadFile(T(b) + "/inside"), "kept");
  fs::remove_all(T(b));
  FileTransaction again;
  ASSERT_TRUE(again.Stage(a, "new a").ok());
  ASSERT_TRUE(again.Commit().ok());
  EXPECT_EQ(ReadFile(elsewhere), "someone's file");
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_FALSE(fs::is_symlink(a));
}

// A run stopped at any moment of a replacement of several files (killed,
// crashed) leaves, once the next run has taken the folder, every file old
// or every file new, and nothing beside them. The run is stopped right
// before its k-th file operation, for every k until it gets through: from
// then on no operation reaches the disk, as if the process were gone.
class StoppingOps : public FileOps {
 public:
  explicit StoppingOps(int stop_at) : stop_at_(stop_at) {}
  bool Create(OutputFile* file, const std::string& path) override { return Step() && FileOps::Create(file, path); }
  bool Write(OutputFile* file, const void* data, size_t size) override {
    return Step() && FileOps::Write(file, data, size);
  }
  bool Finish(OutputFile* file, bool sync) override { return Step() && FileOps::Finish(file, sync); }
  bool Sync(const std::string& path) override { return Step() && FileOps::Sync(path); }
  bool Keep(const std::string& path, const std::string& backup) override {
    return Step() && FileOps::Keep(path, backup);
  }
  bool Rename(const std::string& from, const std::string& to) override { return Step() && FileOps::Rename(from, to); }
  bool Remove(const std::string& path) override { return Step() && FileOps::Remove(path); }
  void SyncFolder(const std::string& folder) override {
    if (Step()) FileOps::SyncFolder(folder);
  }
  bool stopped() const { return steps_ >= stop_at_; }

 private:
  bool Step() { return ++steps_ < stop_at_; }
  int stop_at_;
  int steps_ = 0;
};

TEST_F(ReplaceFileTest, ARunStoppedAtAnyStepIsFinishedOrUndoneByTheNext) {
  const std::map<std::string, std::string> all_new = {{"a.d", "new a"}, {"b.d", "new bb"}, {"c.d", "new ccc"}};
  int stopped_runs = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("stopped before file operation " + std::to_string(k));
    WriteFile(a, std::string("old a"));
    WriteFile(b, std::string("old b"));
    fs::remove(c);
    StoppingOps ops(k);
    {
      FileTransaction t(&ops);
      if (StageAll(&t).ok()) t.Commit();
    }
    const auto left = Listing(folder);
    std::string note;
    ASSERT_TRUE(FinishInterrupted(folder + "/", &SystemFileOps(), &note).ok());
    const auto after = Listing(folder);
    EXPECT_TRUE(after == before || after == all_new) << "a: " << ReadFile(a) << ", b: " << ReadFile(b);
    if (!ops.stopped()) {
      EXPECT_EQ(after, all_new);
      EXPECT_EQ(note, "");
      break;
    }
    ++stopped_runs;
    // Every stop that left something behind is reported, in one line.
    EXPECT_EQ(note.find('\n'), std::string::npos);
    EXPECT_EQ(note.empty(), left == after) << "a note exactly when something was cleared: " << note;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(stopped_runs, 20) << "every step of the staging and the commit was tried";
}

TEST_F(ReplaceFileTest, OnlyAWholeJournalIsFinishedAndOnlyStoppedRunsLeftoversAreRemoved) {
  const std::string journal = folder + "/" + kJournalName;
  WriteFile(c + ".kestrin-old-9-00000001", std::string("the only copy of an old c"));
  WriteFile(folder + "/notes.kestrin-new", std::string("a user's own file"));
  const std::string whole = std::string(kJournalHeader) + "\ntoken 7-00c0ffee\nfile a.d\nfile b.d\nend\n";
  for (const std::string& text : {whole.substr(0, whole.size() - 4), whole}) {
    SCOPED_TRACE(text);
    // a was renamed already (its backup is left), b not yet.
    WriteFile(a, std::string("new a"));
    WriteFile(a + ".kestrin-old-7-00c0ffee", std::string("old a"));
    WriteFile(b + ".kestrin-new-7-00c0ffee", std::string("new b"));
    WriteFile(journal + "-9-00000001", std::string("a journal a stopped run never named"));
    WriteFile(journal, text);
    std::string note;
    ASSERT_TRUE(FinishInterrupted(folder + "/", &SystemFileOps(), &note).ok());
    if (text != whole) {
      EXPECT_EQ(ReadFile(b), "old b") << "a journal without its end finishes nothing";
      EXPECT_EQ(ReadFile(a + ".kestrin-old-7-00c0ffee"), "old a");
      EXPECT_TRUE(fs::exists(journal));
      EXPECT_FALSE(fs::exists(b + ".kestrin-new-7-00c0ffee")) << "a stopped run's temporary";
      fs::remove(journal);
      continue;
    }
    EXPECT_EQ(note, folder + "/: a run stopped while replacing files here; its replacement of 2 file(s) was finished; "
                             "1 temporary file(s) it left were removed");
    EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{
                                   {"a.d", "new a"},
                                   {"b.d", "new b"},
                                   {"c.d.kestrin-old-9-00000001", "the only copy of an old c"},
                                   {"notes.kestrin-new", "a user's own file"}}));
  }
}

#ifndef _WIN32
TEST_F(ReplaceFileTest, AFolderWithoutWriteAccess) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const testing::ChildOutcome outcome = testing::RunWithoutRoot([&] {
    FileTransaction t;
    return t.Stage(a, "new a");
  });
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.kind, Status::Kind::kMessage);
  EXPECT_EQ(outcome.message, a + " - File Creation Error");
  EXPECT_EQ(Listing(folder), before);
}
#endif

}  // namespace
}  // namespace kestrin
