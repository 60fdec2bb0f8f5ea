// Terminals on POSIX systems: a terminal device interprets escape sequences
// by itself, unless it calls itself "dumb".
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/terminal.h"

namespace kestrin {

bool IsColourTerminal(std::FILE* stream) {
  if (stream == nullptr || !isatty(fileno(stream))) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

bool EnableColourEscapes(std::FILE* stream) { return IsColourTerminal(stream); }

}  // namespace kestrin
