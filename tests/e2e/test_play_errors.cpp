// `koma play` refuses bad input with one clear message naming the file (and line) and a
// non-zero exit, and never crashes: bad scenes, scripts, game folders and options.
#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

// A table of bad inputs drives the main test: each row spoils a new fixture or builds bad
// arguments, koma runs with them, and its exit code and stderr are compared with the row. In the
// table, code 1 goes with faults met while scenes load or play, and code 2 with faults in the
// script, the game folder, the data folder or the way options are combined. A separate test checks
// that a script is read to its end before anything plays.
constexpr int kAnyNonZero = -2;  // an option refused by the command-line parser

// Both functions get the same fixture, `prepare` first. The message is a function because it holds
// paths that are known only once the fixture exists.
struct BadCase {
  const char* name;
  // Spoils the fixture and gives the arguments.
  std::function<std::vector<std::string>(const PlayFixture&)> prepare;
  // The exact code, or kAnyNonZero for any above 0. A POSIX exit status lies between 0 and 255, so
  // the negative marker cannot be mistaken for one.
  int exitCode;
  // What stderr must contain.
  std::function<std::string(const PlayFixture&)> message;
};

std::string Scene(const std::string& componentLine) {
  return "<scene>\n  <object name=\"A\">\n    " + componentLine + "\n  </object>\n</scene>\n";
}

// The script becomes in.jsonl in the fixture's root, the path that the messages about scripts must
// name. A frame lasts 0.25 s, so waits and timeouts come out the same on any machine.
std::vector<std::string> WithScript(const PlayFixture& fx, const std::string& script) {
  return fx.Headless({"--fixed-dt", "0.25", "--input", fx.Write("in.jsonl", script).string()});
}

// Messages are expected to carry the full path, not one relative to the game folder.
std::string InGame(const PlayFixture& fx, const std::string& relative) { return (fx.game() / relative).string(); }

