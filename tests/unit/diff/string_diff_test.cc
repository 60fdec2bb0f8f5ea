// The comparison of two string databases or lists: strings matched by
// number, a database and its list the same strings, texts as the list
// reads them, and the files it takes as string versions.
#include "diff/string_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diff/json_report.h"
#include "diff/text_report.h"
#include "platform/output_file.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::Wsdb;
using testing::WsdbRecord;
using testing::WsdbString;
using testing::WriteFile;

// The comparison as the text report writes it.
std::string TextOf(const std::string& old_path, const std::string& new_path, DiffSummary* summary,
                   Status* status) {
  std::string text;
  OutputFile out;
  out.OpenText(&text);
  TextReport report(&out, "out", false);
  *status = RunStringDiff(old_path, new_path, &report, summary);
  // The text is read only after the close, here and in the JSON part below. The status goes out by
  // pointer, so a caller can check a failed run as well as the text.
  out.Close();
  return text;
}

TEST(StringDiffTest, StringsMatchedByNumber) {
  TempDir dir;
  // Five strings, numbered from 0. The units 0x0041 and 0x3042 must read as "AB", the low byte of
  // each, and the record made with -1 and no units as an empty string. That empty string keeps its
  // number, so "Gamma" is string 4.
  const Bytes old_db = Wsdb({WsdbString("Alpha"), WsdbString("Beta"), WsdbRecord(2, {0x0041, 0x3042}),
                             WsdbRecord(-1, {}, false), WsdbString("Gamma")});
  WriteFile(dir / "old.dat", old_db);
  struct Case {
    const char* what;
    std::string new_file;  // a database's bytes or a list's text
    std::string text;      // the report
    bool differences;
  };
  const Case cases[] = {
      {"the database's own list", "Alpha\r\nBeta\r\nAB\r\n\r\nGamma\r\n",
       "strings: 5 compared, 5 identical, 0 differ; 0 only in old, 0 only in new\n", false},
      {"a list with LF line ends", "Alpha\nBeta\nAB\n\nGamma\n",
       "strings: 5 compared, 5 identical, 0 differ; 0 only in old, 0 only in new\n", false},
      {"a changed string", "Alpha\r\nBeta\r\nAB\r\n\r\nGamma Ray\r\n",
       "string 4: 'Gamma' -> 'Gamma Ray'\n\nstrings: 5 compared, 4 identical, 1 differ; 0 only in old, 0 only in "
       "new\n",
       true},
      {"a string more and a high byte", "Alpha\r\nBeta\r\nAB\r\nD\xE9j\xE0\r\nGamma\r\nNew\r\n",
       "string 3: '' -> 'D\xE9j\xE0'\nstring 5: only in new 'New'\n\nstrings: 5 compared, 4 identical, 1 differ; 0 "
       "only in old, 1 only in new\n",
       true},
      {"strings fewer", "Alpha\r\n",
       "string 1: only in old 'Beta'\nstring 2: only in old 'AB'\nstring 3: only in old ''\nstring 4: only in old "
       "'Gamma'\n\nstrings: 1 compared, 1 identical, 0 differ; 4 only in old, 0 only in new\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "new.txt", c.new_file);
    // A new summary for each case, so its counts and differences() speak of that case alone.
    DiffSummary summary;
    Status status;
    EXPECT_EQ(TextOf(dir / "old.dat", dir / "new.txt", &summary, &status), c.text);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(summary.differences(), c.differences);
  }

  // Two databases; the JSON document gives texts as UTF-8, and null for a
  // string one version lacks.
  WriteFile(dir / "new.dat", Wsdb({WsdbString("Alpha"), WsdbString("B\xE9ta")}));
  std::string json;
  OutputFile out;
  out.OpenText(&json);
  JsonReport report(&out, "out");
  DiffSummary summary;
  ASSERT_TRUE(RunStringDiff(dir / "old.dat", dir / "new.dat", &report, &summary).ok());
  out.Close();
  EXPECT_NE(json.find("{\"string\":1,\"old\":\"Beta\",\"new\":\"B\xC3\xA9ta\",\"shown_by\":[]}"), std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"string\":4,\"old\":\"Gamma\",\"new\":null,\"shown_by\":[]}"), std::string::npos) << json;
  // Five old strings against two new ones: numbers 0 and 1 are compared, 1 has changed, and 2 to 4
  // are only in old.
  EXPECT_NE(json.find("\"strings_compared\":2,\"strings_changed\":1,\"strings_only_in_old\":3"), std::string::npos)
      << json;
}

TEST(StringDiffTest, WhatIsAStringVersion) {
  TempDir dir;
  WriteFile(dir / "db.dat", Wsdb({WsdbString("A")}));
  WriteFile(dir / "list.txt", std::string("A\r\n"));
  WriteFile(dir / "empty.txt", std::string());
  // The length is given because a string made from the bare literal would end at its first zero
  // byte. This file and db.dat share an extension but get different answers, so the name alone
  // doesn't decide.
  WriteFile(dir / "container.dat", std::string("GTDTl\0\0\0", 8));
  WriteFile(dir / "binary.bin", std::string("A\0B", 3));
  EXPECT_EQ(StringVersionOf(dir / "db.dat"), StringVersionKind::kDatabase);
  EXPECT_EQ(StringVersionOf(dir / "list.txt"), StringVersionKind::kList);
  EXPECT_EQ(StringVersionOf(dir / "empty.txt"), StringVersionKind::kList);
  EXPECT_EQ(StringVersionOf(dir / "container.dat"), StringVersionKind::kNone);
  EXPECT_EQ(StringVersionOf(dir / "binary.bin"), StringVersionKind::kNone);
  // A folder and a path that doesn't exist get the plain answer kNone, as a file of another type
  // does.
  EXPECT_EQ(StringVersionOf(dir.path()), StringVersionKind::kNone);
  EXPECT_EQ(StringVersionOf(dir / "missing.txt"), StringVersionKind::kNone);

  // A database that can't be read is trouble, named as strings names it.
  Bytes cut = Wsdb({WsdbString("Alpha")});
  // The cut takes the end of the only string's text and leaves the start of the file as it was, so
  // the failure comes from reading record 0 and not from telling the file's type.
  cut.resize(cut.size() - 6);
  WriteFile(dir / "cut.dat", cut);
  DiffSummary summary;
  Status status;
  // Only the status matters here, so the returned text is dropped. The list on the new side is
  // readable, and the message must name the cut file.
  TextOf(dir / "cut.dat", dir / "list.txt", &summary, &status);
  EXPECT_EQ(status.message(), dir / "cut.dat" + " - string record 0: the text runs past the end of the file");
}

}  // namespace
}  // namespace kestrin
