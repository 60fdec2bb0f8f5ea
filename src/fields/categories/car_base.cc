#include "fields/categories/car_base.h"

namespace kestrin {

namespace {

// Car base row (no row number, no value column): the int32 at 68, the tuner
// code at 58, the racing mark of bits 0 to 2 of byte 0 (part of word0), and
// the two names whose string list indices lie at 60 and 62; both names are
// entered into the catalogue.
const Field kCarBase[] = {
    Dec("number", Width::kInt32, 68, " %7d"),
    Hex("tuner", Width::kWord, 58, " tuner %02X"),
    Derived("R", Width::kByte, 0, Shown::kRacingMark, " [R]", "word0", Layout::kRacingMark),
    Name("name1", 60, "%s", "name1.idx", true),
    HiddenDec("name1.idx", Width::kWord, 60),
    Name("name2", 62, " %s", "name2.idx", true),
    HiddenDec("name2.idx", Width::kWord, 62),
};

}  // namespace

const FieldList kCarBaseFields = Fields(kCarBase);

}  // namespace kestrin
