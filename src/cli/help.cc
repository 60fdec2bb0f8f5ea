/*
 * Words the help pages and usage errors of the command line in place of the parser's own texts.
 * SetUsage files each usage line under its command, and both the formatter and UsageError fetch it
 * through UsageOf, so it has to be set before either prints; otherwise a general line appears. The
 * program's help is built from the list of commands given to UseOwnHelp, which is kept by pointer
 * and must outlive the parser's use of it. UsageMessage rewrites missing and miscounted arguments
 * and passes other parse errors on unchanged.
 */
#include "cli/help.h"

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "platform/convert.h"

namespace kestrin::cli {

namespace {

// Built on first use, so it is ready whenever SetUsage is first called. The key is the command's
// address, not its name.
std::map<const CLI::App*, std::string>& Usages() {
  static std::map<const CLI::App*, std::string> usages;
  return usages;
}

// A null command, which UsageError passes for the program itself, has no entry and gets the
// general line.
std::string UsageOf(const CLI::App* command) {
  auto it = Usages().find(command);
  if (it == Usages().end()) return "kestrin-cli ACTION ARGUMENTS [OPTIONS]";
  // An action of two forms shows the second under the first:
  //   Usage: kestrin-cli pack SPLITS ...
  //      or: kestrin-cli pack LIST ...
  std::string usage;
  // "   or: " is as wide as "Usage: ", seven characters, so the second form lines up under the
  // first.
  for (char c : it->second) usage += c == '\n' ? std::string("\n   or: ") : std::string(1, c);
  return usage;
}

std::string Join(const std::vector<std::string>& names, const char* between) {
  std::string text;
  // The separator goes in front of a name once there is text before it: "csv" and "json" with "|"
  // give "csv|json".
  for (const std::string& name : names) text += (text.empty() ? "" : between) + name;
  return text;
}

// An option's description as the tail of a sentence: first letter small.
std::string Lowered(std::string text) {
  // A second capital marks an abbreviation, which is left alone: "The folder" becomes "the
  // folder", but "CSV file" stays. Letters outside A to Z aren't changed.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// How an option shows itself in a message: "--strings LIST", "BASE_SPLIT".
std::string Shown(const CLI::Option* option) {
  if (!option->nonpositional()) return option->get_name();
  std::string name = option->get_name();
  if (option->get_type_size() != 0 && !option->get_type_name().empty()) name += " " + option->get_type_name();
  return name;
}

// Finds the option a parser message speaks of, by its shown name or another of its spellings.
// Gives null when there is no command or no match, so callers must test the result.
const CLI::Option* FindOption(const CLI::App* command, const std::string& name) {
  if (command == nullptr) return nullptr;
  for (const CLI::Option* option : command->get_options()) {
    if (option->get_name() == name || option->check_name(name)) return option;
  }
  return nullptr;
}

class OwnFormatter : public CLI::Formatter {
 public:
  explicit OwnFormatter(const std::vector<Command>* commands) : commands_(commands) {
    label("Positionals", "Arguments");
  }

  // The app without a parent is the program, which gets the list of actions. An action's page is
  // put together here so that the usage line comes before the description.
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    if (app->get_parent() == nullptr) return ProgramHelp(app);
    std::stringstream out;
    out << make_usage(app, name) << "\n" << make_description(app) << make_positionals(app)
        << make_groups(app, mode) << make_footer(app);
    return out.str();
  }

  std::string make_usage(const CLI::App* app, std::string) const override {
    return "Usage: " + UsageOf(app) + "\n";
  }

  // Replaces the parser's extra remarks, such as defaults and REQUIRED, with the type name alone.
  // Positionals and flags, which have a type size of 0, show nothing.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->nonpositional() || option->get_type_size() == 0) return "";
    return " " + option->get_type_name();
  }

 private:
  std::string ProgramHelp(const CLI::App* program) const {
    std::string text = program->get_description() + "\n\n";
    text +=
        "Usage: kestrin-cli ACTION ARGUMENTS [OPTIONS]\n"
        "       kestrin-cli ACTION --help   what the action does, its arguments and options\n"
        "       kestrin-cli --version\n";
    // The order here is the order of the sections. A command whose group is missing from this
    // table would not be listed at all.
    const struct {
      Group group;
      const char* title;
    } groups[] = {{Group::kTakeApart, "Take apart"}, {Group::kEdit, "Edit"}, {Group::kCompare, "Compare"}};
    for (const auto& group : groups) {
      text += std::string("\n") + group.title + ":\n";
      for (const Command& command : *commands_) {
        if (command.group != group.group) continue;
        std::string name = command.app->get_name();
        // Pads the name so that the summaries line up: "diff" gets seven spaces. A longer name is
        // cut at 11 characters, and one of 11 or more would run into its summary.
        name.resize(11, ' ');
        text += "  " + name + command.summary + "\n";
      }
    }
    text +=
        "\nExit status: 0 done; 1 failed, with the message on stderr; 2 a usage error.\n"
        "diff: 0 no difference, 1 differences, 2 trouble.\n";
    return text;
  }

  // Not owned. It is read when help is printed, so commands put into the list after the formatter
  // was made still show up.
  const std::vector<Command>* commands_;
};

}  // namespace

void SetUsage(CLI::App* command, const std::string& usage) { Usages()[command] = usage; }

CLI::Option* AddChoiceOption(CLI::App* command, const std::string& name, std::string* value,
                             const std::vector<std::string>& names, const std::string& description) {
  // An empty string accepts the value; anything else is the error message. Writing the listed name
  // back turns "JSON" into "json", which lets the actions compare with ==. The names are copied
  // because the check runs after this function has returned.
  CLI::Validator choice(
      [names](std::string& given) -> std::string {
        for (const std::string& n : names) {
          if (EqualsIgnoreCase(given, n)) {
            given = n;
            return std::string();
          }
        }
        return "'" + given + "' is not one of " + Join(names, ", ");
      },
      "", "");
  // transform keeps the validator's change to the value, which check would not. The value is bound
  // by reference, so it must live through parsing, and its content beforehand serves as the
  // default.
  return command->add_option(name, *value, description)->type_name(Join(names, "|"))->transform(choice);
}

void UseOwnHelp(CLI::App* program, const std::vector<Command>* commands) {
  program->formatter(std::make_shared<OwnFormatter>(commands));
}

int UsageError(const CLI::App* command, const std::string& message) {
  const bool action = command != nullptr && command->get_parent() != nullptr;
  const std::string who = action ? "kestrin-cli " + command->get_name() : std::string("kestrin-cli");
  std::fprintf(stderr, "%s: %s\n", who.c_str(), message.c_str());
  std::fprintf(stderr, "Usage: %s\n", UsageOf(action ? command : nullptr).c_str());
  std::fprintf(stderr, "Run '%s --help' for more.\n", who.c_str());
  return kExitUsage;
}

std::string UsageMessage(const CLI::App* command, const CLI::ParseError& error) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && command != nullptr) {
    // Names the first required option that wasn't given. Export without its list yields "--strings
    // LIST is missing: the string list written by the strings action".
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_required() && option->count() == 0) {
        return Shown(option) + " is missing: " + Lowered(option->get_description());
      }
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // The text before the first colon is taken as the option's name. If there is no colon or no
    // such option, the parser's message is returned as it is.
    const CLI::Option* option = FindOption(command, what.substr(0, what.find(':')));
    if (option != nullptr) {
      return option->get_name() + " wants " + option->get_type_name() + ": " + Lowered(option->get_description());
    }
  }
  return what;
}

}  // namespace kestrin::cli
