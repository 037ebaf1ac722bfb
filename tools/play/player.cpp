// A run of `koma play`: everything is checked before the first frame (game folder, game.ini,
// data directory, input script, start scene), then the engine runs on the chosen platform,
// wrapped in the frame limit and, with --watch, in the watch of the game's sources.
// The input script is read once the engine exists and the game layer has given it the names
// of the game's conditions, before the log opens or anything of the game runs. A windowed run
// that fails says so in a dialog too: a player who started it from a desktop has no console.
#include <exception>
#include <memory>
#include <ostream>
#include <system_error>

#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/source_error.h"
#include "engine/core/state_report.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "game/characters/character_roster.h"
#include "game/data/player/pref_keys.h"
#include "services/speech/speech_service.h"
#include "services/webview/helper_web_view.h"
#include "toolkit/core/key_focus.h"
#include "tools/play/autoplay.h"
#include "tools/play/frame_limit.h"
#include "tools/play/game_layer.h"
#include "tools/play/play_config.h"
#include "tools/play/play_options.h"
#include "tools/play/watched_platform.h"
#include "tools/play/window_size.h"
#include "tools/story/built_databases.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;
using engine::headless::HeadlessPlatform;

// What the checks before the run found.
struct Setup {
  PlayConfig config;
  fs::path dataDir;
  fs::path screenshotDir;
  std::string startScene;
};

// A message for the user; the run does not start or ends with `code`.
struct PlayError {
  int code;
  std::string message;
};

// Where the messages of a failed run go: the console, and for a windowed run the error dialog
// and the game's log, whose path the dialog gives (once the data directory is known).
class FailureReport {
 public:
  FailureReport(const PlayOptions& options, std::ostream& err) : windowed_(!options.headless), err_(err) {}
  void SetLogFile(fs::path file) { logFile_ = std::move(file); }
  void operator()(const std::string& message) const {
    err_ << "koma play: " << message << "\n";
    if (!windowed_) return;
    std::string shown = message;
    if (!logFile_.empty()) {
      engine::Log log;
      log.SetStderr(false);
      if (log.OpenFile(logFile_)) log.Warn("koma play: " + message);
      shown += "\n\nThe game's log: " + logFile_.string();
    }
    engine::ShowErrorDialog("The game cannot go on", shown);
  }

 private:
  bool windowed_;
  std::ostream& err_;
  fs::path logFile_;
};

// The characters game.ini names, against their files: a game that names one it cannot show
// does not start, every problem said with its line.
void CheckCharacters(const fs::path& game, const engine::IniFile& gameIni) {
  const game::RosterCheck check = game::CheckRoster(gameIni, engine::Assets(game));
  std::string message;
  for (const game::RosterProblem& problem : check.problems)
    message +=
        (message.empty() ? "" : "\n") + engine::FormatSourceError({gameIni.fileName(), problem.line}, problem.message);
  if (!message.empty()) throw PlayError{kExitBadSetup, message};
}

Setup Prepare(const PlayOptions& options) {
  Setup setup;
  std::error_code ec;
  if (!fs::is_directory(options.game, ec))
    throw PlayError{kExitBadSetup, options.game.string() + ": no such game folder"};
  std::string error;
  if (!PlayConfig::Load(options.game, setup.config, error)) throw PlayError{kExitBadSetup, error};
  CheckCharacters(options.game, setup.config.engine.file);
  setup.startScene = options.scene.value_or(setup.config.engine.startScene);
  // Scene names become file names under scenes/; one may not point elsewhere.
  if (!engine::IsPlainFileName(setup.startScene))
    throw PlayError{kExitBadSetup, "the scene name \"" + setup.startScene + "\" is not a plain name"};
  setup.dataDir = options.dataDir.value_or(engine::Paths::DefaultDataDir(setup.config.engine.id));
  if (!fs::create_directories(setup.dataDir, ec) && ec)
    throw PlayError{kExitBadSetup, setup.dataDir.string() + ": the data directory cannot be made: " + ec.message()};
  setup.screenshotDir = options.screenshotDir.value_or(setup.dataDir / "screenshots");
  return setup;
}

// Databases missing or older than their sources: the maker would play what they changed away.
void WarnOfUnbuiltDatabases(const fs::path& game, std::ostream& err) {
  for (const Diagnostic& problem : CheckBuiltDatabases(game, nullptr).problems)
    err << "koma play: warning: " << problem.ToString() << "\n";
}

// The --input script, checked against the conditions the game layer gave `engine`.
std::optional<engine::headless::InputScript> LoadScript(const PlayOptions& options, engine::Engine& engine) {
  if (!options.input) return std::nullopt;
  engine::headless::InputScript script;
  std::string error;
  if (!engine::headless::InputScript::Load(*options.input, engine::headless::ConditionAliases::Of(engine), script,
                                           error))
    throw PlayError{kExitBadSetup, error};
  return script;
}

