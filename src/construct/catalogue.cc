#include "construct/catalogue.h"

#include "platform/byte_buffer.h"
#include "platform/convert.h"
#include "platform/input_file.h"

namespace kestrin {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// FNV-1a over the bytes, folded to lower case when asked.
uint64_t Hash(std::string_view text, bool fold_case, uint64_t h = 0xcbf29ce484222325ull) {
  for (char c : text) {
    h ^= static_cast<uint8_t>(fold_case ? Lower(c) : c);
    h *= 0x100000001b3ull;
  }
  return h;
}

uint64_t KeyHash(size_t section, std::string_view key) {
  uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(section);
  h *= 0x100000001b3ull;
  h = Hash(key, true, h);
  // Spread the bits, so that keys differing in their last digit don't land
  // in neighbouring slots.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

}  // namespace

Catalogue::~Catalogue() {
  // What was written stays in the file, also when the run stopped early.
  if (!failed_) file_.Close();
}

Status Catalogue::Create(const std::string& path) {
  path_ = path;
  sections_.clear();
  last_section_ = 0;
  entries_.clear();
  keys_.clear();
  slots_.assign(64, kNoEntry);
  failed_ = false;
  if (!file_.Create(path)) {
    failed_ = true;
    return Status::Message(path + kFileCreationError);
  }
  return Status::Ok();
}

Status Catalogue::Refused() {
  failed_ = true;
  file_.Close();
  return Status::Exception("Unable to write to " + path_);
}

uint32_t Catalogue::FindSection(std::string_view name) const {
  if (last_section_ < sections_.size() && EqualsIgnoreCase(sections_[last_section_], name)) {
    return static_cast<uint32_t>(last_section_);
  }
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (EqualsIgnoreCase(sections_[i], name)) return static_cast<uint32_t>(i);
  }
  return static_cast<uint32_t>(sections_.size());
}

std::string_view Catalogue::KeyOf(const Entry& entry) const {
  return std::string_view(keys_).substr(entry.key_at, entry.key_size);
}

uint32_t* Catalogue::FindSlot(uint32_t section, std::string_view key) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = KeyHash(section, key) & mask;; i = (i + 1) & mask) {
    uint32_t& slot = slots_[i];
    if (slot == kNoEntry) return &slot;
    const Entry& entry = entries_[slot - 1];
    if (entry.section == section && EqualsIgnoreCase(KeyOf(entry), key)) return &slot;
  }
}

// Doubles the index once it is half full, so probes stay short.
void Catalogue::GrowIndex() {
  if (2 * (entries_.size() + 1) <= slots_.size()) return;
  std::vector<uint32_t> old;
  old.swap(slots_);
  slots_.assign(2 * old.size(), kNoEntry);
  const size_t mask = slots_.size() - 1;
  for (uint32_t slot : old) {
    if (slot == kNoEntry) continue;
    const Entry& entry = entries_[slot - 1];
    size_t i = KeyHash(entry.section, KeyOf(entry)) & mask;
    while (slots_[i] != kNoEntry) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

bool Catalogue::AppendLine(std::string_view a, std::string_view b, std::string_view c) {
  return file_.Write(a) && file_.Write(b) && file_.Write(c) && file_.Write("\r\n", 2);
}

Status Catalogue::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (failed_ || !file_.is_open()) return Refused();
  // Sizes beyond what an entry records can't be kept track of.
  constexpr uint64_t kLimit = UINT32_MAX >> 1;
  if (entries_.size() >= kLimit || keys_.size() + key.size() >= kLimit || value.size() >= kLimit ||
      sections_.size() >= kLimit) {
    return Refused();
  }

  const uint32_t s = FindSection(section);
  const bool new_section = s == sections_.size();
  if (new_section) sections_.emplace_back(section);
  last_section_ = s;

  GrowIndex();
  uint32_t* slot = FindSlot(s, key);
  const uint64_t value_hash = Hash(value, false);
  if (*slot != kNoEntry) {
    Entry& entry = entries_[*slot - 1];
    if (entry.value_hash == value_hash && entry.value_size == value.size()) return Status::Ok();
    return Rewrite(*slot - 1, value);
  }

  Entry entry;
  entry.value_hash = value_hash;
  entry.key_at = static_cast<uint32_t>(keys_.size());
  entry.value_size = static_cast<uint32_t>(value.size());
  entry.key_size = static_cast<uint32_t>(key.size()) & kLimit;
  entry.in_file = 1;
  entry.section = s;
  keys_.append(key.data(), key.size());
  entries_.push_back(entry);
  *slot = static_cast<uint32_t>(entries_.size());

  // Behind the last section the new line can simply follow.
  if (new_section && !AppendLine("[", section, "]")) return Refused();
  if (s + 1 == sections_.size()) {
    if (!AppendLine(key, "=", value)) return Refused();
    return Status::Ok();
  }
  entries_.back().in_file = 0;
  return Rewrite(entries_.size() - 1, value);
}

// Writes the file anew: every section in order with its entries in order,
// the values read back from the old file, entry changed with value.
Status Catalogue::Rewrite(size_t changed, std::string_view value) {
  if (!file_.Close()) return Refused();
  ByteBuffer old;
  if (ReadWholeFile(path_, &old) != ReadResult::kOk) return Refused();
  const std::string_view text(reinterpret_cast<const char*>(old.data()), old.size());
  if (!file_.Create(path_)) return Refused();

  // The old file holds exactly what was written, in this order; anything
  // else means it was changed behind our back.
  size_t at = 0;
  auto expect = [&](std::string_view part) {
    if (text.compare(at, part.size(), part) != 0) return false;
    at += part.size();
    return true;
  };
  std::vector<std::vector<size_t>> order(sections_.size());
  for (size_t i = 0; i < entries_.size(); ++i) order[entries_[i].section].push_back(i);
  for (size_t s = 0; s < sections_.size(); ++s) {
    const std::string& name = sections_[s];
    // A section is in the old file when one of its entries is.
    bool section_in_file = false;
    for (size_t i : order[s]) section_in_file = section_in_file || entries_[i].in_file;
    if (section_in_file && !(expect("[") && expect(name) && expect("]\r\n"))) return Refused();
    if (!AppendLine("[", name, "]")) return Refused();
    for (size_t i : order[s]) {
      Entry& entry = entries_[i];
      std::string_view entry_value;
      if (entry.in_file) {
        const std::string_view key = KeyOf(entry);
        if (!expect(key) || !expect("=") || entry.value_size > text.size() - at) return Refused();
        entry_value = text.substr(at, entry.value_size);
        at += entry.value_size;
        if (!expect("\r\n")) return Refused();
      }
      if (i == changed) {
        entry_value = value;
        entry.value_hash = Hash(value, false);
        entry.value_size = static_cast<uint32_t>(value.size());
        entry.in_file = 1;
      }
      if (!AppendLine(KeyOf(entry), "=", entry_value)) return Refused();
    }
  }
  if (at != text.size()) return Refused();
  return Status::Ok();
}

Status Catalogue::Flush() {
  if (failed_ || !file_.Flush()) return Refused();
  return Status::Ok();
}

Status Catalogue::Close() {
  if (failed_) return Refused();
  if (!file_.is_open()) return Status::Ok();  // closed already
  if (!file_.Close()) return Refused();
  return Status::Ok();
}

}  // namespace kestrin
