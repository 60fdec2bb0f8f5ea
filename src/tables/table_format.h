// The file formats of an exported table, and the name of each table's file.
#ifndef KESTRIN_TABLES_TABLE_FORMAT_H
#define KESTRIN_TABLES_TABLE_FORMAT_H

#include <string>

#include "fields/split_table.h"

namespace kestrin {

enum class TableFormat { kCsv, kJson };

// "csv" or "json".
const char* TableFormatName(TableFormat format);

// The table's file name: its construct text file's name with ".csv" or
// ".json" in place of ".txt" ("_susp.csv", "__base.json").
std::string TableFileName(const SplitInfo& split, TableFormat format);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_TABLE_FORMAT_H
