// The names a split's rows enter into the catalogue: every catalogued name
// field, trimmed, under its index in decimal, in the section of the split.
//
// A catalogued name's value is the trimmed line of the string list at its
// key, so within one split (one section, one list) a key once entered
// always comes again with the same value, which the catalogue would take
// as no change: a key is entered only once.
#ifndef KESTRIN_CONSTRUCT_CATALOGUE_NAMES_H
#define KESTRIN_CONSTRUCT_CATALOGUE_NAMES_H

#include <string>
#include <vector>

#include "fields/field.h"
#include "fields/row_view.h"
#include "platform/result.h"

namespace kestrin {

class Catalogue;

class CatalogueNames {
 public:
  CatalogueNames(const FieldList& fields, Catalogue* catalogue, std::string section);

  // Enters the row's names (view.strings: the string list); only a refused
  // catalogue write fails.
  Status Enter(const RowView& view);

 private:
  std::vector<const Field*> catalogued_;  // in line order
  Catalogue* catalogue_;
  std::string section_;
  std::vector<bool> entered_;  // by key: the word index of a catalogued name
};

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATALOGUE_NAMES_H
