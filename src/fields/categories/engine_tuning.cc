/*
 * Lists the single bytes that the lines of the engine-tuning splits show, each table in the order
 * its line prints them. The exported lists hold only a pointer and a count, so the tables behind
 * them must keep static lifetime.
 */
#include "fields/categories/engine_tuning.h"

namespace kestrin {

namespace {

const Field kPortPolishing[] = {
    Dec("ofs8", Width::kByte, 8, "  ofs8:%2d"),
    Dec("ofs9", Width::kByte, 9, "  ofs9:%2d"),
};

const Field kBalancing[] = {
    Dec("ofs0B", Width::kByte, 11, "  ofs0B:%2d"),
};

// Displacement increase and ROM show the same byte.
const Field kDisplacement[] = {
    Dec("ofs9", Width::kByte, 9, "  ofs9:%2d"),
};

const Field kNaTune[] = {
    Dec("stage", Width::kByte, 8, " stage %d"),
    Dec("ofs9", Width::kByte, 9, "  ofs9:%2d"),
    Dec("ofs0A", Width::kByte, 10, "  ofs0A:%2d"),
    Hex("ofs0B", Width::kByte, 11, "  ofs0B:%02X"),
};

// The labels ofs18 and ofs19 give decimal offsets; PlaceInWords reads such digits as hexadecimal
// (18 becomes 24) and so names no byte.
const Field kTurbineKit[] = {
    Dec("stage", Width::kByte, 8, " stage %d"),
    Hex("ofs9", Width::kByte, 9, "  ofs9:%02X"),
    Dec("ofs18", Width::kByte, 18, "  ofs18:%3d%%"),
    Dec("ofs19", Width::kByte, 19, "  ofs19:%3d%%"),
};

}  // namespace

const FieldList kBalancingFields = Fields(kBalancing);
const FieldList kDisplacementFields = Fields(kDisplacement);
const FieldList kNaTuneFields = Fields(kNaTune);
const FieldList kPortPolishingFields = Fields(kPortPolishing);
const FieldList kTurbineKitFields = Fields(kTurbineKit);

}  // namespace kestrin