// The window the last windowed run ended in, from the player's settings (read before the
// engine opens them: the window opens first).
std::optional<engine::ScreenRect> KeptWindowPlace(const Setup& setup) {
  engine::KeyValueStore prefs;
  prefs.Open(setup.dataDir / "prefs.json");
  return ParseWindowPlace(prefs.GetString(game::pref_keys::kWindowPlace, ""));
}

// Without --window or --fullscreen the window opens where the last run left it, or the first
// time as large as the display holds, up to the design frame.
void PlaceWindow(engine::SdlPlatformOptions& window, const std::optional<engine::ScreenRect>& kept) {
  window.placeWindow = [kept](const engine::ScreenRect& usable, const engine::WindowBorders& borders) {
    return kept ? KeptWindow(*kept, usable, borders) : FirstWindow(usable, borders, {1920, 1080});
  };
}

std::unique_ptr<engine::Platform> MakePlatform(const PlayOptions& options, const Setup& setup) {
  if (options.headless) {
    engine::headless::HeadlessOptions headless;
    headless.fixedDt = options.fixedDt;
    headless.window = options.window;
    headless.outputFolder = setup.screenshotDir;
    headless.drawEveryFrame = options.drawEveryFrame;
    return std::make_unique<HeadlessPlatform>(std::move(headless));
  }
  engine::SdlPlatformOptions window;
  window.width = options.window.width;
  window.height = options.window.height;
  window.fullscreen = options.fullscreen;
  if (!setup.config.engine.title.empty()) window.title = setup.config.engine.title;
  if (!options.windowGiven) PlaceWindow(window, KeptWindowPlace(setup));
  std::string error;
  auto platform = engine::CreateSdlPlatform(window, &error);
  if (!platform) throw PlayError{kExitBadSetup, "no window can be opened: " + error};
  return platform;
}

// The engine's files, the game's settings and what the command line asks of the game.
void Configure(engine::Engine& engine, const PlayOptions& options, const Setup& setup, std::ostream& err) {
  // What runs killed between a write and its rename left in the player's own folder (a
  // --screenshot-dir elsewhere may hold files of others, and is left alone).
  engine::RemoveStaleTemporaryFiles(setup.dataDir);
  engine.log.SetVerbose(options.verbose);
  if (!engine.log.OpenFile(setup.dataDir / "koma.log")) {
    err << "koma play: " << (setup.dataDir / "koma.log").string() << ": cannot be opened; logging to stderr only\n";
    engine.log.SetVerbose(true);
  }
  engine.prefs.Open(setup.dataDir / "prefs.json");
  engine.time.idleFrameRate = setup.config.engine.idleFrameRate;
  const engine::IniFile& ini = setup.config.engine.file;
  for (const std::string& section : ini.Sections())
    for (const std::string& key : ini.Keys(section)) engine.settings[section + "." + key] = *ini.Get(section, key);
  // Run settings the game may read: autoplay (scenes that play on their own) and headless.
  // The story of an autoplay run is played by the driver installed for it.
  engine.settings[game::pref_keys::kRunAutoplay] = options.autoplay ? "1" : "0";
  if (options.autoplay) engine.SetService<game::StoryDriver>(std::make_shared<AutoplayDriver>(engine.app));
  engine.settings[game::pref_keys::kRunHeadless] = options.headless ? "1" : "0";
  if (!options.windowGiven)
    engine.settings[game::pref_keys::kRunStoredScreen] =
        !options.headless && KeptWindowPlace(setup) ? game::pref_keys::kRunStoredScreenModeOnly : "1";
  if (options.lang) {
    engine.prefs.SetInt(game::pref_keys::kLangIdx, *options.lang);
    engine.settings[game::pref_keys::kRunLang] = std::to_string(*options.lang);
  }
  // The cut hand-over the story scene takes when it starts. The scene number and name are
  // handed over empty: the story's restore takes them from the scene the cut lies in.
  if (options.cut) {
    engine.prefs.SetInt(game::pref_keys::kCutNo, *options.cut);
    engine.prefs.SetInt(game::pref_keys::kSceneNo, 0);
    engine.prefs.SetString(game::pref_keys::kSceneName, "");
  }
  engine::InstallRenderPipeline(engine);
}

void WriteLastReport(engine::Engine& engine, const fs::path& file) {
  std::string error;
  if (!engine::WriteStateReport(engine, file, error)) throw PlayError{kExitRunFailed, error};
}

