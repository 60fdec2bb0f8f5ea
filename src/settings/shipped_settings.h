// The settings file shipped with the program: the default file names and,
// under [lengths], the row length of every category split, each with a
// comment naming its category. The lengths come from the category tables
// themselves, so the shipped file can't drift from what the tables read.
#ifndef KESTRIN_SETTINGS_SHIPPED_SETTINGS_H
#define KESTRIN_SETTINGS_SHIPPED_SETTINGS_H

#include <string>

namespace kestrin {

// The [lengths] lines of the category splits, in the construct run's order:
// per split a comment line "; NAME: ..." and a line "N=WORDS". Lines end in
// "\n".
std::string CategoryRowLengthLines();

// The whole shipped Kestrin.ini, lines ending in "\n".
std::string ShippedSettingsText();

}  // namespace kestrin

#endif  // KESTRIN_SETTINGS_SHIPPED_SETTINGS_H
