// Whether an output stream is a terminal, and getting a terminal ready for
// colour escape sequences. One implementation per system (terminal_posix.cc,
// terminal_win32.cc).
#ifndef KESTRIN_PLATFORM_TERMINAL_H
#define KESTRIN_PLATFORM_TERMINAL_H

#include <cstdio>

namespace kestrin {

// True when stream goes to a terminal that shows colours: a terminal device
// (on POSIX systems one whose TERM isn't "dumb"), or a console on Windows
// that takes escape sequences.
bool IsColourTerminal(std::FILE* stream);

// Asks the terminal behind stream to interpret colour escape sequences
// (needed by Windows consoles; nothing to do elsewhere). False when the
// stream is no terminal or the terminal refuses.
bool EnableColourEscapes(std::FILE* stream);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_TERMINAL_H
