// make_bench_container: writes a large GTDTl container and its settings for
// the split benchmark.
//
//   make_bench_container FOLDER [MIB] [PIECES]
//
// Writes FOLDER/bench.dat, a container of exactly MIB MiB (default 64) cut
// into PIECES pieces (default 31) of pseudo-random bytes, and
// FOLDER/bench.ini, whose [lengths] section gives every piece 6 words per
// row. The bytes are the same on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Put16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: make_bench_container FOLDER [MIB] [PIECES]\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const long mib = argc > 2 ? std::atol(argv[2]) : 64;
  const long pieces = argc > 3 ? std::atol(argv[3]) : 31;
  if (mib < 1 || mib > 2000 || pieces < 1 || pieces > 16000) {
    std::fprintf(stderr, "make_bench_container: MIB 1 to 2000, PIECES 1 to 16000\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  // Header and table, then the pieces back to back; the last piece takes
  // what is left so that the file is exactly mib MiB.
  const uint64_t size = static_cast<uint64_t>(mib) << 20;
  const uint64_t table_end = 8 + 8 * static_cast<uint64_t>(pieces);
  const uint64_t each = (size - table_end) / static_cast<uint64_t>(pieces);
  std::vector<uint8_t> data(size);
  std::uint32_t state = 0x2545F491u;
  for (uint64_t i = table_end; i < size; i += 4) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    for (uint64_t k = 0; k < 4 && i + k < size; ++k) data[i + k] = static_cast<uint8_t>(state >> (8 * k));
  }
  std::snprintf(reinterpret_cast<char*>(data.data()), 6, "GTDTl");
  data[5] = 0;
  Put16(&data[6], static_cast<unsigned>(2 * pieces));
  uint64_t offset = table_end;
  for (long i = 1; i <= pieces; ++i) {
    uint64_t length = i == pieces ? size - offset : each;
    Put32(&data[8 * i], static_cast<uint32_t>(offset));
    Put32(&data[8 * i + 4], static_cast<uint32_t>(length));
    offset += length;
  }

  std::FILE* f = std::fopen((folder + "bench.dat").c_str(), "wb");
  bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (f && std::fclose(f) != 0) ok = false;
  const char ini[] = "[globals]\r\nGTDTName=bench.dat\r\n[lengths]\r\n0=6\r\n";
  std::FILE* g = std::fopen((folder + "bench.ini").c_str(), "wb");
  ok = ok && g && std::fwrite(ini, 1, sizeof ini - 1, g) == sizeof ini - 1;
  if (g && std::fclose(g) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "make_bench_container: can't write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
