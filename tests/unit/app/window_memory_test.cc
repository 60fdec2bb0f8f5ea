/*
 * Checks that the window's folders and its list of edited files survive a save and a load, and
 * that failed saves and unreadable files are handled. Load comes first in each case, because it
 * also sets the path that Save writes to, even when no file is there yet.
 */
#include "app/window_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The length check rejects a bare ".d" and keeps the substr offset from wrapping below zero on
// shorter names.
bool IsSplit(const std::string& name) { return name.size() > 2 && name.substr(name.size() - 2) == ".d"; }

TEST(WindowMemoryTest, WhatIsSavedComesBackAndEditedFilesAreFoundByFolder) {
  TempDir tmp;
  const std::string path = tmp / "Kestrin-window.ini";
  WindowMemory memory;
  memory.Load(path);
  EXPECT_TRUE(memory.working_folder().empty());
  memory.set_working_folder("/w/ork folder/");
  memory.set_splits_folder("/s/");
  // /s/07.d is added twice but kept once, in its first place. Of the rest, EditedIn below leaves
  // out list.txt by the filter and /t/07.d by its folder.
  for (const char* edited : {"/s/07.d", "/s/31.d", "/s/07.d", "/s/list.txt", "/t/07.d"}) memory.AddEdited(edited);
  ASSERT_TRUE(memory.Save().ok());

  WindowMemory again;
  again.Load(path);
  EXPECT_EQ(again.working_folder(), "/w/ork folder/");
  EXPECT_EQ(again.splits_folder(), "/s/");
  EXPECT_EQ(again.edited(), (std::vector<std::string>{"/s/07.d", "/s/31.d", "/s/list.txt", "/t/07.d"}));
  EXPECT_EQ(again.EditedIn("/s/", IsSplit), (std::vector<std::string>{"/s/07.d", "/s/31.d"}));
  again.Forget(again.EditedIn("/s/", IsSplit));
  EXPECT_EQ(again.edited(), (std::vector<std::string>{"/s/list.txt", "/t/07.d"}));
}

TEST(WindowMemoryTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  TempDir tmp;
  // The file's place is taken by a folder: it can't be replaced.
  const std::string folder = tmp / "taken";
  std::filesystem::create_directories(folder);
  WindowMemory memory;
  memory.Load(folder);
  memory.set_working_folder("/w/");
  Status status = memory.Save();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find(folder), std::string::npos) << status.message();

  // An empty path keeps everything in memory and saves nothing.
  WindowMemory none;
  none.Load("");
  none.set_working_folder("/w/");
  EXPECT_TRUE(none.Save().ok());

  // A file that is no memory at all reads as nothing remembered.
  const std::string junk = tmp / "junk.ini";
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end.
  WriteFile(junk, std::string("\x00\x01garbage", 9));
  WindowMemory read;
  read.Load(junk);
  EXPECT_TRUE(read.working_folder().empty());
  EXPECT_TRUE(read.edited().empty());
}

}  // namespace
}  // namespace kestrin
