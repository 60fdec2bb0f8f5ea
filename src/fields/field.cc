/*
 * Answers basic questions about a field's description: whether its value is computed, how many row
 * bytes it takes, and which word names its width or kind. Each function is a switch without a
 * default, so compilers can warn when a new enumerator has no case; the return after it covers
 * values outside the enumeration.
 */
#include "fields/field.h"

namespace kestrin {

// The row number counts as derived although it has no source, since no byte of the row holds it.
bool IsDerived(const Field& field) {
  switch (field.shown) {
    case Shown::kRowNumber:
    case Shown::kName:
    case Shown::kHorsepower:
    case Shown::kRelative:
    case Shown::kRacingMark:
    case Shown::kDisplacement:
      return true;
    case Shown::kDecimal:
    case Shown::kHex:
    case Shown::kScaled:
      return false;
  }
  return false;
}

int WidthBytes(Width width) {
  switch (width) {
    case Width::kByte:
      return 1;
    case Width::kWord:
      return 2;
    case Width::kInt32:
      return 4;
    case Width::kNone:
      return 0;
  }
  return 0;
}

const char* WidthName(Width width) {
  switch (width) {
    case Width::kByte:
      return "byte";
    case Width::kWord:
      return "word";
    case Width::kInt32:
      return "int32";
    case Width::kNone:
      return "none";
  }
  return "none";
}

const char* ShownName(Shown shown) {
  switch (shown) {
    case Shown::kRowNumber:
      return "rownumber";
    case Shown::kDecimal:
      return "decimal";
    case Shown::kHex:
      return "hex";
    case Shown::kScaled:
      return "scaled";
    case Shown::kName:
      return "name";
    case Shown::kHorsepower:
      return "horsepower";
    case Shown::kRelative:
      return "relative";
    case Shown::kRacingMark:
      return "mark";
    case Shown::kDisplacement:
      return "displacement";
  }
  return "decimal";
}

}  // namespace kestrin
