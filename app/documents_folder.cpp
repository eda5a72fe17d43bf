// The user's documents folder, read as xdg-user-dir reads it, and the reports folder in it.
#include "app/documents_folder.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/line_text.h"

namespace {

constexpr std::string_view documentsKey = "XDG_DOCUMENTS_DIR=";

// "$HOME/…" or an absolute path, in double quotes; empty when the line says anything else.
std::filesystem::path pathOfValue(std::string_view value, const std::filesystem::path& home) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
  value = value.substr(1, value.size() - 2);
  if (value == "$HOME") return home;
  if (value.starts_with("$HOME/")) return home / std::string(value.substr(6));
  if (value.starts_with("/")) return std::string(value);
  return {};
}

std::string environmentOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

std::filesystem::path documentsFolder(const std::filesystem::path& home,
                                      const std::filesystem::path& configHome,
                                      const std::string& environmentValue) {
  std::ifstream dirs(configHome / "user-dirs.dirs");
  std::filesystem::path found;
  for (std::string line; std::getline(dirs, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos ||
        !std::string_view(line).substr(start).starts_with(documentsKey)) {
      continue;
    }
    std::string_view value = std::string_view(line).substr(start + documentsKey.size());
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.remove_suffix(1);
    }
    if (std::filesystem::path path = pathOfValue(value, home); !path.empty()) found = path;
  }
  if (!found.empty()) return found;
  if (!environmentValue.empty() && environmentValue.starts_with("/")) return environmentValue;
  return home / "Documents";
}

std::optional<std::string> enterReportsFolder(const std::filesystem::path& documents) {
  const std::filesystem::path folder = documents / "ROTEVAL";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error)
    return "cannot use the reports folder " + quotedForLine(folder.string()) + ": " +
           error.message();
  return std::nullopt;
}

std::optional<std::string> enterReportsFolderOfTheUser() {
  const std::string home = environmentOr("HOME", "");
  if (home.empty()) return "cannot find the documents folder: HOME is not set";
  const std::filesystem::path configHome =
      environmentOr("XDG_CONFIG_HOME", (std::filesystem::path(home) / ".config").string());
  return enterReportsFolder(
      documentsFolder(home, configHome, environmentOr("XDG_DOCUMENTS_DIR", "")));
}
