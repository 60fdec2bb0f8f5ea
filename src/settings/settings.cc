/*
 * Fills a plain struct from the settings file, with defaults for what is missing, and then answers
 * row-length queries from it. The lengths stay text and are converted at each look-up, so a bad
 * one fails only when its piece is asked for; key "0" alone is converted on loading.
 */
#include "settings/settings.h"

#include "platform/convert.h"
#include "platform/ini_reader.h"

namespace kestrin {

Status Settings::LookUpRowLength(int n, int32_t* row_length) const {
  std::string_view value = row_lengths.Value(IntToStr(n));
  if (value.empty()) {
    *row_length = default_row_length;
    return Status::Ok();
  }
  return StrToInt(value, row_length);
}

RowLengthLookup Settings::RowLengths() const {
  // The lookup keeps a pointer to this Settings, which must outlive it and stay in place.
  return [this](int n, int32_t* row_length) { return LookUpRowLength(n, row_length); };
}

Status LoadSettings(const std::string& path, Settings* settings, bool* file_read) {
  IniReader ini;
  const bool read = ini.Load(path);
  if (file_read != nullptr) *file_read = read;
  settings->gtdt_file_name = ini.ReadString("globals", "GTDTName", "gtmode_data.dat");
  settings->wsdb_file_name = ini.ReadString("globals", "WSDBName", "jpn_unistrdb.dat");
  settings->dev_file_name = ini.ReadString("globals", "devName", "gtmode_data_dev.dat");
  settings->result_name_base = ini.ReadString("globals", "ResultNameBase", "MorvesaJ");
  settings->row_lengths.Clear();
  for (std::string& line : ini.ReadSectionValues("lengths")) settings->row_lengths.Add(std::move(line));

  // Set before key "0" is looked at, so the early return and a failed conversion both leave 6.
  settings->default_row_length = 6;
  std::string_view zero = settings->row_lengths.Value("0");
  if (zero.empty()) return Status::Ok();
  int32_t value = 0;
  Status status = StrToInt(zero, &value);
  if (status.ok()) settings->default_row_length = value;
  return status;
}

}  // namespace kestrin
