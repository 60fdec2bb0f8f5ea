// make_bench_splits: writes a large set of category splits for the construct
// benchmark.
//
//   make_bench_splits FOLDER ROWS
//
// Writes into FOLDER the splits 01.d ... 31.d that the construct run reads
// (not 03, 25, 26, 27, 30), each holding ROWS rows at the row length of its
// category; FOLDER/Kestrin.ini with those row lengths; and FOLDER/list.txt, a
// string list of 65 536 lines, so that every name index of the engine and
// car rows finds a line and the catalogue gets many distinct keys. The bytes
// are the same on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Split {
  int number;
  int words;
};
const Split kSplits[] = {
    {1, 5},   {2, 5},   {4, 10},  {5, 6},   {6, 14},  {7, 28},  {8, 5},   {9, 6},   {10, 5},
    {11, 5},  {12, 6},  {13, 10}, {14, 8},  {15, 6},  {16, 7},  {17, 5},  {18, 5},  {19, 38},
    {20, 5},  {21, 5},  {22, 16}, {23, 7},  {24, 5},  {28, 5},  {29, 5},  {31, 36},
};

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  uint32_t state_;
};

void Put16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && (size == 0 || std::fwrite(data, 1, size, f) == size);
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "make_bench_splits: can't write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bench_splits FOLDER ROWS\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const long rows = std::atol(argv[2]);
  if (rows < 1 || rows > 20000000) {
    std::fprintf(stderr, "make_bench_splits: ROWS 1 to 20000000\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  Random rnd(0x5EEDu);
  bool ok = true;
  std::string ini = "[globals]\r\nResultNameBase=Bench\r\n[lengths]\r\n0=6\r\n";
  for (const Split& s : kSplits) {
    ini += std::to_string(s.number) + "=" + std::to_string(s.words) + "\r\n";
    const size_t row_bytes = 2 * static_cast<size_t>(s.words);
    std::vector<uint8_t> data(row_bytes * static_cast<size_t>(rows));
    for (size_t i = 0; i + 4 <= data.size(); i += 4) {
      uint32_t v = rnd.Next();
      for (int k = 0; k < 4; ++k) data[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    for (long r = 0; r < rows; ++r) {
      uint8_t* row = &data[row_bytes * static_cast<size_t>(r)];
      // Word 0 is the part code; every other field keeps its random bytes,
      // so the name indices of the engine rows (words at 4, 6, 8, 52) and car
      // rows (60, 62) spread over the whole list and the catalogue sections
      // grow to many thousand keys.
      Put16(row, (static_cast<unsigned>(s.number) << 8) | (static_cast<unsigned>(r) & 0xFF));
    }
    char name[16];
    std::snprintf(name, sizeof name, "%02d.d", s.number);
    ok = WriteFile(folder + name, data.data(), data.size()) && ok;
  }
  ok = WriteFile(folder + "Kestrin.ini", ini.data(), ini.size()) && ok;

  // The string list: one name per line, some with blanks around them.
  std::string list;
  for (unsigned i = 0; i < 65536; ++i) {
    char line[64];
    const int kind = static_cast<int>(i % 5);
    if (kind == 0) {
      std::snprintf(line, sizeof line, "  Name %05u  \r\n", i);
    } else if (kind == 1) {
      std::snprintf(line, sizeof line, "N%u\r\n", i);
    } else {
      std::snprintf(line, sizeof line, "A longer name of part or car %05u\r\n", i);
    }
    list += line;
  }
  ok = WriteFile(folder + "list.txt", list.data(), list.size()) && ok;
  return ok ? 0 : 1;
}
