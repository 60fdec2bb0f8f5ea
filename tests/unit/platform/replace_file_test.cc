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
  EXPECT_TRUE(fs::exists(a + ".kestrin-new"));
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

// A file that replaces one is on the disk before its rename; a file of a new
// name is not waited for.
TEST_F(ReplaceFileTest, OnlyReplacementsAreSyncedBeforeTheirRename) {
  FailingOps ops;
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  ASSERT_TRUE(t.Commit().ok());
  std::vector<std::string> syncs;
  for (const std::string& call : ops.calls) {
    if (call.rfind("finish+sync ", 0) == 0 || call.rfind("sync ", 0) == 0) syncs.push_back(call);
  }
  EXPECT_EQ(syncs, (std::vector<std::string>{"finish+sync " + a + ".kestrin-new", "finish+sync " + b + ".kestrin-new"}));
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
    if (sync_fails) ops.fail.insert({"sync", c + ".kestrin-new"});
    FileTransaction t(&ops);
    ASSERT_TRUE(StageAll(&t).ok());
    WriteFile(c, std::string("appeared"));
    auto appeared = before;
    appeared["c.d"] = "appeared";
    const Status status = t.Commit();
    const auto it = std::find(ops.calls.begin(), ops.calls.end(), "sync " + c + ".kestrin-new");
    EXPECT_NE(it, ops.calls.end());
    if (sync_fails) {
      EXPECT_EQ(status.message(), c + " - File Write Error");
      EXPECT_EQ(Listing(folder), appeared) << "a and b are put back, c keeps what appeared";
    } else {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(ReadFile(c), "new ccc");
      EXPECT_NE(std::find(it, ops.calls.end(), "rename " + c + ".kestrin-new"), ops.calls.end())
          << "renamed after the sync";
    }
  }
}

TEST_F(ReplaceFileTest, AFailureAtAnyStepLeavesTheFilesAsTheyWere) {
  struct Case {
    const char* op;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"create", a + ".kestrin-new", a + " - File Creation Error"},
      {"create", c + ".kestrin-new", c + " - File Creation Error"},
      {"write", b + ".kestrin-new", b + " - File Write Error"},
      {"finish", c + ".kestrin-new", c + " - File Write Error"},
      {"keep", a, a + " - File Rename Error"},
      {"keep", b, b + " - File Rename Error"},
      {"rename", a + ".kestrin-new", a + " - File Rename Error"},
      {"rename", b + ".kestrin-new", b + " - File Rename Error"},
      {"rename", c + ".kestrin-new", c + " - File Rename Error"},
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
  ops.fail = {{"rename", c + ".kestrin-new"}, {"rename", a + ".kestrin-old"}};
  FileTransaction t(&ops);
  ASSERT_TRUE(StageAll(&t).ok());
  const Status status = t.Commit();
  EXPECT_EQ(status.message(), c + " - File Rename Error\n" + a +
                                  " - File Restore Error: it holds the new contents; the old ones are in " + a +
                                  ".kestrin-old");
  EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{
                                 {"a.d", "new a"}, {"a.d.kestrin-old", "old a"}, {"b.d", "old b"}}));
}

TEST_F(ReplaceFileTest, ANewFileThatCannotBeRemovedAgainIsNamed) {
  // c is made first, then b's rename fails and c can't be removed.
  struct KeepingOps : FailingOps {
    bool Remove(const std::string& path) override { return path != removed_never && FileOps::Remove(path); }
    std::string removed_never;
  } ops;
  ops.removed_never = c;
  ops.fail = {{"rename", b + ".kestrin-new"}};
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

TEST_F(ReplaceFileTest, ATakenBackupNameIsLeftAlone) {
  WriteFile(a + ".kestrin-old", std::string("from an interrupted run"));
  before = Listing(folder);
  FailingOps ops;
  ops.fail = {{"rename", c + ".kestrin-new"}};
  {
    FileTransaction t(&ops);
    ASSERT_TRUE(StageAll(&t).ok());
    EXPECT_FALSE(t.Commit().ok());
  }
  EXPECT_EQ(Listing(folder), before);
  FileTransaction t;
  ASSERT_TRUE(StageAll(&t).ok());
  ASSERT_TRUE(t.Commit().ok());
  EXPECT_EQ(ReadFile(a + ".kestrin-old"), "from an interrupted run");
  EXPECT_FALSE(fs::exists(a + ".kestrin-old2"));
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
  ops.full = b + ".kestrin-new";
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
  fs::create_symlink(elsewhere, a + ".kestrin-new", ec);
  if (ec) GTEST_SKIP() << "no links here: " << ec.message();
  // A folder that holds a file can't be removed: b is not staged.
  fs::create_directories(b + ".kestrin-new");
  WriteFile(b + ".kestrin-new/inside", std::string("kept"));
  FileTransaction t;
  ASSERT_TRUE(t.Stage(a, "new a").ok());
  EXPECT_EQ(t.Stage(b, "new b").message(), b + " - File Creation Error");
  EXPECT_EQ(ReadFile(elsewhere), "someone's file");
  EXPECT_EQ(ReadFile(b + ".kestrin-new/inside"), "kept");
  fs::remove_all(b + ".kestrin-new");
  FileTransaction again;
  ASSERT_TRUE(again.Stage(a, "new a").ok());
  ASSERT_TRUE(again.Commit().ok());
  EXPECT_EQ(ReadFile(elsewhere), "someone's file");
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_FALSE(fs::is_symlink(a));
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