const BadCase kCases[] = {
    {"unknown component type",
     [](const PlayFixture& fx) {
       // The game opens this scene when no --scene is given, so overwriting it is enough to spoil
       // the start.
       fx.Write("game/scenes/first.xml", Scene("<component type=\"Nope\"/>"));
       return fx.Headless({"--frames", "1"});
     },
     1, [](const PlayFixture& fx) { return InGame(fx, "scenes/first.xml") + ":3: unknown component type \"Nope\""; }},
    {"unknown field",
     [](const PlayFixture& fx) {
       fx.Write("game/scenes/first.xml", Scene("<component type=\"Camera\" zoom=\"2\"/>"));
       return fx.Headless({"--frames", "1"});
     },
     1, [](const PlayFixture& fx) { return InGame(fx, "scenes/first.xml") + ":3: unknown field \"zoom\" of Camera"; }},
    {"bad field value",
     [](const PlayFixture& fx) {
       fx.Write("game/scenes/first.xml", Scene("<component type=\"Camera\" orthographicSize=\"big\"/>"));
       return fx.Headless({"--frames", "1"});
     },
     1,
     [](const PlayFixture& fx) {
       return InGame(fx, "scenes/first.xml") + ":3: bad value for field \"orthographicSize\" of Camera";
     }},
    {"malformed XML",
     [](const PlayFixture& fx) {
       fx.Write("game/scenes/first.xml", "<scene>\n  <object name=\"A\">\n  </objekt>\n</scene>\n");
       return fx.Headless({"--frames", "1"});
     },
     1, [](const PlayFixture& fx) { return InGame(fx, "scenes/first.xml") + ":3: malformed XML"; }},
    {"missing start scene",
     [](const PlayFixture& fx) {
       // No frame limit is given: the run has to end by itself because the scene is missing.
       return fx.Headless({"--scene", "nosuch"});
     },
     1, [](const PlayFixture& fx) { return InGame(fx, "scenes/nosuch.xml") + ": scene \"nosuch\" not found"; }},
    {"missing scene reached mid-run",
     [](const PlayFixture& fx) {
       // A copy of the demo without its title: the loading scene opens it a second after the
       // start.
       const std::filesystem::path demo = fx.root() / "demo";
       // The demo is used because its loading scene moves on to another without any input. It is
       // copied first, since the file removed next would otherwise be missing from the build that
       // other tests play.
       std::filesystem::copy(std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo", demo,
                             std::filesystem::copy_options::recursive);
       std::filesystem::remove(demo / "scenes" / "opentheme.xml");
       // 20 frames of 0.25 s are 5 s of play, well past the one second after which the title is
       // opened. The arguments are written out because the game is the copy, not the fixture's
       // own.
       return std::vector<std::string>{"play",       "--game",     demo.string(), "--data-dir", fx.data().string(),
                                       "--headless", "--fixed-dt", "0.25",        "--frames",   "20"};
     },
     1,
     [](const PlayFixture& fx) {
       return (fx.root() / "demo" / "scenes" / "opentheme.xml").string() + ": scene \"opentheme\" not found";
     }},
    {"invalid JSON line", [](const PlayFixture& fx) { return WithScript(fx, "{\"frames\": 1}\n{\"frames\": \n"); }, 2,
     [](const PlayFixture& fx) { return fx.root().string() + "/in.jsonl:2: not valid JSON"; }},
    {"unknown step", [](const PlayFixture& fx) { return WithScript(fx, "{\"frames\": 1}\n\n{\"jump\": 3}\n"); }, 2,
     [](const PlayFixture& fx) { return fx.root().string() + "/in.jsonl:3: unknown step \"jump\""; }},
    {"unknown key", [](const PlayFixture& fx) { return WithScript(fx, Playthrough().Key("Hyper").Script()); }, 2,
     [](const PlayFixture& fx) { return fx.root().string() + "/in.jsonl:1: unknown key \"Hyper\""; }},
    // The game's "cut" condition is known, and checked, when the script is read.
    {"cut that is no whole number",
     [](const PlayFixture& fx) { return WithScript(fx, "{\"until\": {\"cut\": \"3\"}}\n"); }, 2,
     [](const PlayFixture& fx) { return fx.root().string() + "/in.jsonl:1: the cut number must be a whole number"; }},
    {"missing UI object",
     [](const PlayFixture& fx) { return WithScript(fx, Playthrough().Frames(1).Click("Menu/Start").Script()); }, 1,
     [](const PlayFixture& fx) { return fx.root().string() + "/in.jsonl:2: click \"Menu/Start\": no such UI object"; }},
    {"until timeout",
     [](const PlayFixture& fx) { return WithScript(fx, Playthrough().UntilScene("never", 0.5).Script()); }, 1,
     [](const PlayFixture& fx) {
       // The 0.5 s limit is two frames of 0.25 s, and no scene of that name ever comes.
       return fx.root().string() + "/in.jsonl:1: until scene \"never\": timed out after 0.5 s";
     }},
    {"missing input script",
     [](const PlayFixture& fx) {
       return fx.Headless({"--input", (fx.game() / "missing.jsonl").string()});
     },
     2, [](const PlayFixture& fx) { return InGame(fx, "missing.jsonl") + ": the input script cannot be read"; }},
    {"input script that never ends",
     [](const PlayFixture& fx) {
       // This device can be opened and read without end, so a program that first read the whole
       // script would never get to an error; the kind of file has to be checked before.
       return fx.Headless({"--input", "/dev/zero"});
     },
     2, [](const PlayFixture&) { return std::string("/dev/zero: the input script is not a regular file"); }},
    {"missing game folder",
     [](const PlayFixture& fx) {
       return std::vector<std::string>{"play", "--game", (fx.game() / "nowhere").string(), "--headless"};
     },
     2, [](const PlayFixture& fx) { return InGame(fx, "nowhere") + ": no such game folder"; }},
    {"broken game.ini",
     [](const PlayFixture& fx) {
       fx.Write("game/game.ini", "[game]\nid koma-test\n");
       return fx.Headless({"--frames", "1"});
     },
     2, [](const PlayFixture& fx) { return InGame(fx, "game.ini") + ":2: expected \"[section]\" or \"key = value\""; }},
    {"game id that leaves the data folder",
     [](const PlayFixture& fx) {
       fx.Write("game/game.ini", "[game]\nid = ../../elsewhere\n");
       // The expected message stops before the permitted characters, so a change to that list does
       // not touch this row.
       return std::vector<std::string>{"play", "--game", fx.game().string(), "--headless", "--frames", "1"};
     },
     2, [](const PlayFixture& fx) { return InGame(fx, "game.ini") + ":2: the id \"../../elsewhere\" may hold only"; }},
    {"scene name that leaves the scenes folder",
     [](const PlayFixture& fx) {
       // The name itself is refused, with code 2; a plain name whose file is missing gives 1, as
       // in "missing start scene".
       return fx.Headless({"--scene", "../game"});
     },
     2, [](const PlayFixture&) { return std::string("the scene name \"../game\" is not a plain name"); }},
    {"data directory that cannot be made",
     [](const PlayFixture& fx) {
       // A directory cannot be made below a plain file whatever rights the user has, so this fails
       // even for root.
       fx.Write("blocker", "a file where the data directory should be");
       return std::vector<std::string>{
           "play", "--game", fx.game().string(), "--data-dir", (fx.root() / "blocker" / "data").string(), "--headless"};
     },
     2,
     [](const PlayFixture& fx) {
       return (fx.root() / "blocker" / "data").string() + ": the data directory cannot be made";
     }},
    {"script without --headless",
     [](const PlayFixture& fx) {
       // The script itself is valid, which leaves the missing --headless as the only fault.
       return std::vector<std::string>{"play", "--game", fx.game().string(), "--input",
                                       fx.Write("in.jsonl", Playthrough().Frames(1).Script()).string()};
     },
     2, [](const PlayFixture&) { return std::string("--input, --fixed-dt and --screenshot-dir need --headless"); }},
    {"drawing every frame without --headless",
     [](const PlayFixture& fx) {
       return std::vector<std::string>{"play", "--game", fx.game().string(), "--draw-every-frame"};
     },
     2, [](const PlayFixture&) { return std::string("--draw-every-frame needs --headless (a window always does)"); }},
    {"autoplay with a script",
     [](const PlayFixture& fx) {
       // This also lacks --headless, as in the row on scripts above, yet the clash with --autoplay
       // is what must be named.
       return std::vector<std::string>{
           "play",       "--game",  fx.game().string(),
           "--autoplay", "--input", fx.Write("in.jsonl", Playthrough().Frames(1).Script()).string()};
     },
     2, [](const PlayFixture&) { return std::string("--autoplay plays on its own and takes no --input"); }},
    {"bad window size",
     [](const PlayFixture& fx) {
       // The height is missing after the x. The parser refuses this, so the row asks for no
       // particular exit code.
       return fx.Headless({"--window", "1280x"});
     },
     kAnyNonZero,
     [](const PlayFixture&) { return std::string("--window: expected WIDTHxHEIGHT such as 1280x720, not 1280x"); }},
    {"language out of range",
     [](const PlayFixture& fx) {
       // The config panel's tests start with language 3, so 4 is the first value past the range.
       return fx.Headless({"--lang", "4"});
     },
     kAnyNonZero, [](const PlayFixture&) { return std::string("--lang"); }},
};

