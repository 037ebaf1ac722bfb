// `koma play`: its command-line options, checked and handed to the player.
#include <iostream>
#include <memory>

#include "tools/commands.h"
#include "tools/play/play_options.h"
#include "tools/play/window_size.h"
#include "tools/program_folder.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// The demo game is assembled into games/demo beside the koma executable.
fs::path DefaultGameFolder() {
  // When the program's folder is not known, the path is taken from the working directory.
  const fs::path folder = ProgramFolder();
  return folder.empty() ? fs::path("games/demo") : folder / "games" / "demo";
}

// The text forms of the options; turned into PlayOptions once CLI11 has parsed them.
struct PlayArguments {
  // An empty string means that the option was not given. The window has a text from the start, so
  // Run can parse it in either case.
  std::string game, dataDir, input, report, screenshotDir, window = "1920x1080", scene;
  PlayOptions options;
};

// For CLI11 an empty result means that the text is accepted, and any other result is the error
// message. The parsed numbers are dropped here; Run parses the text again to keep them.
const CLI::Validator kWindowSize(
    [](std::string& text) {
      int w = 0, h = 0;
      return ParseWindowSize(text, w, h) ? std::string() : "expected WIDTHxHEIGHT such as 1280x720, not " + text;
    },
    "");

// Checks what no single option can check on its own; empty when all is well.
std::string CheckCombination(const PlayOptions& o, const CLI::App& cmd) {
  // Counts how often the options were given instead of looking at their values, since a value
  // cannot tell a default from the same value typed by the user.
  const bool headlessOnly = cmd.count("--input") || cmd.count("--fixed-dt") || cmd.count("--screenshot-dir");
  if (o.autoplay && cmd.count("--input")) return "--autoplay plays on its own and takes no --input";
  if (headlessOnly && !o.headless) return "--input, --fixed-dt and --screenshot-dir need --headless";
  if (o.fullscreen && o.headless) return "--fullscreen needs a window, not --headless";
  if (o.drawEveryFrame && !o.headless) return "--draw-every-frame needs --headless (a window always does)";
  return {};
}

// Turns the parsed texts into PlayOptions and runs the game. The callback returns nothing, so a
// failure leaves as a CLI::RuntimeError that carries the exit code.
void Run(PlayArguments& a, const CLI::App& cmd) {
  PlayOptions& o = a.options;
  // Has to happen before the check: otherwise "--autoplay --screenshot-dir shots" would be refused
  // for want of --headless. It also means that --autoplay with --fullscreen is refused.
  if (o.autoplay) o.headless = true;  // autoplay is a headless run
  if (const std::string problem = CheckCombination(o, cmd); !problem.empty()) {
    std::cerr << "koma play: " << problem << "\n";
    throw CLI::RuntimeError(kExitBadSetup);
  }
  o.game = a.game.empty() ? DefaultGameFolder() : fs::path(a.game);
  // From here on, only options that were given are assigned, so that PlayOptions keeps its own
  // defaults for the others.
  if (!a.dataDir.empty()) o.dataDir = a.dataDir;
  if (!a.input.empty()) o.input = a.input;
  if (!a.report.empty()) o.report = a.report;
  if (!a.screenshotDir.empty()) o.screenshotDir = a.screenshotDir;
  if (!a.scene.empty()) o.scene = a.scene;
  // The result needs no check: the text is either the default or one that kWindowSize has let
  // through.
  ParseWindowSize(a.window, o.window.width, o.window.height);
  // The size is filled in even when it comes from the default text, so this flag alone tells the
  // player whether the user asked for a window mode. --fullscreen counts as asking, even without a
  // size.
  o.windowGiven = cmd.count("--window") > 0 || o.fullscreen;
  const int code = RunPlay(o, std::cout, std::cerr);
  if (code != 0) throw CLI::RuntimeError(code);
}

}  // namespace

void AddPlayCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them in while parsing, after this function
  // has returned. They are therefore shared, and the callback's copy of the pointer keeps them
  // alive.
  auto args = std::make_shared<PlayArguments>();
  // Flags and numbers are bound straight to PlayOptions; paths, the scene and the window size go
  // through the text fields, which Run converts.
  PlayOptions& o = args->options;
  auto* cmd = app.add_subcommand("play", "Play a game, in a window or headless");
  cmd->footer(
      "Exit codes: 0 the run ended normally (or as {\"exit\": CODE} says); 1 the run failed (a scene\n"
      "that cannot be loaded, a script step that cannot be done); 2 the run could not start (game\n"
      "folder, game.ini, data directory, input script, window). A bad option is refused with a\n"
      "message and another non-zero code. See docs/headless.md.");
  cmd->add_option("--game", args->game, "Game folder (default: games/demo next to the koma executable)")
      ->type_name("DIR");
  cmd->add_option("--data-dir", args->dataDir, "Player data directory (default: $XDG_DATA_HOME/koma/<game id>)")
      ->type_name("DIR");
  cmd->add_flag("--headless", o.headless,
                "No window: draw offscreen only the frames that are captured, silent audio, a fixed frame time");
  cmd->add_flag("--draw-every-frame", o.drawEveryFrame,
                "Headless: draw every frame offscreen as a window does (the report's presentation says how)");
  // The range refuses zero and negative steps, with which the game's time would not move forward.
  // CheckCombination refuses the option without --headless.
  cmd->add_option("--fixed-dt", o.fixedDt, "Headless frame time in seconds (default 1/60)")
      ->type_name("SEC")
      ->check(CLI::Range(1e-6, 1.0));
  cmd->add_option("--input", args->input, "Headless input script: JSON lines, one step each (see docs/headless.md)")
      ->type_name("FILE");
  cmd->add_option("--report", args->report, "Write a last state report (JSON) to this file when the run ends")
      ->type_name("FILE");
  cmd->add_option("--screenshot-dir", args->screenshotDir,
                  "Folder for screenshots and the script's reports (default: <data dir>/screenshots)")
      ->type_name("DIR");
  // Zero is refused, so leaving the option out is the way to run without a frame limit.
  cmd->add_option("--frames", o.frames, "End the run after N frames")->type_name("N")->check(CLI::PositiveNumber);
  cmd->add_flag("--autoplay", o.autoplay,
                "Play headless on its own: a line per scene reached, a screenshot of each, stop at a time limit");
  cmd->add_option("--autoplay-limit", o.autoplayLimit,
                  "Game seconds without progress (a line read) after which autoplay stops (default 1800)")
      ->type_name("SEC")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--lang", o.lang, "Text language index stored as \"langIdx\" before the start (0 to 3)")
      ->type_name("N")
      ->check(CLI::Range(0, 3));
  // Unlike --frames this accepts 0, so cut 0 can be asked for.
  cmd->add_option("--cut", o.cut,
                  "Hand over cut N to the story scene, which then starts there (as a loaded save would)")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);
  cmd->add_option("--window", args->window,
                  "Window (or offscreen frame) size in pixels, such as 1280x720 (default 1920x1080, then the "
                  "size chosen in the config menu)")
      ->type_name("WxH")
      ->check(kWindowSize);
  cmd->add_flag("--fullscreen", o.fullscreen, "Play full screen (instead of the mode chosen in the config menu)");
  cmd->add_flag("--verbose", o.verbose,
                "Show every line of the game's log on the console (it always goes to koma.log in the data directory)");
  cmd->add_flag("--watch", o.watch,
                "Rebuild gamedata.db and rsinfo.db when story/ or pictures/ change and show the story again at "
                "the cut being read (a build error shows in the window and the game goes on)");
  cmd->add_option("--scene", args->scene, "Start in this scene instead of game.ini's start_scene")->type_name("NAME");
  // Runs once the command's options are parsed and validated. `args` is captured by value to share
  // ownership, while `cmd` is a plain pointer to a subcommand that the app owns.
  cmd->callback([args, cmd] { Run(*args, *cmd); });
}

}  // namespace koma::tools
