#include "fields/categories/tyres_stability.h"

namespace kestrin {

namespace {

// Front-tyre row: 4..7 value, 8 type, 10 link, 12 ftmt.
const Field kFrontTyre[] = {
    Dec("type", Width::kByte, 8, " type %02d"),
    Hex("link", Width::kByte, 10, "  link %02X"),
    Hex("ftmt", Width::kByte, 12, "  ftmt %02X"),
};

// Rear-tyre row (no value): 4 type, 6 link, 8 ftmt.
const Field kRearTyre[] = {
    Dec("type", Width::kByte, 4, " type %02d"),
    Hex("link", Width::kByte, 6, "  link %02X"),
    Hex("ftmt", Width::kByte, 8, "  ftmt %02X"),
};

// ASC and TCS row: 4..7 value, 8 type.
const Field kStabilityAid[] = {
    Dec("type", Width::kByte, 8, " type %02d"),
};

}  // namespace

const FieldList kFrontTyreFields = Fields(kFrontTyre);
const FieldList kRearTyreFields = Fields(kRearTyre);
const FieldList kStabilityAidFields = Fields(kStabilityAid);

}  // namespace kestrin
