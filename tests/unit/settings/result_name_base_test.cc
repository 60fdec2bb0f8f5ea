/*
 * Checks which names CheckResultNameBase() accepts and which it refuses, and with what message.
 * Each test runs a table of names through that one call and shares no state with the other. The
 * accepted names include near misses of the refused ones, so a rule made too strict shows up as
 * well as one made too loose.
 */
#include "settings/result_name_base.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

TEST(ResultNameBaseTest, PlainFileNamesPass) {
  // CONSOLE, COM10, nul0 and LPTX begin like device names but go on, so matching by prefix would
  // wrongly refuse them. "a.b" shows that a single dot inside is allowed, unlike "a..b" below.
  for (const char* name : {"MorvesaJ", "run-2", "My Results", "a.b", "CONSOLE", "COM10", "nul0", "LPTX", "café"}) {
    EXPECT_TRUE(CheckResultNameBase(name).ok()) << name << ": " << CheckResultNameBase(name).message();
  }
}

TEST(ResultNameBaseTest, NamesThatLeaveTheFolderOrReachADeviceAreRefused) {
  // The reason is a fragment of the message, not all of it. Device names are matched without
  // regard to case and by the part before the dot, even with a blank before it, as "NUL.txt" and
  // "AUX .p1" show.
  const struct {
    std::string name;
    const char* why;
  } cases[] = {
      {"../escaped", "folder separator"},
      {"sub/name", "folder separator"},
      {"..\\up", "folder separator"},
      {"/etc/passwd", "folder separator"},
      {"C:name", "drive"},
      {"name:stream", "drive"},
      {"..", "\"..\""},
      {"a..b", "\"..\""},
      {"", "empty"},
      {"CON", "reserves"},
      {"con", "reserves"},
      {"NUL.txt", "reserves"},
      {"Com1", "reserves"},
      {"LPT9", "reserves"},
      {"COM\xB9", "reserves"},
      {"AUX .p1", "reserves"},
      {"CONOUT$", "reserves"},
      {"name.", "dot or blank at the end"},
      {"name ", "dot or blank at the end"},
      {"a?b", "forbids"},
      {"a*b", "forbids"},
      {"a|b", "forbids"},
      {"a<b", "forbids"},
      {"a\"b", "forbids"},
      {std::string("a\tb"), "forbids"},
  };
  for (const auto& c : cases) {
    const Status status = CheckResultNameBase(c.name);
    ASSERT_FALSE(status.ok()) << c.name;
    // rfind() with position 0 can match at the start only, so this tests a prefix: the setting's
    // name, then the refused name unchanged.
    EXPECT_EQ(status.message().rfind("ResultNameBase=" + c.name + " - not a plain file name: ", 0), 0u)
        << status.message();
    EXPECT_NE(status.message().find(c.why), std::string::npos) << c.name << ": " << status.message();
  }
}

}  // namespace
}  // namespace kestrin
