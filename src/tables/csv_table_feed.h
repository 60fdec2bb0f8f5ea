// A CSV table file handed to its TableImport: the header line, then each
// line as a row in the place its row number gives it (see row_order.h),
// with the values of number columns read in the file's dialect (see
// csv_dialect.h). Problems of the file's own (broken quotes, empty lines,
// dates and decimal commas in number columns, rows missing, copied, added
// or out of order) go to problems with their lines.
#ifndef KESTRIN_TABLES_CSV_TABLE_FEED_H
#define KESTRIN_TABLES_CSV_TABLE_FEED_H

#include <string_view>
#include <vector>

#include "tables/csv_dialect.h"
#include "tables/table_import.h"
#include "tables/table_problem.h"

namespace kestrin {

void FeedCsvTable(std::string_view text, CsvDialect dialect, TableImport* import, std::vector<TableProblem>* problems);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_CSV_TABLE_FEED_H
