#include "extract/string_database.h"

#include "extract/source_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kestrin {

std::string StringListPath(const std::string& source_path, const std::string& out_folder) {
  return out_folder + ExtractFileName(source_path) + ".txt";
}

Status WriteStringList(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       std::string* list_path) {
  Status status = LoadSourceFile(source_path, IsWsdb, data);
  if (!status.ok()) return status;
  const ByteReader file = data->reader();
  *list_path = StringListPath(source_path, out_folder);

  OutputFile list;
  if (!list.Create(*list_path)) return Status::Message(*list_path + kFileCreationError);

  const int64_t end = file.I32(0);
  size_t r = 10;
  std::string line;
  for (int64_t k = 0; r < file.size(); ++k) {
    // The start of a failure message, made only when one is needed.
    auto where = [&] { return source_path + " - string record " + std::to_string(k); };
    if (!file.Has(r, 2)) {
      list.Close();
      return Status::Message(where() + ": the count runs past the end of the file");
    }
    const int n = file.I16(r);
    if (n <= -2) {
      list.Close();
      return Status::Message(where() + ": the count " + std::to_string(n) + " is negative");
    }
    const size_t units = n > 0 ? static_cast<size_t>(n) : 0;
    if (!file.Has(r + 2, 2 * units)) {
      list.Close();
      return Status::Message(where() + ": the text runs past the end of the file");
    }
    line.clear();
    for (size_t u = 0; u < units; ++u) {
      char c = static_cast<char>(file.U8(r + 2 + 2 * u));
      if (c == 0) break;
      if (c == '\r' || c == '\n') c = '?';
      line.push_back(c);
    }
    line.append("\r\n");
    if (!list.Write(line)) {
      list.Close();
      return Status::Message(*list_path + kFileWriteError);
    }
    r += 2 * units + 4 - (n < 0 ? 2 : 0);
    if (static_cast<int64_t>(r) >= end) break;
  }
  if (!list.Close()) return Status::Message(*list_path + kFileWriteError);
  return Status::Ok();
}

Status ExtractStringDatabase(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                             std::string* list_path, LineList* lines) {
  Status status = WriteStringList(source_path, out_folder, data, list_path);
  if (!status.ok()) return status;
  return lines->LoadFromFile(*list_path);
}

}  // namespace kestrin
