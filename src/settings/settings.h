// The settings file Kestrin.ini beside the program, read once at start-up.
//
//   [globals]
//   GTDTName=...        preset name of the container dialog
//   WSDBName=...        preset name of the string database dialog
//   devName=...         preset name of the dev container dialog
//   ResultNameBase=...  base name of the construct results
//   [lengths]
//   0=6                 words per row of every piece without a key of its own
//   7=28                words per row of piece or split 7, and so on
//
// Names compare without regard to case; a missing file or key gives the
// default.
#ifndef KESTRIN_SETTINGS_SETTINGS_H
#define KESTRIN_SETTINGS_SETTINGS_H

#include <cstdint>
#include <string>

#include "platform/line_list.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

inline constexpr const char kSettingsFileName[] = "Kestrin.ini";

struct Settings {
  std::string gtdt_file_name;
  std::string wsdb_file_name;
  std::string dev_file_name;
  std::string result_name_base;
  LineList row_lengths;  // "key=value" lines of section "lengths"
  int32_t default_row_length = 0;

  // Words per row of piece or split n: its own key, else default_row_length.
  // A value that isn't an integer fails with the conversion error.
  Status LookUpRowLength(int n, int32_t* row_length) const;
  RowLengthLookup RowLengths() const;
};

// Reads the settings file at path into settings (defaults for what is
// missing). A key "0" that isn't an integer leaves the default row length at
// 6 and returns the conversion error; everything else is read all the same.
// *file_read, when given, tells whether the file could be read at all: a
// missing or unreadable file gives the defaults and no failure.
Status LoadSettings(const std::string& path, Settings* settings, bool* file_read = nullptr);

}  // namespace kestrin

#endif  // KESTRIN_SETTINGS_SETTINGS_H
