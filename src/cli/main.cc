// kestrin-cli: the tool's actions from the command line. It parses the
// arguments, runs the one command chosen and returns its exit code (0 done,
// 1 failed, 2 usage error).
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"

int main(int argc, char** argv) {
  using namespace kestrin::cli;
  CLI::App program{
      "kestrin-cli - takes apart the data files of the game and writes files a person can read.\n"
      "Every output replaces a file of the same name in the output folder."};
  program.set_version_flag("--version", std::string("kestrin-cli ") + KESTRIN_VERSION,
                           "Print the version and exit");
  program.require_subcommand(1);
  // An argument that starts with "/" is a path (from the root of the drive on
  // Windows), never an option: options are the "--name" forms everywhere.
  // Subcommands take this setting from the program when they are added.
  program.allow_windows_style_options(false);
  std::vector<Command> commands;
  UseOwnHelp(&program, &commands);

  commands = {
      AddSplitCommand(&program),
      AddStringsCommand(&program),
      AddDevtextCommand(&program),
      AddConstructCommand(&program),
      AddExportCommand(&program),
      AddAllCommand(&program),
      AddImportCommand(&program),
      AddPackCommand(&program),
      AddDiffCommand(&program),
  };

  try {
    program.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return program.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return program.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return program.exit(e);
  } catch (const CLI::ParseError& e) {
    for (const Command& command : commands) {
      if (command.app->parsed()) return UsageError(command.app, UsageMessage(command.app, e));
    }
    if (argc > 1 && argv[1][0] != '-') {
      return UsageError(nullptr, std::string("'") + argv[1] + "' is not an action");
    }
    if (argc > 1) return UsageError(nullptr, UsageMessage(nullptr, e));
    std::string names;
    for (size_t i = 0; i < commands.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i].app->get_name();
    }
    return UsageError(nullptr, "name an action: " + names);
  }
  for (const Command& command : commands) {
    if (*command.app) return command.run();
  }
  return kExitUsage;
}
