// The makers' story and picture tools on the command line: koma build, pack, dump and lint.
#include <iostream>

#include "tools/commands.h"
#include "tools/story/story_tasks.h"

namespace koma::tools {
namespace {

// The key text named by --key-from, read when the command runs; the key itself is never printed.
std::string KeyOrExit(const std::string& gameIni) {
  // The callbacks call this while building the arguments of their task, so a missing key ends the
  // command before the task starts.
  std::string error;
  auto key = ReadKeyFrom(gameIni, error);
  if (!key) {
    std::cerr << error << "\n";
    // CLI11 carries the exit code inside the exception; `App::exit` gives it back as the process's
    // result.
    throw CLI::RuntimeError(2);
  }
  return *key;
}

// Returns normally on 0 so that the callback ends as a success; any other code leaves through the
// parser as an exception.
void Exit(int code) {
  if (code != 0) throw CLI::RuntimeError(code);
}

}  // namespace

void AddStoryCommands(CLI::App& app) {
  struct Options {
    std::vector<std::string> sources;
    std::string out, keyFrom, dir, database, gameDir;
  };
  // The callbacks run during parsing, after this function has returned, so each holds a shared
  // pointer to the options instead of a reference to a local. The subcommands share this one
  // struct and fill the fields they declare.
  auto options = std::make_shared<Options>();

  auto* build = app.add_subcommand("build", "Compile story source files into the story script database");
  build->add_option("SRC", options->sources, "story files, or folders of *.story files")->required();
  build->add_option("-o,--output", options->out, "the database to write (gamedata.db)")->required();
  build->add_option("--key-from", options->keyFrom, "the game.ini whose db_key keys the database")->required();
  build->callback([options] {
    std::vector<std::filesystem::path> sources(options->sources.begin(), options->sources.end());
    // The game.ini that keys the database is the game's: its characters check the story.
    const auto gameDir = std::filesystem::absolute(options->keyFrom).parent_path();
    // The path was made absolute before `parent_path()` because a bare "game.ini" has an empty
    // parent.
    Exit(BuildTask(sources, options->out, KeyOrExit(options->keyFrom), std::cout, std::cerr, gameDir));
  });

  auto* pack = app.add_subcommand("pack", "Pack the pictures of DIR/bg and DIR/cg into the resource database");
  pack->add_option("DIR", options->dir, "the picture folder")->required();
  pack->add_option("-o,--output", options->out, "the database to write (rsinfo.db)")->required();
  pack->add_option("--key-from", options->keyFrom, "the game.ini whose db_key keys the database")->required();
  pack->callback(
      [options] { Exit(PackTask(options->dir, options->out, KeyOrExit(options->keyFrom), std::cout, std::cerr)); });

  auto* dump = app.add_subcommand("dump", "Print a story script database as story source");
  dump->add_option("DB", options->database, "the story database (gamedata.db)")->required();
  dump->add_option("--key-from", options->keyFrom, "the game.ini whose db_key keys the database")->required();
  dump->callback([options] { Exit(DumpTask(options->database, KeyOrExit(options->keyFrom), std::cout, std::cerr)); });

  auto* lint = app.add_subcommand(
      "lint", "Check a whole game folder: game.ini, scenes, story, characters, pictures, assets, UI and databases");
  lint->add_option("GAMEDIR", options->gameDir, "the game folder")->required();
  // Not required, unlike in the other three commands: left empty, it falls back in the callback to
  // the game.ini inside GAMEDIR.
  lint->add_option("--key-from", options->keyFrom, "the game.ini whose db_key keys the databases (GAMEDIR/game.ini)");
  lint->callback([options] {
    std::string ini =
        options->keyFrom.empty() ? (std::filesystem::path(options->gameDir) / "game.ini").string() : options->keyFrom;
    Exit(LintTask(options->gameDir, KeyOrExit(ini), std::cout, std::cerr));
  });
}

}  // namespace koma::tools
