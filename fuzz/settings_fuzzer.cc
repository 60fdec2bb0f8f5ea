// Fuzzes the settings reader and the row-length lookup.
//
// Input: the settings file. Reading never fails but for a default row length
// that isn't an integer, which gives the conversion error and leaves the
// default at 6; every lookup either gives a row length or that error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/convert.h"
#include "settings/settings.h"

using kestrin::fuzz::Expect;

namespace {

void ExpectConversionError(const kestrin::Status& status) {
  Expect(status.kind() == kestrin::Status::Kind::kException, "a failure is the conversion error");
  const std::string& text = status.message();
  const std::string ending = "' is not a valid integer value";
  Expect(text.size() >= ending.size() + 1 && text.front() == '\'' &&
             text.compare(text.size() - ending.size(), ending.size(), ending) == 0,
         "the conversion error's text: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = kestrin::fuzz::WriteScratchFile("Kestrin.ini", data, size);
  kestrin::Settings settings;
  kestrin::Status status = kestrin::LoadSettings(path, &settings);
  if (!status.ok()) {
    ExpectConversionError(status);
    Expect(settings.default_row_length == 6, "a bad default row length leaves 6");
  }

  for (int n = -2; n <= 40; ++n) {
    int32_t row_length = 0;
    kestrin::Status lookup = settings.LookUpRowLength(n, &row_length);
    if (!lookup.ok()) ExpectConversionError(lookup);
  }
  int32_t value = 0;
  kestrin::Status conversion = kestrin::StrToInt(
      std::string_view(reinterpret_cast<const char*>(data), size < 64 ? size : 64), &value);
  if (!conversion.ok()) ExpectConversionError(conversion);
  return 0;
}
