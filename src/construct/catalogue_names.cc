/*
 * Picks the catalogued fields once at construction, then writes each row's names under their
 * stored keys, skipping word keys already entered.
 */
#include "construct/catalogue_names.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "construct/catalogue.h"
#include "fields/field_kind.h"
#include "platform/convert.h"

namespace kestrin {

CatalogueNames::CatalogueNames(const FieldList& fields, Catalogue* catalogue, std::string section)
    : catalogue_(catalogue), section_(std::move(section)) {
  for (const Field& field : fields) {
    // Points into the caller's field list, which must outlive this object.
    if (field.catalogued) catalogued_.push_back(&field);
  }
}

Status CatalogueNames::Enter(const RowView& view) {
  if (catalogued_.empty() || catalogue_ == nullptr) return Status::Ok();
  for (const Field* field : catalogued_) {
    const int64_t key = StoredValue(*field, view);
    // Names are looked up by a word; any other key is entered every time.
    const bool word_key = field->width == Width::kWord;
    if (word_key) {
      // One flag for each of the 65536 word values, allocated at the first word key, so key 65535
      // still fits.
      if (entered_.empty()) entered_.assign(size_t{1} << 16, false);
      if (entered_[static_cast<size_t>(key)]) continue;
    }
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, key).ptr;
    Status status = catalogue_->Write(section_, std::string_view(text, static_cast<size_t>(end - text)),
                                      Trim(NameOf(*field, view)));
    if (!status.ok()) return status;
    // Marked only after the write succeeded, so a refused key is not taken as entered.
    if (word_key) entered_[static_cast<size_t>(key)] = true;
  }
  return Status::Ok();
}

}  // namespace kestrin
