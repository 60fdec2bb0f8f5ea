// Fuzzes the construct run over one split of random bytes.
//
// Input: a signed 32-bit row length (little-endian, used for every split),
// a selector byte, a 16-bit size and that many bytes of string list text,
// then the split's bytes. The selector 255 gives every split those bytes;
// any other value gives them to one split (the selector modulo the number
// of splits) and leaves the others empty. With every input present and the
// output folder writable the run must succeed, with one 16-byte record per
// whole row in every record file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "fuzz_support.h"
#include "platform/byte_buffer.h"
#include "platform/line_list.h"

using kestrin::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrin::fuzz::InputCutter input(data, size);
  const int32_t row_length = input.I32();
  const uint8_t selector = input.U8();
  const size_t strings_size = input.U8() | (size_t{input.U8()} << 8);
  kestrin::LineList strings;
  strings.SetText(input.Take(strings_size));
  const uint8_t* split = input.rest();
  const size_t split_size = input.rest_size();

  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const size_t chosen = selector % kestrin::kSplitCount;
  std::string base_split_path;
  for (size_t i = 0; i < kestrin::kSplitCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d.d", kestrin::kSplitTable[i].number);
    const bool filled = selector == 255 || i == chosen;
    base_split_path = kestrin::fuzz::WriteScratchFile(name, split, filled ? split_size : 0);
  }

  kestrin::ConstructJob job;
  job.base_split_path = base_split_path;
  job.out_folder = folder;  // beside the splits: no output bears a split's name
  job.result_name_base = "Fuzz";
  job.row_lengths = [row_length](int, int32_t* length) {
    *length = row_length;
    return kestrin::Status::Ok();
  };
  job.strings = &strings;

  kestrin::ByteBuffer split_data;
  kestrin::Status status = kestrin::RunConstruct(job, &split_data);
  Expect(status.ok(), "the run fails on good files: " + status.message());
  Expect(split_data.empty(), "the split buffer is released after the run");

  const uint64_t rows = row_length > 0 ? (split_size / 2) / static_cast<uint64_t>(row_length) : 0;
  for (size_t i = 0; i < kestrin::kSplitCount; ++i) {
    const bool filled = selector == 255 || i == chosen;
    char name[32];
    std::snprintf(name, sizeof name, "Fuzz.p%d", kestrin::kSplitTable[i].number);
    Expect(kestrin::fuzz::FileSize(job.out_folder + name) == static_cast<int64_t>(filled ? 16 * rows : 0),
           std::string("record file of the wrong size: ") + name);
    Expect(kestrin::fuzz::FileSize(job.out_folder + kestrin::kSplitTable[i].text_file_name) >= 0,
           std::string("text file missing: ") + kestrin::kSplitTable[i].text_file_name);
  }
  return 0;
}
