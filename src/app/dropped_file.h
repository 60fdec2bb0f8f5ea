// What a file dropped on the window is, and so which action it runs: told
// apart first by the names the settings give the three source files, then
// by the file's extension (tables) and content (a string database, a GTDTl
// container of either kind).
#ifndef KESTRIN_APP_DROPPED_FILE_H
#define KESTRIN_APP_DROPPED_FILE_H

#include <string>
#include <vector>

namespace kestrin {

enum class DroppedKind {
  kContainer,       // the data container: the splitter
  kStringDatabase,  // the string database: the string list
  kDevContainer,    // the text container: the dev texts
  kAnyContainer,    // a GTDTl container of a name the settings don't give: ask which
  kTable,           // a workbook, CSV or JSON table: the import
  kUnknown,
};

// The file names the settings give (GTDTName, WSDBName, devName).
struct SourceNames {
  std::string container;
  std::string database;
  std::string dev;
};

DroppedKind KindOfDroppedFile(const std::string& path, const SourceNames& names);

// The paths in the text that a drop of files delivers: one a line (CR LF or
// LF), as file URIs (file:///path or file://host/path, %XX decoded) or as
// plain absolute paths; comment lines and anything else are skipped.
std::vector<std::string> PathsOfDrop(const std::string& text);

}  // namespace kestrin

#endif  // KESTRIN_APP_DROPPED_FILE_H
