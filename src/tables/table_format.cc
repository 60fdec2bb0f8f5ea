/*
 * Gives a table format its name and puts it in place of a file name's closing ".txt"; a name
 * without that ending just gets the new one added.
 */
#include "tables/table_format.h"

namespace kestrin {

const char* TableFormatName(TableFormat format) { return format == TableFormat::kJson ? "json" : "csv"; }

std::string TableFileName(const SplitInfo& split, TableFormat format) {
  std::string name = split.text_file_name;
  const std::string ending = ".txt";
  if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
    name.resize(name.size() - ending.size());
  }
  return name + "." + TableFormatName(format);
}

}  // namespace kestrin
