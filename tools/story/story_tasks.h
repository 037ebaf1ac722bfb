// The four story tools as whole tasks, each writing its messages to the given streams and
// returning the process exit code (0 on success). The `koma` subcommands call these; tests call
// them in-process.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace koma::tools {

// The database key text of a game.ini (key db_key of [game]); nothing with `error` set.
std::optional<std::string> ReadKeyFrom(const std::filesystem::path& gameIni, std::string& error);

// `gameDir`, when given, is the game the story is for: its model rows' pose and animator-state
// names are checked against the files of the characters its game.ini names.
int BuildTask(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& out,
              const std::string& keyText, std::ostream& info, std::ostream& errors,
              const std::filesystem::path& gameDir = {});
int PackTask(const std::filesystem::path& dir, const std::filesystem::path& out, const std::string& keyText,
             std::ostream& info, std::ostream& errors);
int DumpTask(const std::filesystem::path& database, const std::string& keyText, std::ostream& source,
             std::ostream& errors);
int LintTask(const std::filesystem::path& gameDir, const std::string& keyText, std::ostream& info,
             std::ostream& errors);

}  // namespace koma::tools
