// Path helpers. The folder part of a path keeps its trailing separator, so a
// folder and a file name join by plain concatenation, as every output name
// of the tool is built.
#ifndef KESTRIN_PLATFORM_PATHS_H
#define KESTRIN_PLATFORM_PATHS_H

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// Characters that end a folder part on this platform.
extern const char kPathDelimiters[];
// The separator this platform puts between a folder and a name.
extern const char kPathSeparator;

// Everything up to and including the last delimiter; empty without one.
std::string ExtractFilePath(std::string_view path);
// Everything behind the last delimiter.
std::string ExtractFileName(std::string_view path);
// folder with a separator at its end, unless it is empty or has one already.
std::string WithTrailingSeparator(std::string folder);

// A path of the tool's as a filesystem path, and back. The tool's paths are
// byte strings as this system's narrow file functions take them (fopen and
// the like): UTF-8 here, the ANSI code page on Windows, where command-line
// arguments and dialogs give them so. A name that the code page can't show
// comes back with '?' in its place.
std::filesystem::path NativePath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// The full file name of the running program; empty when it can't be found.
std::string ProgramFileName();

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_PATHS_H
