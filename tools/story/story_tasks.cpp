// The story tools' tasks: read, check, write, and report.
#include "tools/story/story_tasks.h"

#include "engine/core/ini_file.h"
#include "tools/story/picture_packer.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"
#include "tools/story/story_dumper.h"
#include "tools/story/story_linter.h"

namespace koma::tools {
namespace {

// Runs each story job from input to exit code, collecting problems in a list and printing them one
// per line. A job's result is written or announced only when its list is empty; otherwise the code
// is 1. Build, pack and dump also turn a standard exception into a printed message and code 1. The
// key is read separately, since the tasks take it as text.
int Report(const std::vector<Diagnostic>& problems, std::ostream& errors) {
  for (const auto& p : problems) errors << p.ToString() << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace

std::optional<std::string> ReadKeyFrom(const std::filesystem::path& gameIni, std::string& error) {
  engine::IniFile ini;
  if (!ini.Load(gameIni, error)) return std::nullopt;
  auto key = ini.Get("game", "db_key");
  // An empty key is refused like a missing one. Load succeeded by this point, so the message has
  // to be set here.
  if (!key || key->empty()) {
    error = gameIni.string() + ": no db_key in the [game] section";
    return std::nullopt;
  }
  return key;
}

int BuildTask(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& out,
              const std::string& keyText, std::ostream& info, std::ostream& errors,
              const std::filesystem::path& gameDir) {
  std::vector<Diagnostic> problems;
  auto files = ReadSources(sources, problems);
  auto compiled = CompileStory(files);
  // Source-reading problems do not stop the compile, so one run reports both kinds together.
  problems.insert(problems.end(), compiled.errors.begin(), compiled.errors.end());
  // Model names are checked only once the story has compiled without problems, and only when a
  // game folder was given.
  if (!gameDir.empty() && problems.empty()) {
    auto names = LintModelNames(compiled.story, gameDir);
    problems.insert(problems.end(), names.begin(), names.end());
  }
  if (!problems.empty()) {
    Report(problems, errors);
    errors << problems.size() << (problems.size() == 1 ? " error" : " errors") << "; " << out.string()
           << " was not written\n";
    return 1;
  }
  try {
    WriteStoryDatabase(compiled.story, out, keyText);
  } catch (const std::exception& e) {
    errors << e.what() << "\n";
    return 1;
  }
  size_t elements = 0;
  // Starts at 1 to pass over directorText, whose rows are reported as cuts instead: 10 text rows
  // and 25 others give "10 cuts, 25 element rows".
  for (size_t t = 1; t < compiled.story.rows.size(); ++t) elements += compiled.story.rows[t].size();
  info << "built " << out.string() << ": " << compiled.story.rows[kTextTable].size() << " cuts, " << elements
       << " element rows from " << files.size() << (files.size() == 1 ? " file" : " files") << "\n";
  return 0;
}

int PackTask(const std::filesystem::path& dir, const std::filesystem::path& out, const std::string& keyText,
             std::ostream& info, std::ostream& errors) {
  try {
    auto result = PackPictures(dir, out, keyText);
    if (Report(result.errors, errors)) {
      errors << out.string() << " was not written\n";
      return 1;
    }
    info << "packed " << out.string() << ": " << result.backgrounds << " background pictures, " << result.cgs
         << " CG pictures\n";
    return 0;
  } catch (const std::exception& e) {
    errors << e.what() << "\n";
    return 1;
  }
}

int DumpTask(const std::filesystem::path& database, const std::string& keyText, std::ostream& source,
             std::ostream& errors) {
  std::vector<Diagnostic> problems;
  try {
    Story story = ReadStoryDatabase(database, keyText, problems);
    // An empty or foreign database would dump as a header alone, a story of nothing.
    if (!story.present[size_t(kTextTable)])
      problems.push_back({{database.filename().string(), 0},
                          "holds no story: there is no table " + StoryTables()[size_t(kTextTable)].table.name});
    // The text is held back until the problems have been reported, so a failed dump puts nothing
    // into the source stream. A missing text table is already in the list, and the dump still runs
    // to report along with it.
    std::string text = DumpStory(story, problems);
    if (Report(problems, errors)) return 1;
    source << text;
    return 0;
  } catch (const std::exception& e) {
    errors << e.what() << "\n";
    return 1;
  }
}

int LintTask(const std::filesystem::path& gameDir, const std::string& keyText, std::ostream& info,
             std::ostream& errors) {
  auto problems = LintGame(gameDir, keyText);
  // Report returns 1 when it printed anything, so the total follows the list.
  if (Report(problems, errors)) {
    errors << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return 1;
  }
  info << "no problems found in " << gameDir.string() << "\n";
  return 0;
}

}  // namespace koma::tools
