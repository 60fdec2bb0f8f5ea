// Named pipes in place of files. A pipe has no end to seek to, and opening
// one that no program writes to would wait for ever: every action reports it
// as a file without an end at once, and a settings file that is a pipe
// gives the defaults.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "settings/settings.h"
#include "support/construct_fixture.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

// Runs fn; should it not have returned within a generous bound, opens the
// pipe at fifo for writing and closes it again, which sets free a reader
// that waits for a writer. True when that was needed.
bool HadToSetFree(const std::string& fifo, const std::function<void()>& fn) {
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  bool set_free = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!returned.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
      set_free = true;
      int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  });
  fn();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  returned.notify_one();
  watchdog.join();
  return set_free;
}

TEST(NamedPipeTest, ASourceThatIsANamedPipeIsAFileWithoutAnEnd) {
  TempDir dir;
  const std::string pipe = dir / "source.dat";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string out = dir / "out/";
  fs::create_directories(out);
  const std::function<Status()> actions[] = {
      [&] {
        ByteBuffer data;
        return SplitContainer(pipe, out, [](int, int32_t* r) { *r = 6; return Status::Ok(); }, &data);
      },
      [&] {
        ByteBuffer data;
        return ExtractDevTexts(pipe, out, &data);
      },
      [&] {
        ByteBuffer data;
        std::string list_path;
        LineList lines;
        return ExtractStringDatabase(pipe, out, &data, &list_path, &lines);
      },
  };
  for (const auto& action : actions) {
    Status status;
    EXPECT_FALSE(HadToSetFree(pipe, [&] { status = action(); })) << "the action waited for a writer";
    EXPECT_EQ(status.kind(), Status::Kind::kMessage);
    EXPECT_EQ(status.message(), pipe + " - File Seek Error");
  }
}

TEST(NamedPipeTest, ASplitThatIsANamedPipeStopsTheConstructRun) {
  testing::ConstructFolder folder;
  folder.missing = {5};
  const std::string pipe = folder.Source(5);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Status status;
  EXPECT_FALSE(HadToSetFree(pipe, [&] { status = folder.Run(); })) << "the run waited for a writer";
  EXPECT_EQ(status.kind(), Status::Kind::kMessage);
  EXPECT_EQ(status.message(), pipe + " - File Seek Error");
  EXPECT_TRUE(fs::exists(folder.TextPath(4))) << "split 4 is done";
  EXPECT_FALSE(fs::exists(folder.TextPath(5)));
}

TEST(NamedPipeTest, ASettingsFileThatIsANamedPipeGivesTheDefaults) {
  TempDir dir;
  const std::string path = dir / "Kestrin.ini";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  Settings settings;
  Status status;
  EXPECT_FALSE(HadToSetFree(path, [&] { status = LoadSettings(path, &settings); }))
      << "reading the settings waited for a writer";
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(settings.gtdt_file_name, "gtmode_data.dat");
  EXPECT_EQ(settings.default_row_length, 6);
}

}  // namespace
}  // namespace kestrin

#endif  // _WIN32
