/*
 * Holds the constant data that drives a construct run over the category splits, and the search
 * that finds one entry by split number. The name arrays go through Names, which takes the length
 * from the array's type, so a name's position is its catalogue key. Names, record offsets and
 * category field lists then meet in one table row per split, which callers read in place.
 */
#include "fields/split_table.h"

#include "fields/categories/brake_chassis_body.h"
#include "fields/categories/car_base.h"
#include "fields/categories/cooler_muffler_lsd.h"
#include "fields/categories/drivetrain.h"
#include "fields/categories/engine.h"
#include "fields/categories/engine_tuning.h"
#include "fields/categories/suspension.h"
#include "fields/categories/tyres_stability.h"

namespace kestrin {

namespace {

// Position is the key here and in the arrays below: inserting, removing or reordering a name
// shifts the keys behind it.
constexpr const char* kBrakeKits[] = {"Normal Brake Kit", "Sports Brake Kit"};
constexpr const char* kBrakeControllers[] = {"Normal Brake Controller", "Brake Balance Controller"};
constexpr const char* kWeights[] = {"Normal Weight", "Weight Reduction Stage 1", "Weight Reduction Stage 2",
                                    "Weight Reduction Stage 3"};
constexpr const char* kPolishing[] = {"Normal grinding", "Port grinding"};
constexpr const char* kBalancing[] = {"Normal balancing", "Engine balancing"};
constexpr const char* kDisplacements[] = {"Normal displacement", "Increasing the displacement"};
constexpr const char* kRoms[] = {"Normal ROM", "Computer"};
constexpr const char* kNaTunes[] = {"NA Tune - Stage 0", "NA Tune - Stage 1", "NA Tune - Stage 2",
                                    "NA Tune - Stage 3"};
constexpr const char* kTurbines[] = {"Turbine Kit Stage 0", "Turbine Kit Stage 1", "Turbine Kit Stage 2",
                                     "Turbine Kit Stage 3", "Turbine Kit Stage 4"};
constexpr const char* kFlywheels[] = {"Normal Flywheel", "Sports Flywheel", "Semi-Racing Flywheel",
                                      "Racing Flywheel"};
constexpr const char* kClutches[] = {"Normal Clutch", "Single Plate Clutch", "Twin Plate Clutch",
                                     "Triple Plate Clutch"};
constexpr const char* kShafts[] = {"Normal Shaft", "Carbon Propeller Shaft"};
constexpr const char* kGearings[] = {"Normal Gearing", "Close Gearing", "Super Close Gearing",
                                     "Gearbox - Fully Customised Service"};
constexpr const char* kSuspensions[] = {"Normal Suspension", "Sports Suspension Kit", "Semi-Racing Suspension Kit",
                                        "Suspension - Fully Customised Service"};
constexpr const char* kIntercoolers[] = {"Normal Intercooler", "Sports Intercooler", "Racing Intercooler"};
constexpr const char* kMufflers[] = {"Normal Muffler", "Sports Muffler", "Semi-Racing Muffler", "Racing Muffler"};
// "1.5 way LSD" is key 3, behind "2 way LSD" at key 2; sorting the list would attach names to
// other keys.
constexpr const char* kDifferentials[] = {"Normal LSD", "1 way LSD", "2 way LSD", "1.5 way LSD",
                                          "LSD - Fully Customised Service", "Yaw Control System"};
// Splits 23 and 24 both use this list, so a change here reaches the sections of both.
constexpr const char* kTyres[] = {"Normal Tyres",
                                  "Sports Tyres",
                                  "Racing Slick Tyres - Hard",
                                  "Racing Slick Tyres - Medium",
                                  "Racing Slick Tyres - Soft",
                                  "Racing Slick Tyres - Super Soft",
                                  "Control Tyres",
                                  "Dirt Tyres"};
// Keys 1 and 2 carry the same text; dropping the repeat would cut the count from 3 to 2 and leave
// key 2 without a name.
constexpr const char* kStabilityControls[] = {"Normal ASC", "Active Stability Controller",
                                              "Active Stability Controller"};
constexpr const char* kTractionControls[] = {"Normal TCS", "Traction Control System", "Traction Control System"};

constexpr RecordValue kNo = kNoValue;
// Value 1 is the byte at offset 8 and values 2 to 4 have no source. RowReach turns that offset
// into a reach of at least 8 + 1 = 9 bytes.
constexpr RecordValues kByte8 = {ByteAt(8), kNo, kNo, kNo};
// A null pointer and count 0, from the defaults of PartNames.
constexpr PartNames kNoNames{};
constexpr bool kValue = true;
constexpr bool kNoValueColumn = false;

}  // namespace

// The index isn't the split number, because some numbers are skipped: split 4 sits at index 2,
// split 31 at index 25. Record values are listed by value, not by offset: split 7 takes value 1
// from the word at 10 and values 2 to 4 from those at 4, 6 and 8. Rows may share a field list, as
// 20 and 21 do, so editing kCoolerMufflerFields changes both.
const SplitInfo kSplitTable[] = {
    // split, text file, value column, PartRecord values 1-4, part names, field table
    {1, "_bkit.txt", kValue, kByte8, Names(kBrakeKits), FieldList{}},
    {2, "_bcontr.txt", kValue, kByte8, Names(kBrakeControllers), FieldList{}},
    {4, "_chassis.txt", kNoValueColumn, {ByteAt(5), WordAt(14), kNo, kNo}, kNoNames, kChassisFields},
    {5, "_wr.txt", kValue, {ByteAt(11), WordAt(8), kNo, kNo}, Names(kWeights), kWeightReductionFields},
    {6, "_rbody.txt", kValue, {ByteAt(14), WordAt(8), WordAt(10), ByteAt(12)}, kNoNames, kRacingBodyFields},
    {7, "_engine.txt", kNoValueColumn, {WordAt(10), WordAt(4), WordAt(6), WordAt(8)}, kNoNames, kEngineFields},
    {8, "_polish.txt", kValue, kByte8, Names(kPolishing), kPortPolishingFields},
    {9, "_balance.txt", kValue, kByte8, Names(kBalancing), kBalancingFields},
    {10, "_displ.txt", kValue, kByte8, Names(kDisplacements), kDisplacementFields},
    {11, "_ROM.txt", kValue, kByte8, Names(kRoms), kDisplacementFields},
    {12, "_NAtune.txt", kValue, kByte8, Names(kNaTunes), kNaTuneFields},
    {13, "_turbo.txt", kValue, kByte8, Names(kTurbines), kTurbineKitFields},
    {14, "_drivetr.txt", kNoValueColumn, {kNo, kNo, kNo, kNo}, kNoNames, kDrivetrainFields},
    {15, "_flywhl.txt", kValue, kByte8, Names(kFlywheels), kFlywheelFields},
    {16, "_clutch.txt", kValue, kByte8, Names(kClutches), kClutchFields},
    {17, "_shaft.txt", kValue, kByte8, Names(kShafts), FieldList{}},
    {18, "_gearbox.txt", kValue, kByte8, Names(kGearings), kGearboxFields},
    {19, "_susp.txt", kValue, kByte8, Names(kSuspensions), kSuspensionFields},
    {20, "_cooler.txt", kValue, kByte8, Names(kIntercoolers), kCoolerMufflerFields},
    {21, "_muffler.txt", kValue, kByte8, Names(kMufflers), kCoolerMufflerFields},
    {22, "_LSD.txt", kValue, kByte8, Names(kDifferentials), kLsdFields},
    {23, "_ftires.txt", kValue, kByte8, Names(kTyres), kFrontTyreFields},
    {24, "_rtires.txt", kNoValueColumn, {ByteAt(4), kNo, kNo, kNo}, Names(kTyres), kRearTyreFields},
    {28, "_ASC.txt", kValue, kByte8, Names(kStabilityControls), kStabilityAidFields},
    {29, "_TCS.txt", kValue, kByte8, Names(kTractionControls), kStabilityAidFields},
    {31, "__base.txt", kNoValueColumn, {ByteAt(58), WordAt(60), WordAt(62), WordAt(6)}, kNoNames, kCarBaseFields},
};

// Follows the table's size, so a new row needs no edit here. The header's extern declarations give
// both constants external linkage; a namespace-scope const is otherwise local to its file.
const size_t kSplitCount = sizeof kSplitTable / sizeof kSplitTable[0];

// Compares numbers row by row, so the first row would win if a number were listed twice.
// FindSplit(4) gives &kSplitTable[2]; FindSplit(3) passes all 26 rows and gives nullptr. The
// pointer leads into the table itself, so the caller doesn't own it.
const SplitInfo* FindSplit(int number) {
  for (size_t i = 0; i < kSplitCount; ++i) {
    if (kSplitTable[i].number == number) return &kSplitTable[i];
  }
  return nullptr;
}

}  // namespace kestrin
