#include "construct/catalogue.h"

#include <utility>

namespace kestrin {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

Catalogue::~Catalogue() {
  // What was written stays in the file, also when the run stopped early.
  if (!failed_) file_.Close();
}

Status Catalogue::Create(const std::string& path) {
  path_ = path;
  sections_.clear();
  section_index_.clear();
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

bool Catalogue::AppendSectionLine(const std::string& name) {
  scratch_.clear();
  scratch_ += '[';
  scratch_ += name;
  scratch_ += "]\r\n";
  return file_.Write(scratch_);
}

bool Catalogue::AppendEntryLine(const Entry& entry) {
  scratch_.clear();
  scratch_ += entry.key;
  scratch_ += '=';
  scratch_ += entry.value;
  scratch_ += "\r\n";
  return file_.Write(scratch_);
}

Status Catalogue::Rewrite() {
  if (!file_.Close() || !file_.Create(path_)) return Refused();
  for (const Section& section : sections_) {
    if (!AppendSectionLine(section.name)) return Refused();
    for (const Entry& entry : section.entries) {
      if (!AppendEntryLine(entry)) return Refused();
    }
  }
  return Status::Ok();
}

Status Catalogue::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (failed_ || !file_.is_open()) return Refused();

  std::string section_key = Lower(section);
  auto found_section = section_index_.find(section_key);
  if (found_section == section_index_.end()) {
    // A new section goes behind everything else: append it.
    section_index_.emplace(std::move(section_key), sections_.size());
    sections_.push_back(Section{std::string(section), {}, {}});
    Section& added = sections_.back();
    added.index.emplace(Lower(key), 0);
    added.entries.push_back(Entry{std::string(key), std::string(value)});
    if (!AppendSectionLine(added.name) || !AppendEntryLine(added.entries.back())) return Refused();
    return Status::Ok();
  }

  const bool last = found_section->second + 1 == sections_.size();
  Section& target = sections_[found_section->second];
  std::string entry_key = Lower(key);
  auto found_entry = target.index.find(entry_key);
  if (found_entry != target.index.end()) {
    Entry& entry = target.entries[found_entry->second];
    if (entry.value == value) return Status::Ok();  // the file holds it already
    entry.value.assign(value.data(), value.size());
    return Rewrite();
  }

  target.index.emplace(std::move(entry_key), target.entries.size());
  target.entries.push_back(Entry{std::string(key), std::string(value)});
  if (!last) return Rewrite();
  if (!AppendEntryLine(target.entries.back())) return Refused();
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
