// Folder locks: one writer or several readers per folder at a time, a run
// that finds the folder taken waits a bounded time and then refuses with a
// message naming the folder, and a lock dies with the process that held it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <filesystem>
#include <string>

#include "platform/folder_lock.h"
#include "platform/folder_locks.h"
#include "platform/replace_file.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Each row takes the folder through one lock and asks for it through a second in the same process,
// so the locks must exclude each other within a process too, not just between processes.
TEST(FolderLockTest, WritersExcludeEveryoneReadersOnlyWriters) {
  TempDir dir;
  const std::string folder = dir / "splits/";
  fs::create_directories(folder);
  const std::string busy = folder + kFolderBusy;
  struct Case {
    LockMode held;
    LockMode wanted;
    bool granted;
  };
  const Case cases[] = {
      {LockMode::kExclusive, LockMode::kExclusive, false},
      {LockMode::kExclusive, LockMode::kShared, false},
      {LockMode::kShared, LockMode::kExclusive, false},
      {LockMode::kShared, LockMode::kShared, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(k.held)) + " then " + std::to_string(static_cast<int>(k.wanted)));
    FolderLock first;
    ASSERT_TRUE(first.Take(folder, k.held, 0).ok());
    FolderLock second;
    // The steady clock can't be set back, so a change of the system time doesn't disturb the
    // measured wait.
    const auto start = std::chrono::steady_clock::now();
    const Status status = second.Take(folder, k.wanted, 200);
    const auto waited = std::chrono::steady_clock::now() - start;
    if (k.granted) {
      EXPECT_TRUE(status.ok()) << status.message();
      continue;
    }
    EXPECT_EQ(status.message(), busy);
    EXPECT_FALSE(second.held());
    EXPECT_GE(waited, std::chrono::milliseconds(200)) << "it waited before giving up";
    // The same second object is used again: a refused Take must leave it fit for another try, and
    // with a wait of 0 that try succeeds only if the release took effect at once.
    first.Release();
    EXPECT_TRUE(second.Take(folder, k.wanted, 0).ok()) << "free once released";
  }
}

// The holder lets go after about 100 ms while the second lock may wait up to 10000 ms, a wide
// margin for a slow machine.
TEST(FolderLockTest, AWaitingRunGetsTheFolderWhenItIsReleasedInTime) {
  TempDir dir;
  const std::string folder = dir / "splits/";
  fs::create_directories(folder);
  auto first = std::make_unique<FolderLock>();
  ASSERT_TRUE(first->Take(folder, LockMode::kExclusive).ok());
  std::thread releaser([&first] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Destroying the lock is what frees the folder here; Release is not called.
    first.reset();
  });
  FolderLock second;
  const Status status = second.Take(folder, LockMode::kExclusive, 10000);
  // Joined before the check and before the locks go out of scope, because the thread works on
  // first by reference and a std::thread destroyed unjoined ends the program.
  releaser.join();
  EXPECT_TRUE(status.ok()) << status.message();
}

TEST(FolderLockTest, AWriterNeedsTheFolderAReaderDoesNot) {
  TempDir dir;
  const std::string missing = dir / "no such folder/";
  FolderLock reader;
  EXPECT_TRUE(reader.Take(missing, LockMode::kShared, 0).ok()) << "nothing can be written there either";
  FolderLock writer;
  EXPECT_EQ(writer.Take(missing, LockMode::kExclusive, 0).message(), missing + kFolderLockError);
}

#ifndef _WIN32
// A child process takes the lock and is killed, so no destructor of its own can release it. The
// pipe tells the parent when the lock is held; without it the parent might ask too early and find
// the folder free.
TEST(FolderLockTest, TheLockDiesWithItsProcess) {
  TempDir dir;
  const std::string folder = dir / "splits/";
  fs::create_directories(folder);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    FolderLock lock;
    const char taken = lock.Take(folder, LockMode::kExclusive, 0).ok() ? 'y' : 'n';
    // _exit leaves without unwinding, so the child never runs the parent's cleanup, such as the
    // destructor of dir.
    if (write(fds[1], &taken, 1) != 1) _exit(1);
    for (;;) pause();  // holds the lock until it is killed
  }
  // With the parent's copy of the write end closed, a child that dies before writing makes the
  // read return 0 instead of blocking for good.
  close(fds[1]);
  char taken = 0;
  ASSERT_EQ(read(fds[0], &taken, 1), 1);
  close(fds[0]);
  ASSERT_EQ(taken, 'y');
  FolderLock blocked;
  EXPECT_EQ(blocked.Take(folder, LockMode::kShared, 0).message(), folder + kFolderBusy);
  kill(pid, SIGKILL);
  // Once this returns the child has ended and been reaped, so the next Take doesn't race with its
  // death.
  waitpid(pid, nullptr, 0);
  FolderLock after;
  EXPECT_TRUE(after.Take(folder, LockMode::kExclusive, 5000).ok());
}
#endif

// A run's folders: the same folder named twice is held once, in the
// exclusive form when the run writes into it; a reader that finds a
// stopped replacement's journal finishes it first and says so.
TEST(FolderLocksTest, EachFolderOnceAndAStoppedReplacementFinishedFirst) {
  TempDir dir;
  const std::string splits = dir / "splits/";
  const std::string out = dir / "out/";
  fs::create_directories(splits);
  fs::create_directories(out);
  {
    FolderLocks locks(&SystemFileOps(), 0);
    // The third entry spells the first folder another way and asks for the stronger mode. Locked
    // one by one, the shared lock would block the exclusive one and, with a wait of 0, Take would
    // fail.
    ASSERT_TRUE(locks.Take({{splits, LockMode::kShared}, {out, LockMode::kExclusive}, {splits + "../splits",
                                                                                        LockMode::kExclusive}})
                    .ok());
    FolderLock other;
    EXPECT_EQ(other.Take(splits, LockMode::kShared, 0).message(), splits + kFolderBusy) << "written, so exclusive";
    EXPECT_EQ(other.Take(out, LockMode::kShared, 0).message(), out + kFolderBusy);
    EXPECT_TRUE(locks.notes().empty());
  }
  WriteFile(splits + "07.d", std::string("old"));
  // A replacement stopped halfway: the new content lies beside the old file, and the token in its
  // name matches the token line of the journal written next.
  WriteFile(splits + "07.d.kestrin-new-7-00c0ffee", std::string("new"));
  WriteFile(splits + kJournalName,
            std::string(kJournalHeader) + "\ntoken 7-00c0ffee\nfile 07.d\nend\n");
  FolderLocks readers(&SystemFileOps(), 0);
  ASSERT_TRUE(readers.Take({{splits, LockMode::kShared}}).ok());
  EXPECT_EQ(ReadFile(splits + "07.d"), "new");
  ASSERT_EQ(readers.notes().size(), 1u);
  EXPECT_EQ(readers.notes()[0],
            splits + ": a run stopped while replacing files here; its replacement of 1 file(s) was finished");
  FolderLock another_reader;
  EXPECT_TRUE(another_reader.Take(splits, LockMode::kShared, 0).ok()) << "held in the shared form after";
}

}  // namespace
}  // namespace kestrin
