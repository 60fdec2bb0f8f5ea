// Folder and name of a path as this platform splits them: Windows ends a
// folder part at "\", ":" (a drive) or "/"; POSIX systems at "/" only, a
// backslash being an ordinary character of a name there.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"

namespace kestrin {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

#ifdef _WIN32
constexpr PathCase kCases[] = {
    {"C:\\games\\data\\gtmode_data.dat", "C:\\games\\data\\", "gtmode_data.dat"},
    {"C:\\31.d", "C:\\", "31.d"},
    {"D:31.d", "D:", "31.d"},  // a drive's current folder
    {"\\\\server\\share\\pieces\\31.d", "\\\\server\\share\\pieces\\", "31.d"},
    {"C:/mixed\\slashes/31.d", "C:/mixed\\slashes/", "31.d"},
    {"C:\\folder.with.dots\\file", "C:\\folder.with.dots\\", "file"},
    {"31.d", "", "31.d"},
    {"C:\\pieces\\", "C:\\pieces\\", ""},
};
#else
constexpr PathCase kCases[] = {
    {"/home/x/pieces/31.d", "/home/x/pieces/", "31.d"},
    {"/home/x/odd\\name:31.d", "/home/x/", "odd\\name:31.d"},
    {"C:\\31.d", "", "C:\\31.d"},
    {"31.d", "", "31.d"},
};
#endif

TEST(PathsPlatformTest, FolderAndNameOfAPath) {
  for (const PathCase& c : kCases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    // Folder and name give the path back.
    EXPECT_EQ(ExtractFilePath(c.path) + ExtractFileName(c.path), c.path);
  }
}

TEST(PathsPlatformTest, TheProgramsFolderEndsInTheSeparator) {
  const std::string program = ProgramFileName();
  ASSERT_FALSE(program.empty());
  const std::string folder = ExtractFilePath(program);
  ASSERT_FALSE(folder.empty()) << program;
  EXPECT_EQ(folder.back(), kPathSeparator) << program;
  EXPECT_EQ(WithTrailingSeparator(folder), folder);
#ifdef _WIN32
  EXPECT_EQ(WithTrailingSeparator("C:\\out"), "C:\\out\\");
  EXPECT_EQ(WithTrailingSeparator("C:"), "C:");  // a drive: names join it as they are
  EXPECT_EQ(ExtractFileName(program).substr(ExtractFileName(program).size() - 4), ".exe");
#endif
}

}  // namespace
}  // namespace kestrin