// A window's web views are shown by the helper program, laid into the game's window on X11 and
// elsewhere kept above it where it lies on the screen; a headless run keeps the engine's
// default, a view that shows nothing and records its address. The platform outlives the engine.
void InstallWebViews(engine::Engine& engine, const engine::Platform& platform, bool headless) {
  if (headless) return;
  const unsigned long window = engine::SdlX11WindowOf(platform);
  auto origin = [&platform] {
    const engine::Vec2 at = engine::SdlWindowPositionOf(platform);
    return services::webview::PixelPoint{static_cast<int>(at.x), static_cast<int>(at.y)};
  };
  engine.SetService(std::make_shared<services::webview::WebViewMaker>(
      services::webview::WebViewMaker{[window, origin]() -> std::unique_ptr<services::webview::WebView> {
        return std::make_unique<services::webview::HelperWebView>(services::webview::HelperWebView::DefaultHelper(),
                                                                  window, origin);
      }}));
}

// Self-voicing's speech, which also reads out each button keyboard or pad focus lands on; a
// headless run writes each utterance to speech.jsonl beside its screenshots, where tests and
// makers' checks read what was said.
void InstallSpeech(engine::Engine& engine, const Setup& setup, bool headless) {
  auto& speech = services::speech::SpeechService::Install(engine);
  if (headless) speech.SetSink(std::make_shared<services::speech::SpeechLogFile>(setup.screenshotDir / "speech.jsonl"));
  engine.SetService(
      std::make_shared<toolkit::KeyFocusListener>(toolkit::KeyFocusListener{[&speech](const std::string& text) {
        if (!text.empty()) speech.Speak(text);
      }}));
}

// The window a windowed run that chose none ends in (unless full screen), for the next run.
void KeepWindowPlace(engine::Engine& engine, const engine::Platform& platform) {
  if (const std::optional<engine::ScreenRect> place = engine::SdlWindowPlaceOf(platform))
    engine.prefs.SetString(game::pref_keys::kWindowPlace, WindowPlaceText(*place));
}

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err, FailureReport& failure) {
  Setup setup = Prepare(options);
  failure.SetLogFile(setup.dataDir / "koma.log");
  WarnOfUnbuiltDatabases(options.game, err);
  // The start scene's pictures decode while the window's renderer starts, which takes longer.
  std::optional<engine::ScenePicturesAhead> picturesAhead;
  picturesAhead.emplace(engine::Assets(options.game), engine::Engine::SceneFileIn(options.game, setup.startScene));
  std::unique_ptr<engine::Platform> platform = MakePlatform(options, setup);
  auto* headless = dynamic_cast<HeadlessPlatform*>(platform.get());
  FrameLimit limited(*platform, options.frames);
  std::optional<WatchedPlatform> watched;
  if (options.watch) watched.emplace(limited, options.game, headless != nullptr, out, err);
  std::optional<Autoplay> autoplay;
  engine::Engine engine(watched ? static_cast<engine::Platform*>(&*watched) : &limited,
                        engine::Paths{options.game, setup.dataDir});
  InstallGameLayer(engine);
  std::optional<engine::headless::InputScript> script = LoadScript(options, engine);
  Configure(engine, options, setup, err);
  InstallWebViews(engine, *platform, headless != nullptr);
  InstallSpeech(engine, setup, headless != nullptr);

  if (!engine.LoadSceneNow(setup.startScene)) throw PlayError{kExitRunFailed, engine.error()};
  picturesAhead.reset();
  if (headless) {
    if (options.autoplay) {
      autoplay.emplace(*headless, setup.screenshotDir, options.autoplayLimit, out, err);
      headless->SetFrameObserver([&](engine::Engine& e) { autoplay->AfterFrame(e); });
      headless->SetInputFeeder([&](engine::Engine& e) { autoplay->BeforeFrame(e); });
    }
    headless->Start(engine, std::move(script));
  }
  int code = engine.Run();
  if (!engine.error().empty()) failure(engine.error());
  if (!options.windowGiven) KeepWindowPlace(engine, *platform);
  if (options.report) WriteLastReport(engine, *options.report);
  if (autoplay) {
    if (autoplay->stoppedAtLimit())
      out << "autoplay: stopped after " << options.autoplayLimit << " s of game time without progress\n";
    out << "screenshots: " << setup.screenshotDir.string() << "\n";
  }
  return code;
}

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  FailureReport failure(options, err);
  try {
    return Play(options, out, err, failure);
  } catch (const PlayError& e) {
    failure(e.message);
    return e.code;
  } catch (const std::exception& e) {
    failure(std::string("the run failed: ") + e.what());
    return kExitRunFailed;
  }
}

}  // namespace koma::tools
