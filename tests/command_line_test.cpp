// The command line: the options that are taken, and the one-line refusals.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

struct GoodCase {
  std::vector<std::string_view> arguments;
  Action action;
  DisplayChoice display;
  std::optional<std::string> keyFile;
  std::optional<std::string> snapshotDirectory;
};

TEST(CommandLine, TakesGoodArguments) {
  const std::vector<GoodCase> cases = {
      {{}, Action::run, DisplayChoice::automatic, {}, {}},
      {{"--display=window"}, Action::run, DisplayChoice::window, {}, {}},
      {{"--display", "terminal"}, Action::run, DisplayChoice::terminal, {}, {}},
      {{"--display=auto"}, Action::run, DisplayChoice::automatic, {}, {}},
      {{"--keys", "-"}, Action::run, DisplayChoice::headless, "-", {}},
      {{"--keys=k.bin", "--snapshots", "out"},
       Action::run,
       DisplayChoice::headless,
       "k.bin",
       "out"},
      {{"--snapshots=out"}, Action::run, DisplayChoice::headless, {}, "out"},
      {{"--display=auto", "--keys", "k"}, Action::run, DisplayChoice::headless, "k", {}},
      {{"--keys", "k", "--display=headless"}, Action::run, DisplayChoice::headless, "k", {}},
      {{"--help"}, Action::showHelp, DisplayChoice::automatic, {}, {}},
      {{"-h", "--bogus"}, Action::showHelp, DisplayChoice::automatic, {}, {}},
      {{"--version"}, Action::showVersion, DisplayChoice::automatic, {}, {}},
  };
  for (const GoodCase& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(parsed.commandLine) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.commandLine->action, c.action) << shown;
    EXPECT_EQ(parsed.commandLine->display, c.display) << shown;
    EXPECT_EQ(parsed.commandLine->keyFile, c.keyFile) << shown;
    EXPECT_EQ(parsed.commandLine->snapshotDirectory, c.snapshotDirectory) << shown;
  }
}

// The desktop entry's option: the run moves to the documents' reports folder, with any display.
TEST(CommandLine, InDocumentsGoesWithAnyDisplay) {
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--display=window", "--in-documents"},
        std::vector<std::string_view>{"--in-documents", "--keys", "k"}}) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_TRUE(parsed.commandLine->inDocuments);
  }
  EXPECT_FALSE(parseCommandLine({"--display=window"}).commandLine->inDocuments);
}

struct BadCase {
  std::vector<std::string_view> arguments;
  std::string error;
};

TEST(CommandLine, RefusesBadArgumentsWithTheReason) {
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"file.txt"}, "unexpected argument 'file.txt'"},
      {{"--keys"}, "option '--keys' needs a value"},
      {{"--keys="}, "option '--keys' needs a value"},
      {{"--keys", "--snapshots", "out"}, "option '--keys' needs a value"},
      {{"--snapshots"}, "option '--snapshots' needs a value"},
      {{"--display"}, "option '--display' needs a value"},
      {{"--display=colour"}, "unknown display 'colour' (auto, window, terminal or headless)"},
      {{"--display=window", "--display=terminal"}, "option '--display' given twice"},
      {{"--keys", "a", "--keys", "b"}, "option '--keys' given twice"},
      {{"--version=2"}, "option '--version' takes no value"},
      {{"--in-documents=yes"}, "option '--in-documents' takes no value"},
      {{"--display=window", "--keys", "k"},
       "--keys and --snapshots go only with the headless display"},
      {{"--snapshots", "d", "--display=terminal"},
       "--keys and --snapshots go only with the headless display"},
  };
  for (const BadCase& c : cases) {
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    EXPECT_FALSE(parsed.commandLine) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, RefusalIsOneLineThatPointsToTheHelp) {
  EXPECT_EQ(commandLineErrorLine("unknown option '--bogus'"),
            "roteval: unknown option '--bogus'; try 'roteval --help'\n");
}

// An argument may hold any byte: the one line of a refusal shows its control characters as
// escapes, never as a second line.
TEST(CommandLine, RefusalOfAnArgumentWithControlCharactersStaysOneLine) {
  const struct {
    std::string argument;
    std::string error;
  } cases[] = {
      {"--bo\ngus", "unknown option '--bo\\ngus'"},
      {"--a\rb\tc", "unknown option '--a\\rb\\tc'"},
      {std::string("--x\x1b\x7f\0y", 7), "unknown option '--x\\e\\x7f\\x00y'"},
      {"--display=wi\nndow", "unknown display 'wi\\nndow' (auto, window, terminal or headless)"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = parseCommandLine({c.argument});
    EXPECT_EQ(parsed.error, c.error);
    const std::string line = commandLineErrorLine(parsed.error);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndExitStatus) {
  const std::string usage = usageText();
  for (const char* expected :
       {"--display=auto|window|terminal|headless", "--keys FILE", "--snapshots DIR", "--help",
        "--version", "--in-documents", "--export DIR", "KIMVELn.csv", "KIMVELn.xlsx",
        "KIMVELn.html", "KIMVELn-zoomF.svg", "KIMVELn-zoomF.png", "En bref", "101", "130"}) {
    EXPECT_NE(usage.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(versionText(), "roteval " ROTEVAL_VERSION "\n");
}

}  // namespace
