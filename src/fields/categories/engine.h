// Columns of the engine split (7).
//
//   word at 4, 6, 8  string list indices of the three name columns
//   word at 10       not shown (record only)
//   word at 44       displacement: bits 13-15 a count, bits 0-12 cc
//   word at 46       power in ps
//   word at 48       revolutions per minute in tens
//   word at 50       torque in tenths of kgm
//   word at 52       string list index of the text after the torque
//   byte 54          "ofs36", a percentage
//
// The three names are entered into the catalogue (trimmed) under their index.
#ifndef KESTRIN_FIELDS_CATEGORIES_ENGINE_H
#define KESTRIN_FIELDS_CATEGORIES_ENGINE_H

#include <cstdint>
#include <string>
#include <string_view>

#include "text/column_step.h"
#include "fields/field.h"

namespace kestrin {

extern const FieldList kEngineFields;  // split 7

Status EngineColumns(const RowContext& context, std::string* line);

// The columns with logic, each on its own. Every one appends to line.
void AppendEnginePower(uint16_t ps, std::string* line);                 // " Pwr%4dps %4dhp"
void AppendEngineSpeed(uint16_t tens, std::string* line);               // "/%5drpm," or ten places blank
void AppendTextAfterTorque(std::string_view text, std::string* line);  // "/" and the trimmed text
void AppendEngineDisplacement(uint16_t code, std::string* line);        // always nine places
char* WriteEngineDisplacement(uint16_t code, char* p);                  // the same at p; returns its end
size_t EngineDisplacementRoom();                                        // the room WriteEngineDisplacement needs at p

// Horsepower of ps metric horsepower: the integer part of ps times 0.9861,
// computed exactly in integers ((ps * 9861 - 1) / 10000, truncated).
int HorsepowerOf(uint16_t ps);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_ENGINE_H
