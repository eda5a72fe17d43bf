// The program's command line: which display, where the keys come from, where snapshots go.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DisplayChoice { automatic, window, terminal, headless };

struct CommandLine {
  enum class Action { run, showHelp, showVersion };
  Action action = Action::run;
  DisplayChoice display = DisplayChoice::automatic;
  std::optional<std::string> keyFile;  // "-" is standard input
  std::optional<std::string> snapshotDirectory;
  std::optional<std::string> exportDirectory;  // figures and handouts, with any display
  bool inDocuments = false;  // the run in the ROTEVAL folder of the user's documents folder
};

// A parsed command line, or the one-line reason it was refused (without the program's name).
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string error;
};

// `arguments` without the program's name. --keys and --snapshots choose the headless display
// unless --display says otherwise; they do not go with the window or the terminal.
ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The text of --help and of --version, each ending with a line end.
std::string usageText();
std::string versionText();
// The line printed on standard error for a refused command line.
std::string commandLineErrorLine(std::string_view error);