TEST(PlayErrors, EachBadInputExitsNonZeroWithAMessageNamingItsSource) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row, since `prepare` may overwrite game files that would spoil the
    // rows after it.
    PlayFixture fx;
    const auto args = c.prepare(fx);
    // The limit of 30 s turns a run that hangs into a failure of its row.
    ProcessResult r = RunKoma(args, 30);
    EXPECT_FALSE(r.timedOut);
    // A process killed by a signal has no exit code of its own, so a crash is checked for
    // separately.
    EXPECT_EQ(r.signal, 0) << "crashed: " << Describe(r);
    if (c.exitCode == kAnyNonZero) EXPECT_GT(r.exitCode, 0) << Describe(r);
    else EXPECT_EQ(r.exitCode, c.exitCode) << Describe(r);
    const std::string message = c.message(fx);
    // The message may stand anywhere in stderr, so text before or after it does not matter.
    EXPECT_NE(r.err.find(message), std::string::npos) << "wanted: " << message << "\n" << Describe(r);
  }
}

TEST(PlayErrors, ABadScriptStopsTheRunBeforeItsFirstFrame) {
  PlayFixture fx;
  const auto report = fx.out() / "last.json";
  auto args = WithScript(fx, "{\"frames\": 1}\n{\"report\": \"early\"}\n{\"nonsense\": 1}\n");
  args.insert(args.end(), {"--report", report.string()});
  ProcessResult r = RunKoma(args);
  EXPECT_EQ(r.exitCode, 2) << Describe(r);
  EXPECT_FALSE(std::filesystem::exists(fx.out() / "early.json"));
  // The report asked for on the command line must be absent too, so the refused run leaves neither
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
}  // namespace koma::e2e
