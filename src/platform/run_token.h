// RunToken: a short text that names this run of the program and no other,
// for the temporary and backup files it makes beside a user's files: the
// process id (unique among the runs alive now) and a random number (apart
// from a later run that gets the same id). Made once per process.
#ifndef KESTRIN_PLATFORM_RUN_TOKEN_H
#define KESTRIN_PLATFORM_RUN_TOKEN_H

#include <string>

namespace kestrin {

// "PID-RANDOM" in lower-case hexadecimal, e.g. "1f3a-9c0e55d2".
const std::string& RunToken();

// True for a name that RunToken() of some run could have made: hexadecimal
// digits, one '-', hexadecimal digits.
bool IsRunToken(const std::string& text);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_RUN_TOKEN_H
