// make_bench_texts: writes a large string database and a large container of
// text tables for the strings and devtext benchmarks.
//
//   make_bench_texts FOLDER [MIB]
//
// Writes into FOLDER:
//   strings.dat  a WSDB string database of about MIB MiB (default 64): made-up
//                words of 1 to 40 characters, some empty strings, now and then
//                a line-breaking character that the list shows as "?"
//   dev.dat      a GTDTl container of about MIB MiB whose pieces are text
//                tables of up to 30 000 records each, texts of 0 to 80
//                characters (some cut short by a zero byte)
//   bench.ini    settings naming both
// The bytes are the same on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class Random {
 public:
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_ = 0x2545F491u;
};

void Put16(std::vector<uint8_t>* b, size_t at, unsigned v) {
  (*b)[at] = static_cast<uint8_t>(v & 0xFF);
  (*b)[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + static_cast<size_t>(i)] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// A made-up word: letters, digits and blanks.
char TextChar(Random* rnd) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789-.";
  return kChars[rnd->Below(sizeof kChars - 1)];
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && (size == 0 || std::fwrite(data, 1, size, f) == size);
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "make_bench_texts: can't write %s\n", path.c_str());
  return ok;
}

// WSDB: end offset, "WSDB", two unused bytes, then records of a 16-bit
// count n, n units (character in the low byte) and one unit more.
std::vector<uint8_t> StringDatabase(uint64_t size, Random* rnd) {
  std::vector<uint8_t> b(10, 0);
  b[4] = 'W';
  b[5] = 'S';
  b[6] = 'D';
  b[7] = 'B';
  while (b.size() < size) {
    const uint32_t kind = rnd->Below(100);
    const unsigned n = kind < 3 ? 0 : 1 + rnd->Below(40);
    const size_t r = b.size();
    b.resize(r + 2 + 2 * n + 2, 0);
    Put16(&b, r, n);
    for (unsigned u = 0; u < n; ++u) {
      char c = TextChar(rnd);
      if (kind == 3 && u == n / 2) c = '\n';
      Put16(&b, r + 2 + 2 * u, static_cast<uint8_t>(c) | (rnd->Below(4) == 0 ? 0x3000u : 0u));
    }
  }
  Put32(&b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

// A text table: a 16-bit record count, then records of a length byte, the
// text and one byte more.
std::vector<uint8_t> TextTable(unsigned records, Random* rnd) {
  std::vector<uint8_t> b(2, 0);
  Put16(&b, 0, records);
  for (unsigned k = 0; k < records; ++k) {
    const unsigned length = rnd->Below(81);
    const size_t r = b.size();
    b.resize(r + 1 + length + 1, 0);
    b[r] = static_cast<uint8_t>(length);
    for (unsigned i = 0; i < length; ++i) b[r + 1 + i] = static_cast<uint8_t>(TextChar(rnd));
    if (length > 4 && rnd->Below(50) == 0) b[r + 1 + length / 2] = 0;
  }
  return b;
}

std::vector<uint8_t> DevContainer(uint64_t size, Random* rnd) {
  std::vector<std::vector<uint8_t>> pieces;
  uint64_t total = 0;
  while (total < size) {
    pieces.push_back(TextTable(20000 + rnd->Below(10000), rnd));
    total += pieces.back().size();
  }
  const size_t table_end = 8 + 8 * pieces.size();
  std::vector<uint8_t> b(table_end, 0);
  const char head[] = "GTDTl";
  for (int i = 0; i < 5; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(head[i]);
  Put16(&b, 6, static_cast<unsigned>(2 * pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    Put32(&b, 8 * (i + 1), static_cast<uint32_t>(b.size()));
    Put32(&b, 8 * (i + 1) + 4, static_cast<uint32_t>(pieces[i].size()));
    b.insert(b.end(), pieces[i].begin(), pieces[i].end());
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_bench_texts FOLDER [MIB]\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const long mib = argc > 2 ? std::atol(argv[2]) : 64;
  if (mib < 1 || mib > 1000) {
    std::fprintf(stderr, "make_bench_texts: MIB 1 to 1000\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const uint64_t size = static_cast<uint64_t>(mib) << 20;
  Random rnd;
  const std::vector<uint8_t> strings = StringDatabase(size, &rnd);
  const std::vector<uint8_t> dev = DevContainer(size, &rnd);
  const char ini[] = "[globals]\r\nWSDBName=strings.dat\r\ndevName=dev.dat\r\n[lengths]\r\n0=6\r\n";
  const bool ok = WriteFile(folder + "strings.dat", strings.data(), strings.size()) &&
                  WriteFile(folder + "dev.dat", dev.data(), dev.size()) &&
                  WriteFile(folder + "bench.ini", ini, sizeof ini - 1);
  return ok ? 0 : 1;
}
