// kestrin-cli: the tool's actions from the command line. It parses the
// arguments, runs the one command chosen and returns its exit code (0 done,
// 1 failed, 2 usage error).
#include <string>
#include <vector>

#include "cli/command.h"

int main(int argc, char** argv) {
  using namespace kestrin::cli;
  CLI::App program{
      "kestrin-cli - takes apart the data files of the game and writes files a person can read.\n"
      "Every output replaces a file of the same name in the output folder."};
  program.set_version_flag("--version", std::string("kestrin-cli ") + KESTRIN_VERSION,
                           "Print the version and exit");
  program.require_subcommand(1);
  program.failure_message(CLI::FailureMessage::help);
  // An argument that starts with "/" is a path (from the root of the drive on
  // Windows), never an option: options are the "--name" forms everywhere.
  // Subcommands take this setting from the program when they are added.
  program.allow_windows_style_options(false);

  std::vector<Command> commands = {
      AddSplitCommand(&program),
      AddStringsCommand(&program),
      AddConstructCommand(&program),
      AddDevtextCommand(&program),
      AddDiffCommand(&program),
      AddExportCommand(&program),
      AddImportCommand(&program),
      AddPackCommand(&program),
      AddAllCommand(&program),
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
    program.exit(e);
    return kExitUsage;
  }
  for (const Command& command : commands) {
    if (*command.app) return command.run();
  }
  return kExitUsage;
}
