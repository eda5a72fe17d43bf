// The program's entry point: reads the command line, chooses the display and runs the program.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/documents_folder.h"
#include "app/program_modules.h"
#include "app/run.h"
#include "displays/display_headless.h"
#include "displays/displays.h"
#include "export/figure_export.h"
#include "export/figure_view.h"
#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"
#include "platform/graphics.h"
#include "platform/line_text.h"
#include "platform/program_end.h"

namespace {

// A line on standard error after the run, through the write loop that a terminal nobody reads
// cannot hold once a signal is ending the run.
void printLine(const std::string& line) { writeAll(STDERR_FILENO, line + "\n"); }

// A display ready for the run, or why the chosen one cannot start.
struct OpenedDisplay {
  std::unique_ptr<Display> display;
  std::string whyNot;
};

OpenedDisplay openHeadless(const CommandLine& commandLine) {
  std::optional<std::filesystem::path> snapshots;
  if (commandLine.snapshotDirectory) snapshots = *commandLine.snapshotDirectory;
  if (!commandLine.keyFile || *commandLine.keyFile == "-") {
    return {std::make_unique<HeadlessDisplay>(KeyStream::standardInput(), snapshots), {}};
  }
  std::string error;
  std::optional<KeyStream> keys = KeyStream::openFile(*commandLine.keyFile, error);
  if (!keys)
    return {nullptr,
            "cannot read the key file " + quotedForLine(*commandLine.keyFile) + ": " + error};
  return {std::make_unique<HeadlessDisplay>(std::move(*keys), snapshots), {}};
}

OpenedDisplay openTerminal() {
  std::string whyNot;
  std::unique_ptr<Display> display = openTerminalDisplay(whyNot);
  if (!display) return {nullptr, "cannot use the terminal display: " + whyNot};
  return {std::move(display), {}};
}

// The window, or why it cannot open.
OpenedDisplay openWindow() {
  OpenedDisplay opened;
  opened.display = openWindowDisplay(opened.whyNot);
  return opened;
}

// A graphical session: an X11 or Wayland display to open a window on.
bool inGraphicalSession() {
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// `auto`: the best the build and the session offer, the window in a graphical session, else
// the terminal when standard input and output are one, else headless from standard input. A
// window or a terminal that cannot start leaves the next choice. A person at a terminal who gets
// no screen is told why in one line, rather than left before what looks like a hung program.
OpenedDisplay openAutomaticDisplay(const CommandLine& commandLine) {
  std::string whyNoScreen;
  if (inGraphicalSession()) {
    OpenedDisplay window = openWindow();
    if (window.display) return window;
    whyNoScreen = window.whyNot;
  }
  const bool keysFromTerminal = isatty(STDIN_FILENO) == 1;
  if (keysFromTerminal && isatty(STDOUT_FILENO) == 1) {
    OpenedDisplay terminal = openTerminal();
    if (terminal.display) return terminal;
    whyNoScreen = terminal.whyNot;
  } else if (keysFromTerminal) {
    whyNoScreen = "standard output is not a terminal";
  }
  const bool keysGivenElsewhere = commandLine.keyFile && *commandLine.keyFile != "-";
  if (keysFromTerminal && !keysGivenElsewhere) {
    std::cerr << "roteval: " << whyNoScreen
              << "; running headless: keys from the terminal, no screen shown\n";
  }
  return openHeadless(commandLine);
}

// The one place the display is chosen.
OpenedDisplay openDisplay(const CommandLine& commandLine) {
  switch (commandLine.display) {
    case DisplayChoice::window: return openWindow();
    case DisplayChoice::terminal: return openTerminal();
    case DisplayChoice::automatic: return openAutomaticDisplay(commandLine);
    case DisplayChoice::headless: break;
  }
  return openHeadless(commandLine);
}

// Runs on the chosen display; the display is closed before the outcome is printed, so that a
// terminal is restored and the message stays visible.
int runWith(const CommandLine& commandLine) {
  RunOutcome outcome{0, {}};
  {
    OpenedDisplay opened = openDisplay(commandLine);
    if (!opened.display) {
      std::cerr << "roteval: " << opened.whyNot << '\n';
      return 1;
    }
    // The primitives are kept for the vector export only, and of those only what can still
    // show: a long sweep draws hundreds of thousands of them, nearly all far off the view.
    setPrimitiveRecording(commandLine.exportDirectory.has_value());
    setPrimitiveFilter(primitiveCanShow);
    AfterDrawing afterDrawing;
    BeforeDrawing beforeDrawing;
    if (commandLine.exportDirectory) {
      startFigureExport(*commandLine.exportDirectory, programWorkbookWriter());
      afterDrawing = exportFinishedDrawing;
      beforeDrawing = exportStartingDrawing;
    }
    outcome = runOnDisplay(*opened.display, afterDrawing, beforeDrawing);
    endFigureExport();
  }
  for (const std::string& failure : figureExportFailures()) printLine(failure);
  if (!outcome.message.empty()) printLine(outcome.message);
  return outcome.status;
}

// Descriptors 0, 1 and 2 open before any other: a program started with one of them closed
// (2>&-) would otherwise get it for the report, and write its own messages into the report.
bool openStandardDescriptors() {
  for (;;) {
    const int descriptor = ::open("/dev/null", O_RDWR);
    if (descriptor < 0) return false;
    if (descriptor > STDERR_FILENO) {
      ::close(descriptor);
      return true;
    }
  }
}

int runCommandLine(int argc, char** argv) {
  // The user's character set, for the terminal's Unicode; numbers stay in the C form, never
  // with a decimal comma.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (!parsed.commandLine) {
    std::cerr << commandLineErrorLine(parsed.error);
    return 2;
  }
  switch (parsed.commandLine->action) {
    case CommandLine::Action::showHelp: std::cout << usageText(); return 0;
    case CommandLine::Action::showVersion: std::cout << versionText(); return 0;
    case CommandLine::Action::run: break;
  }
  if (parsed.commandLine->inDocuments) {
    if (const std::optional<std::string> failure = enterReportsFolderOfTheUser()) {
      std::cerr << "roteval: " << *failure << '\n';
      return 1;
    }
  }
  return runWith(*parsed.commandLine);
}

}  // namespace

int main(int argc, char** argv) {
  if (!openStandardDescriptors()) return 1;
  catchEndingSignals();
  try {
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    // Out of memory outside the run (the run itself ends on it with its report closed).
    endProcessAtOnce(outOfMemoryStatus, outOfMemoryLine);
  }
}
