/*
 * Puts together the text of the shipped settings file: fixed lines for the file names and the
 * default row length, then two lines per split worked out from the split table.
 */
#include "settings/shipped_settings.h"

#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {

std::string CategoryRowLengthLines() {
  std::string text;
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    text += "; " + TableName(split) + ": the rows of " + split.text_file_name + "\n";
    // The key is the bare number because the row-length look-up searches for the text of n: a line
    // "07=28" would not match "7".
    text += std::to_string(split.number) + "=" + std::to_string(LayoutRowLength(split)) + "\n";
  }
  return text;
}

std::string ShippedSettingsText() {
  // The split lines carry no section header of their own, so they must follow [lengths] with no
  // other section between.
  return "; Kestrin settings, read once when the program starts. Keep this file beside\n"
         "; kestrin.exe (and kestrin-cli.exe).\n"
         "[globals]\n"
         "; File names proposed by the file dialogs of the window.\n"
         "GTDTName=gtmode_data.dat\n"
         "WSDBName=jpn_unistrdb.dat\n"
         "devName=gtmode_data_dev.dat\n"
         "; Base name of the construct results: <base>.ini and <base>.p1, <base>.p2, ...\n"
         "; A plain file name: no folder, no drive, no name Windows reserves.\n"
         "ResultNameBase=MorvesaJ\n"
         "[lengths]\n"
         "; Words (16 bits each) per row of every piece without a line of its own.\n"
         "0=6\n"
         "; Words per row of each category split, the number without leading zeros.\n" +
         CategoryRowLengthLines();
}

}  // namespace kestrin
