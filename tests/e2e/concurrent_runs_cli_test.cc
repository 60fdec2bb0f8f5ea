// Two runs of kestrin-cli that write into one folder at the same time, as a
// script and a second window would start them: each run is done whole or
// refused with the folder's busy message, and afterwards every file equals
// one run's complete result, never a mix and never a lost file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

#ifndef KESTRIN_CLI
#error "KESTRIN_CLI must name the kestrin-cli program"
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::FinishProgram;
using testing::Listing;
using testing::ProgramRun;
using testing::ReadFile;
using testing::StartProgramIn;
using testing::StartedProgram;
using testing::TempDir;
using testing::WriteFile;

StartedProgram Start(const std::string& cwd, const std::vector<std::string>& args) {
  return StartProgramIn(KESTRIN_CLI, cwd, args);
}

// Brake kits (split 1, rows of 5 words: word0, word1, the value in
// thousandths) and weight reductions (split 5, rows of 6 words).
const uint8_t kBrakes[] = {0x00, 0x01, 0x00, 0x00, 0xA6, 0x0E, 0x00, 0x00, 0x00, 0x00};
const uint8_t kWeights[] = {0x00, 0x05, 0x00, 0x00, 0x50, 0xC3, 0x00, 0x00, 0x30, 0x00, 0x02, 0x01};

class ConcurrentRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "Kestrin.ini", std::string("[lengths]\r\n1=5\r\n5=6\r\n"));
    // Two edits of both tables: run A's and run B's.
    for (const auto& [name, brake, weight] :
         {std::tuple{"a", "1.000", "2.000"}, std::tuple{"b", "7.000", "8.000"}}) {
      fs::create_directories(dir / name);
      WriteFile(dir / (std::string(name) + "/_bkit.csv"),
                std::string("row,word0,word1,value\r\n0000,0100,0000,") + brake + "\r\n");
      WriteFile(dir / (std::string(name) + "/_wr.csv"),
                std::string("row,word0,word1,value,state,wr,ofs0A\r\n0000,0500,0000,") + weight + ",1,4.8,2\r\n");
    }
    ResetSplits();
    original = Listing(dir / "splits");
  }
  void ResetSplits() {
    fs::remove_all(dir / "splits");
    fs::create_directories(dir / "splits");
    WriteFile(dir / "splits/01.d", Bytes(std::begin(kBrakes), std::end(kBrakes)));
    WriteFile(dir / "splits/05.d", Bytes(std::begin(kWeights), std::end(kWeights)));
  }
  std::vector<std::string> ImportArgs(const std::string& edit) {
    return {"import", edit + "/_bkit.csv", edit + "/_wr.csv", "--splits", "splits", "--settings", "Kestrin.ini"};
  }
  // Each run is done (0) or refused because the folder is busy (1).
  void ExpectDoneOrBusy(const ProgramRun& outcome) {
    if (outcome.code == 0) return;
    EXPECT_EQ(outcome.code, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("splits/ - Folder Busy: another Kestrin run is using it"), std::string::npos)
        << outcome.err;
  }

  TempDir dir;
  std::map<std::string, std::string> original;
};

TEST_F(ConcurrentRunsTest, TwoImportsIntoOneFolderEndWithOneRunsWholeResult) {
  std::map<std::string, std::map<std::string, std::string>> results;
  for (const std::string edit : {"a", "b"}) {
    ResetSplits();
    ASSERT_EQ(FinishProgram(Start(dir.path(), ImportArgs(edit))).code, 0);
    results[edit] = Listing(dir / "splits");
  }
  ASSERT_NE(results["a"], results["b"]);
  ASSERT_NE(results["a"], original);
  for (int pair = 0; pair < 300; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    ResetSplits();
    const StartedProgram a = Start(dir.path(), ImportArgs("a"));
    const StartedProgram b = Start(dir.path(), ImportArgs("b"));
    ExpectDoneOrBusy(FinishProgram(a));
    ExpectDoneOrBusy(FinishProgram(b));
    const auto after = Listing(dir / "splits");
    ASSERT_TRUE(after == results["a"] || after == results["b"]) << "01.d and 05.d from one run, nothing left beside";
    if (::testing::Test::HasFailure()) break;
  }
}

