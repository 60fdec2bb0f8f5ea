#include "fields/categories/brake_chassis_body.h"

namespace kestrin {

namespace {

// Chassis row (no value column; bytes 4 and 5 are not shown):
//   6, 7 bytes (percent)   8 len   10 hgt   12 word   14 wgt   16, 18 words
const Field kChassis[] = {
    Dec("len", Width::kWord, 8, " len:%4d,"),
    Dec("hgt", Width::kWord, 10, " hgt:%4d,"),
    Dec("wgt", Width::kWord, 14, " wgt:%4d"),
    Dec("ofs06", Width::kByte, 6, "  ofs06:%3d%%"),
    Dec("ofs07", Width::kByte, 7, "  ofs07:%3d%%"),
    Hex("ofs0C", Width::kWord, 12, "  ofs0C:%04X"),
    Hex("ofs10", Width::kWord, 16, "  ofs10:%04X"),
    Hex("ofs12", Width::kWord, 18, "  ofs12:%04X"),
};

// Weight reduction row: 8 word wr (tenths of a percent), 10 byte, 11 state.
const Field kWeightReduction[] = {
    Dec("state", Width::kByte, 11, " state %d"),
    Scaled("wr", Width::kWord, 8, "  wr:%5.1f%%", 0.1),
    Dec("ofs0A", Width::kByte, 10, "  ofs0A:%3d%%"),
};

// Racing body row: 8, 10 words; 12 wr; 13 byte; 14 type; 16..18 front and
// 19..21 rear downforce (hundredths, the third byte shown first); 22, 24
// words (labelled with their decimal offsets); 26 width in millimetres.
const Field kRacingBody[] = {
    Hex("ofs08", Width::kWord, 8, " %04X"),
    Hex("ofs0A", Width::kWord, 10, " %04X"),
    Dec("ofs0D", Width::kByte, 13, "  ofs0D:%3d%%"),
    Dec("ofs22", Width::kWord, 22, "  ofs22:%4d"),
    Dec("ofs24", Width::kWord, 24, "  ofs24:%4d"),
    Dec("wr", Width::kByte, 12, "  wr:%3d%%"),
    Dec("type", Width::kByte, 14, " type %d,"),
    Scaled("fDF.1", Width::kByte, 18, " fDF %04.2f", 0.01),
    Scaled("fDF.2", Width::kByte, 16, " %04.2f", 0.01),
    Scaled("fDF.3", Width::kByte, 17, "/%04.2f,", 0.01),
    Scaled("rDF.1", Width::kByte, 21, " rDF %04.2f", 0.01),
    Scaled("rDF.2", Width::kByte, 19, " %04.2f", 0.01),
    Scaled("rDF.3", Width::kByte, 20, "/%04.2f", 0.01),
    Dec("width", Width::kWord, 26, "  width:%5dmm"),
};

}  // namespace

const FieldList kChassisFields = Fields(kChassis);
const FieldList kWeightReductionFields = Fields(kWeightReduction);
const FieldList kRacingBodyFields = Fields(kRacingBody);

}  // namespace kestrin
