// The program's command line: which display, where the keys come from, where snapshots go.
#include "app/command_line.h"

#include <array>
#include <utility>

#include "platform/line_text.h"

namespace {

struct DisplayName {
  std::string_view name;
  DisplayChoice choice;
};
constexpr std::array<DisplayName, 4> displayNames{{
    {"auto", DisplayChoice::automatic},
    {"window", DisplayChoice::window},
    {"terminal", DisplayChoice::terminal},
    {"headless", DisplayChoice::headless},
}};

}  // namespace

namespace {

// Walks the arguments once; the first refusal stops it.
class Parser {
 public:
  explicit Parser(const std::vector<std::string_view>& arguments) : arguments_(arguments) {}

  ParsedCommandLine parse() {
    while (next_ < arguments_.size() && error_.empty() &&
           result_.action == CommandLine::Action::run) {
      takeArgument(arguments_[next_++]);
    }
    if (error_.empty()) settleDisplay();
    if (!error_.empty()) return ParsedCommandLine{std::nullopt, error_};
    return ParsedCommandLine{result_, {}};
  }

 private:
  void takeArgument(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = argument.substr(equals + 1);

    if (name == "--help" || name == "-h") {
      takesNoValue(name, attached, CommandLine::Action::showHelp);
    } else if (name == "--version") {
      takesNoValue(name, attached, CommandLine::Action::showVersion);
    } else if (name == "--display") {
      if (const auto value = valueOf(name, attached)) chooseDisplay(*value);
    } else if (name == "--keys") {
      if (const auto value = valueOf(name, attached)) setOnce(name, result_.keyFile, *value);
    } else if (name == "--snapshots") {
      if (const auto value = valueOf(name, attached))
        setOnce(name, result_.snapshotDirectory, *value);
    } else if (name == "--export") {
      if (const auto value = valueOf(name, attached))
        setOnce(name, result_.exportDirectory, *value);
    } else if (name == "--in-documents") {
      if (attached) {
        error_ = "option '--in-documents' takes no value";
      } else {
        result_.inDocuments = true;
      }
    } else if (argument.starts_with("-") && argument != "-") {
      error_ = "unknown option " + quotedForLine(name);
    } else {
      error_ = "unexpected argument " + quotedForLine(argument);
    }
  }

  void takesNoValue(std::string_view name, std::optional<std::string_view> attached,
                    CommandLine::Action action) {
    if (attached) {
      error_ = "option " + quotedForLine(name) + " takes no value";
    } else {
      result_.action = action;
    }
  }

  // The value attached with '=' or, failing that, the next argument; an option in its place
  // means the value was forgotten.
  std::optional<std::string_view> valueOf(std::string_view name,
                                          std::optional<std::string_view> attached) {
    std::optional<std::string_view> value = attached;
    if (!value && next_ < arguments_.size() && !arguments_[next_].starts_with("--")) {
      value = arguments_[next_++];
    }
    if (!value || value->empty()) {
      error_ = "option " + quotedForLine(name) + " needs a value";
      return std::nullopt;
    }
    return value;
  }

  void setOnce(std::string_view name, std::optional<std::string>& field, std::string_view value) {
    if (field) {
      error_ = "option " + quotedForLine(name) + " given twice";
    } else {
      field = std::string(value);
    }
  }

  void chooseDisplay(std::string_view value) {
    if (displayGiven_) {
      error_ = "option '--display' given twice";
      return;
    }
    for (const DisplayName& known : displayNames) {
      if (known.name == value) {
        result_.display = known.choice;
        displayGiven_ = true;
        return;
      }
    }
    error_ = "unknown display " + quotedForLine(value) + " (auto, window, terminal or headless)";
  }

  // A key file and snapshots belong to the headless display: they choose it when no display
  // was named, and refuse the window and the terminal, which take keys from a person.
  void settleDisplay() {
    if (result_.action != CommandLine::Action::run) return;
    if (!result_.keyFile && !result_.snapshotDirectory) return;
    if (result_.display == DisplayChoice::window || result_.display == DisplayChoice::terminal) {
      error_ = "--keys and --snapshots go only with the headless display";
      return;
    }
    result_.display = DisplayChoice::headless;
  }

  const std::vector<std::string_view>& arguments_;
  std::size_t next_ = 0;
  CommandLine result_;
  bool displayGiven_ = false;
  std::string error_;
};

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  return Parser(arguments).parse();
}

std::string commandLineErrorLine(std::string_view error) {
  return "roteval: " + std::string(error) + "; try 'roteval --help'\n";
}

std::string versionText() { return "roteval " ROTEVAL_VERSION "\n"; }

std::string usageText() {
  return R"(Usage: roteval [OPTION]...
Statics teaching program: a torsor typed at a point O is carried to a row of points along X
and drawn as arrows in an isometric view.
En bref : ROTEVAL transporte un torseur le long de l'axe X et le dessine en perspective.

Options:
  --display=auto|window|terminal|headless
                     where the program shows itself (default auto: a window when there is a
                     graphical session, else the terminal, else headless)
  --keys FILE        read the key codes from FILE ('-' for standard input), one key per byte:
                     13 Enter, 27 Esc, 0 then a scan code for a key without a character;
                     implies --display=headless
  --snapshots DIR    write the screens into DIR: NNNN.txt and NNNN.png for a text screen,
                     NNNN.png for a drawing, at every wait of the program whose screen changed
                     and once at the end; implies --display=headless
  --export DIR       after each drawing write into DIR the figure as KIMVELn-zoomF.svg and
                     KIMVELn-zoomF.png, and KIMVELn.html (a printable A4 handout with the
                     last drawing); after the first drawing of a torsor also KIMVELn.csv (the
                     values at every point) and KIMVELn.xlsx (the same as a spreadsheet)
  --in-documents     run in the folder ROTEVAL of the user's documents folder (XDG, made
                     when missing), where the reports then go; the desktop entry gives it
  -h, --help         show this help and end
  --version          show the version and end

Keys: type numbers and end each with Enter; answer O (oui) or N (non) to the questions; any
key leaves the title, a drawing and the farewell; + and - change the zoom, Esc ends it.

Files: KIMVEL0.TXT, KIMVEL1.TXT, ... in the current directory (with --in-documents, the
ROTEVAL folder of the documents), one per torsor when a report is asked for (code page 437,
CR LF line ends: iconv -f CP437 KIMVEL0.TXT shows it); the snapshots and exported files above.

Exit status:
  0    normal end (farewell, or a zero torsor)
  1    graphics could not start, the chosen display is not available, the key file
       cannot be read, or out of memory
  2    bad command line, or the keyboard input ended before the program did
  3, 4, 5
       the report file could not be created (path not found, no free handle, access denied)
  101  a write of the report failed (disk full, file-size limit)
  129  the display was lost (the terminal hung up, the X connection broke)
  130  interrupted (Ctrl+C or the window closed)
  128+n  ended by signal n; the report keeps what was produced for it
)";
}