#ifdef KESTRIN_SAMPLE_DIR
// The sample's splits edited by an import while pack writes a container
// from them into the same folder: the pieces are one run's, and the
// container is packed from either the old pieces or the new ones.
TEST_F(ConcurrentRunsTest, ImportAndPackIntoOneFolderNeverMix) {
  const std::string sample = KESTRIN_SAMPLE_DIR;
  const std::string settings = sample + "Kestrin.ini";
  const std::string container = sample + "gtmode_data.dat";
  ASSERT_EQ(FinishProgram(Start(dir.path(), {"split", container, "--out", "pieces", "--settings", settings})).code, 0);
  ASSERT_EQ(FinishProgram(Start(dir.path(), {"strings", sample + "jpn_unistrdb.dat", "--out", ".", "--settings",
                                      settings}))
                .code,
            0);
  ASSERT_EQ(FinishProgram(Start(dir.path(), {"export", "pieces", "--strings", "jpn_unistrdb.dat.txt", "--out", "tables",
                                      "--settings", settings}))
                .code,
            0);
  // One edit: the first brake kit's price.
  std::string brakes = ReadFile(dir / "tables/_bkit.csv");
  const size_t row0 = brakes.find("\r\n") + 2;
  const size_t value = brakes.find(',', brakes.find(',', brakes.find(',', row0) + 1) + 1) + 1;
  brakes.replace(value, brakes.find("\r\n", value) - value, "99.125");
  WriteFile(dir / "tables/_bkit.csv", brakes);
  const std::vector<std::string> import = {"import", "tables/_bkit.csv", "--splits", "pieces", "--strings",
                                           "jpn_unistrdb.dat.txt", "--settings", settings};
  const std::vector<std::string> pack = {"pack", "pieces", "--like", container, "--out", "pieces"};

  // The two possible results, each run alone.
  fs::copy(dir / "pieces", dir / "pristine", fs::copy_options::recursive);
  auto reset = [this] {
    fs::remove_all(dir / "pieces");
    fs::copy(dir / "pristine", dir / "pieces", fs::copy_options::recursive);
  };
  ASSERT_EQ(FinishProgram(Start(dir.path(), pack)).code, 0);
  const std::string packed_old = ReadFile(dir / "pieces/gtmode_data.dat");
  ASSERT_EQ(FinishProgram(Start(dir.path(), import)).code, 0);
  const std::string imported = ReadFile(dir / "pieces/01.d");
  ASSERT_EQ(FinishProgram(Start(dir.path(), pack)).code, 0);
  const std::string packed_new = ReadFile(dir / "pieces/gtmode_data.dat");
  ASSERT_NE(packed_old, packed_new);

  for (int pair = 0; pair < 150; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    reset();
    const StartedProgram a = Start(dir.path(), import);
    const StartedProgram b = Start(dir.path(), pack);
    const auto import_outcome = FinishProgram(a);
    const auto pack_outcome = FinishProgram(b);
    ExpectDoneOrBusy(import_outcome);
    ExpectDoneOrBusy(pack_outcome);
    const std::string piece = ReadFile(dir / "pieces/01.d");
    EXPECT_EQ(piece, import_outcome.code == 0 ? imported : ReadFile(dir / "pristine/01.d"));
    if (pack_outcome.code == 0) {
      const std::string packed = ReadFile(dir / "pieces/gtmode_data.dat");
      EXPECT_TRUE(packed == packed_old || packed == packed_new) << "packed from a whole set of pieces";
    }
    for (const auto& [name, bytes] : Listing(dir / "pieces")) {
      EXPECT_EQ(name.find(".kestrin-"), std::string::npos) << name << " left behind";
    }
    if (::testing::Test::HasFailure()) break;
  }
}
#endif

}  // namespace
}  // namespace kestrin
