/*
 * Builds one token per process on the first call and hands back that same string from then on. The
 * test beside it looks at form alone, so it accepts the tokens of other runs too.
 */
#include "platform/run_token.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/system_files.h"

namespace kestrin {

const std::string& RunToken() {
  // A static local is initialised once, even when several threads make the first call together.
  static const std::string token = [] {
    std::random_device device;
    // The clock joins in where random_device is a fixed sequence.
    const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint32_t random = device() ^ static_cast<uint32_t>(clock) ^ static_cast<uint32_t>(clock >> 32);
    char text[32];
    std::snprintf(text, sizeof text, "%lx-%08lx", static_cast<unsigned long>(CurrentProcessId()),
                  static_cast<unsigned long>(random));
    return std::string(text);
  }();
  return token;
}

bool IsRunToken(const std::string& text) {
  const size_t dash = text.find('-');
  // Refuses a missing dash or an empty half; a second '-' fails in the loop, which skips only the
  // first.
  if (dash == std::string::npos || dash == 0 || dash + 1 == text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == dash) continue;
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace kestrin
