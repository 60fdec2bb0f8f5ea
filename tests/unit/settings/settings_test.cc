/*
 * Loads small settings texts and checks both the fields LoadSettings() fills and the row lengths
 * LookUpRowLength() then gives. The fixture's Load() writes a text to a file in a temporary folder
 * and reads it into one shared Settings, which RowLength() then asks for a piece. A second load in
 * the same test goes into the same object. Errors come at two points: a bad key 0 fails the load,
 * while a bad piece key fails just the look-up of that piece.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

class SettingsTest : public ::testing::Test {
 protected:
  // Returns the status unchecked, so that tests of bad values can look at the error; the settings
  // are filled in either case.
  Status Load(const std::string& text) {
    WriteFile(path, text);
    return LoadSettings(path, &settings);
  }

  // For look-ups that must succeed. It uses EXPECT because gtest's ASSERT macros need a function
  // returning void; after a failure the odd starting value helps to show that nothing was stored.
  int32_t RowLength(int n) {
    int32_t value = -12345;
    Status status = settings.LookUpRowLength(n, &value);
    EXPECT_TRUE(status.ok()) << n << ": " << status.message();
    return value;
  }

  // Must be declared before path, whose initializer uses it: members are initialized in the order
  // of their declaration.
  TempDir dir;
  std::string path = dir / "Kestrin.ini";
  Settings settings;
};

TEST_F(SettingsTest, DefaultsWithoutAFile) {
  ASSERT_TRUE(LoadSettings(dir / "missing.ini", &settings).ok());
  EXPECT_EQ(settings.gtdt_file_name, "gtmode_data.dat");
  EXPECT_EQ(settings.wsdb_file_name, "jpn_unistrdb.dat");
  EXPECT_EQ(settings.dev_file_name, "gtmode_data_dev.dat");
  EXPECT_EQ(settings.result_name_base, "MorvesaJ");
  EXPECT_EQ(settings.default_row_length, 6);
  EXPECT_EQ(settings.row_lengths.count(), 0u);
  EXPECT_EQ(RowLength(1), 6);
  EXPECT_EQ(RowLength(31), 6);
}

TEST_F(SettingsTest, ASettingsPathThatIsAFolderGivesTheDefaults) {
  // Creates a folder under the settings file's own name, so the path exists but can't be read as a
  // file.
  fs::create_directories(path);
  ASSERT_TRUE(LoadSettings(path, &settings).ok());
  EXPECT_EQ(settings.gtdt_file_name, "gtmode_data.dat");
  EXPECT_EQ(settings.default_row_length, 6);
}

TEST_F(SettingsTest, GlobalsAndLengthsAreRead) {
  // Covers the forms a line may take: blanks around names and values are dropped, a leading ';'
  // makes a comment, and '$' starts a hexadecimal number, so "10=$10" gives piece 10 a length of
  // 16.
  ASSERT_TRUE(Load("; made-up settings\r\n"
                   "[globals]\r\n"
                   "GTDTName=cars.dat\r\n"
                   "WSDBName = names.dat \r\n"
                   "devName=texts.dat\r\n"
                   "ResultNameBase=Out\r\n"
                   "[lengths]\r\n"
                   "1=2\r\n"
                   "7=28\r\n"
                   "8=0\r\n"
                   "9=-3\r\n"
                   "10=$10\r\n"
                   " 11 = 5 \r\n"
                   ";12=9\r\n")
                  .ok());
  EXPECT_EQ(settings.gtdt_file_name, "cars.dat");
  EXPECT_EQ(settings.wsdb_file_name, "names.dat");
  EXPECT_EQ(settings.dev_file_name, "texts.dat");
  EXPECT_EQ(settings.result_name_base, "Out");
  EXPECT_EQ(RowLength(1), 2);
  EXPECT_EQ(RowLength(2), 6);
  EXPECT_EQ(RowLength(7), 28);
  EXPECT_EQ(RowLength(8), 0) << "0 and below are stored unchanged";
  EXPECT_EQ(RowLength(9), -3);
  EXPECT_EQ(RowLength(10), 16);
  EXPECT_EQ(RowLength(11), 5);
  EXPECT_EQ(RowLength(12), 6) << "a comment is no key";
}

TEST_F(SettingsTest, KeyZeroGivesTheDefaultRowLength) {
  struct Case {
    const char* lengths;
    int32_t row_length_of_5;
  };
  // Piece 5 has no usable value of its own in any case, so it shows the default. "05=9" doesn't
  // serve it, since keys are compared as text and not as numbers.
  const Case cases[] = {
      {"0=4\n", 4},
      {"0=\n", 6},      // nothing behind the sign keeps 6
      {"0=-1\n", -1},
      {"00=4\n", 6},    // the name is "0", not "00"
      {"0=4\n5=\n", 4}, // an empty value counts as absent
      {"0=4\n05=9\n", 4},
  };
  // Every case loads into the same Settings, so a load must also reset what the one before it set:
  // after "0=4" the empty "0=" has to give 6, not 4.
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(std::string("[lengths]\n") + c.lengths).ok()) << c.lengths;
    EXPECT_EQ(RowLength(5), c.row_length_of_5) << c.lengths;
  }
}

TEST_F(SettingsTest, KeyWithALeadingZeroServesNoPiece) {
  // The load succeeds, and the key isn't reported; piece 7 asks for "7", finds nothing and gets
  // the default.
  ASSERT_TRUE(Load("[lengths]\n07=9\n").ok());
  EXPECT_EQ(RowLength(7), 6);
}

TEST_F(SettingsTest, EmptyValueCountsAsAbsent) {
  // The fallback is the file's own default from key 0, here 3, not the built-in 6.
  ASSERT_TRUE(Load("[lengths]\n0=3\n7=\n").ok());
  EXPECT_EQ(RowLength(7), 3);
  // The first 7 wins, and its value is empty.
  ASSERT_TRUE(Load("[lengths]\n0=3\n7=\n7=9\n").ok());
  EXPECT_EQ(RowLength(7), 3);
}

TEST_F(SettingsTest, NamesCompareWithoutRegardToCase) {
  ASSERT_TRUE(Load("[GLOBALS]\ngtdtname=a.dat\nwsdbNAME=b.dat\nDEVNAME=c.dat\nresultnamebase=R\n"
                   "[Lengths]\n3=1\n")
                  .ok());
  EXPECT_EQ(settings.gtdt_file_name, "a.dat");
  EXPECT_EQ(settings.wsdb_file_name, "b.dat");
  EXPECT_EQ(settings.dev_file_name, "c.dat");
  EXPECT_EQ(settings.result_name_base, "R");
  EXPECT_EQ(RowLength(3), 1);
}

TEST_F(SettingsTest, AByteOrderMarkInFrontIsSkipped) {
  ASSERT_TRUE(Load("\xEF\xBB\xBF[globals]\r\nGTDTName=bom.dat\r\n[lengths]\r\n1=2\r\n").ok());
  EXPECT_EQ(settings.gtdt_file_name, "bom.dat");
  EXPECT_EQ(RowLength(1), 2);
}

TEST_F(SettingsTest, TheFirstOccurrenceWins) {
  // The rule holds within a section, between names that differ only in case, and across a section
  // that appears twice: 7=3 wins over 7=5 and over the later 7=9.
  ASSERT_TRUE(Load("[globals]\nGTDTName=first.dat\ngtdtname=second.dat\n"
                   "[lengths]\n7=3\n7=5\n0=2\n0=8\n"
                   "[globals]\nGTDTName=third.dat\n"
                   "[lengths]\n7=9\n")
                  .ok());
  EXPECT_EQ(settings.gtdt_file_name, "first.dat");
  EXPECT_EQ(RowLength(7), 3);
  EXPECT_EQ(settings.default_row_length, 2);
}

TEST_F(SettingsTest, KeyZeroThatIsNotAnIntegerKeepsSixAndReadsTheRest) {
  // The bad value stands before "4=2", so the check of piece 4 shows that reading goes on after
  // the error instead of stopping there.
  Status status = Load("[globals]\nGTDTName=x.dat\n[lengths]\n0=six\n4=2\n");
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(status.message(), "'six' is not a valid integer value");
  EXPECT_EQ(settings.default_row_length, 6);
  EXPECT_EQ(settings.gtdt_file_name, "x.dat");
  EXPECT_EQ(RowLength(4), 2);
  EXPECT_EQ(RowLength(5), 6);
}

TEST_F(SettingsTest, PieceKeyThatIsNotAnIntegerFailsTheLookUp) {
  // The load succeeds because piece values are kept as text and converted at the look-up. "2x" has
  // text after its digits, and 99999999999 is beyond the int32_t maximum of 2147483647.
  ASSERT_TRUE(Load("[lengths]\n7=2x\n8=99999999999\n").ok());
  for (int n : {7, 8}) {
    int32_t value = 42;
    Status status = settings.LookUpRowLength(n, &value);
    EXPECT_EQ(status.kind(), Status::Kind::kException);
    EXPECT_EQ(status.message(), std::string("'") + (n == 7 ? "2x" : "99999999999") + "' is not a valid integer value");
    EXPECT_EQ(value, 42) << "the row length stays as it was";
  }
  EXPECT_EQ(RowLength(9), 6);
}

}  // namespace
}  // namespace kestrin
