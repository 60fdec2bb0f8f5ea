// Fuzzes packing a string list into a database like a template.
//
// Input: a line-end choice (CR LF, LF or CR), then two edits (a line number,
// a length, that many bytes: the line's new text, which may hold line breaks
// and zero bytes), then the template database. The template's own list, as
// strings writes it, must pack to the template byte for byte. The list with
// the edits either packs into a database whose string list is the edited
// list, and which packs to itself from that list, or is refused with a
// message that names a file; a list of the right length whose changed lines
// hold no zero byte is refused only for its end offset.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "extract/string_database.h"
#include "fuzz_support.h"
#include "pack/string_database_pack.h"
#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "platform/line_list.h"

using kestrin::fuzz::Expect;

namespace {

std::string ReadAll(const std::string& path) {
  kestrin::ByteBuffer buffer;
  if (kestrin::ReadWholeFile(path, &buffer) != kestrin::ReadResult::kOk) kestrin::fuzz::Fail("can't read " + path);
  return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

kestrin::Status Pack(const std::string& list, const std::string& like, const std::string& out_folder) {
  kestrin::StringPackRequest request;
  request.list = list;
  request.like = like;
  request.out_folder = out_folder;
  return kestrin::PackStringDatabase(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const std::string out = folder + "packed/";
  const std::string check = folder + "check/";
  static const bool made = std::filesystem::create_directories(out) && std::filesystem::create_directories(check);
  (void)made;

  kestrin::fuzz::InputCutter input(data, size);
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  const std::string line_end = kEnds[input.U8() % 3];
  struct Edit {
    size_t line;
    std::string text;
  };
  std::vector<Edit> edits;
  for (int e = 0; e < 2; ++e) {
    const size_t line = input.U8();
    const size_t length = input.U8();
    edits.push_back({line, std::string(input.Take(length))});
  }
  const std::string like = kestrin::fuzz::WriteScratchFile("names.dat", input.rest(), input.rest_size());
  const std::string like_bytes(reinterpret_cast<const char*>(input.rest()), input.rest_size());

  kestrin::ByteBuffer buffer;
  std::string list_path;
  kestrin::LineList lines;
  kestrin::Status status = kestrin::ExtractStringDatabase(like, folder, &buffer, &list_path, &lines);
  if (!status.ok()) {
    // What strings can't read can't be packed either.
    kestrin::fuzz::WriteScratchFile("names.dat.txt", reinterpret_cast<const uint8_t*>("x\r\n"), 3);
    status = Pack(folder + "names.dat.txt", like, out);
    Expect(!status.ok(), "a template that strings refuses was packed");
    Expect(status.message().rfind(folder, 0) == 0, "the message names a file: " + status.message());
    return 0;
  }

  // The template's own list packs to the template.
  status = Pack(list_path, like, out);
  Expect(status.ok(), "the template's own list was refused: " + status.message());
  Expect(ReadAll(out + "names.dat") == like_bytes, "the template's own list did not pack to the template");

  // The edited list.
  std::vector<std::string> original = lines.lines();
  std::vector<std::string> edited = original;
  for (const Edit& e : edits) {
    if (!edited.empty()) edited[e.line % edited.size()] = e.text;
  }
  std::string text;
  for (const std::string& line : edited) text += line + line_end;
  const std::string list = kestrin::fuzz::WriteScratchFile(
      "edited.txt", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  kestrin::LineList read_back;
  read_back.SetText(text);
  const std::vector<std::string> expected = read_back.lines();

  status = Pack(list, like, out);
  if (!status.ok()) {
    Expect(status.kind() == kestrin::Status::Kind::kMessage, "a refusal is a message");
    Expect(status.message().rfind(folder, 0) == 0, "the message names a file: " + status.message());
    bool zero = false;
    for (size_t k = 0; k < expected.size() && k < original.size(); ++k) {
      zero |= expected[k] != original[k] && expected[k].find('\0') != std::string::npos;
    }
    if (expected.size() == original.size() && !zero) {
      Expect(status.message().find("the end offset") != std::string::npos,
             "a list of the right length was refused: " + status.message());
    }
    return 0;
  }
  Expect(expected.size() == original.size(), "a list of another length was packed");
  const std::string packed = out + "names.dat";
  kestrin::ByteBuffer packed_buffer;
  std::string packed_list;
  kestrin::LineList packed_lines;
  status = kestrin::ExtractStringDatabase(packed, check, &packed_buffer, &packed_list, &packed_lines);
  Expect(status.ok(), "strings can't read the packed database: " + status.message());
  Expect(packed_lines.lines() == expected, "strings of the packed database is not the packed list");

  // The packed database as the template of its own list packs to itself.
  const std::string packed_bytes = ReadAll(packed);
  const std::string again_like =
      kestrin::fuzz::WriteScratchFile("again.dat", reinterpret_cast<const uint8_t*>(packed_bytes.data()),
                                      packed_bytes.size());
  status = Pack(packed_list, again_like, out);
  Expect(status.ok(), "the packed database's own list was refused: " + status.message());
  Expect(ReadAll(out + "again.dat") == packed_bytes, "the packed database did not pack to itself");
  return 0;
}
