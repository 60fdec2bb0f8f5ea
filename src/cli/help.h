// The program's help and usage errors in its own words: each action's help
// starts with its usage line (the same as README's), options show what they
// take (DIR, FILE, csv|json) and nothing of the parser's inner workings; a
// usage error names the option and what it wants, shows the usage and
// points to the action's --help, with exit status 2.
#ifndef KESTRIN_CLI_HELP_H
#define KESTRIN_CLI_HELP_H

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/command.h"

namespace kestrin::cli {

// Sets the usage line of command, as the help and usage errors show it
// ("kestrin-cli split CONTAINER [--out DIR] ..."). An action with two forms
// gives both, one per line ("\n" between them); the second is shown under
// the first, after "   or: ".
void SetUsage(CLI::App* command, const std::string& usage);

// Adds an option that takes one of names, matched without regard to case
// and stored as the name itself; anything else is a usage error listing
// the names.
CLI::Option* AddChoiceOption(CLI::App* command, const std::string& name, std::string* value,
                             const std::vector<std::string>& names, const std::string& description);

// Installs the help formatter on program (and the commands added after).
void UseOwnHelp(CLI::App* program, const std::vector<Command>* commands);

// Prints a usage error of command (nullptr: of the program) on stderr and
// returns kExitUsage.
int UsageError(const CLI::App* command, const std::string& message);

// The message of a parse error, in the program's words.
std::string UsageMessage(const CLI::App* command, const CLI::ParseError& error);

}  // namespace kestrin::cli

#endif  // KESTRIN_CLI_HELP_H
