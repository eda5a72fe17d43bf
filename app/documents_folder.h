// Where the reports go when the program is started from the desktop's menu: a ROTEVAL folder
// in the user's documents folder, as the desktop names it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The user's documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs in `configHome` (the
// desktop writes it, "$HOME/Documents" or an absolute path, in the user's language), else that
// variable of the environment, `environmentValue` (empty when unset), else `home`/Documents.
std::filesystem::path documentsFolder(const std::filesystem::path& home,
                                      const std::filesystem::path& configHome,
                                      const std::string& environmentValue);

// Makes `documents`/ROTEVAL when missing and makes it the current directory; on failure,
// nothing changes and the one-line reason is given.
std::optional<std::string> enterReportsFolder(const std::filesystem::path& documents);

// documentsFolder and enterReportsFolder from the environment (HOME, XDG_CONFIG_HOME,
// XDG_DOCUMENTS_DIR); the reason when they fail or HOME is not set.
std::optional<std::string> enterReportsFolderOfTheUser();
