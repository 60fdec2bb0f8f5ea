#include "fields/categories/engine.h"

namespace kestrin {

namespace {

// Engine row (no value column). The names at 4, 6 and 8 and the text at 52
// are string list indices (stored as ".idx" fields); the names are entered
// into the catalogue. The displacement code at 44 is stored as
// "displ.code", its text derived from it.
constexpr Field kTextAfterTorque{"text", Width::kWord, 52, Shown::kName, "/%s", 0, 0, 1,
                                 Layout::kTextAfterTorque, nullptr, "text.idx"};
constexpr Field kSpeed{"rpm", Width::kWord, 48, Shown::kDecimal, "/%5drpm,", 0, 0, 10, Layout::kBlankAtZero,
                       "/         "};

const Field kEngine[] = {
    Dec("ofs36", Width::kByte, 54, "  ofs36:%3d%%"),
    Dec("Pwr", Width::kWord, 46, " Pwr%4dps"),
    Derived("hp", Width::kWord, 46, Shown::kHorsepower, " %4dhp", "Pwr"),
    kSpeed,
    Scaled("Trq", Width::kWord, 50, " Trq %4.1fkgm", 0.1),
    kTextAfterTorque,
    HiddenDec("text.idx", Width::kWord, 52),
    Derived("displ", Width::kWord, 44, Shown::kDisplacement, "%s", "displ.code", Layout::kDisplacement),
    HiddenHex("displ.code", Width::kWord, 44),
    Name("name1", 4, " %-6s", "name1.idx", true),
    HiddenDec("name1.idx", Width::kWord, 4),
    Name("name2", 6, " %-6s", "name2.idx", true),
    HiddenDec("name2.idx", Width::kWord, 6),
    Name("name3", 8, " %-9s", "name3.idx", true),
    HiddenDec("name3.idx", Width::kWord, 8),
};

}  // namespace

const FieldList kEngineFields = Fields(kEngine);

}  // namespace kestrin
