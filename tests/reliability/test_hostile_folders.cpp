// `koma play` on game folders made to harm the player: names that climb out of the folder,
// links out of it for each reader, files that are not files, nesting without end. Every run
// ends within its time limit, with a message naming what was refused, and nothing from outside
// the folder reaches the player's data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace koma {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::ChildResult;
using testing::ChildWait;
using testing::Describe;

// A game folder made from the demo game (hard links: the demo's files are never written, as
// every change first removes the file it changes), with a data folder and a folder outside both
// holding what the links point at.
class HostileGame {
 public:
  // Hard links cannot cross file systems, so the temporary folder must be on the same one as the
  // build folder, or the copy throws. The data folder is not made here: a case that needs
  // something in it creates it first.
  HostileGame() {
    fs::copy(fs::path(KOMA_BINARY_DIR) / "games" / "demo", game(),
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    fs::create_directories(outside());
  }
  fs::path game() const { return dir_.path() / "game"; }
  fs::path data() const { return dir_.path() / "data"; }
  fs::path out() const { return dir_.path() / "out"; }
  fs::path outside() const { return dir_.path() / "outside"; }
  fs::path In(const std::string& relative) const { return game() / relative; }

  // Moves the game's file out of the folder and leaves a link to it in its place: followed,
  // the link would give a run that works as if nothing were wrong.
  void LinkOut(const std::string& relative) const {
    // Only the last part of the name is kept: scenes/parts/ingame_ui.xml becomes
    // outside/ingame_ui.xml. Two files of the same name from different folders would therefore
    // replace each other.
    const fs::path moved = outside() / fs::path(relative).filename();
    // Renaming moves this game's name for the file only; the demo keeps its own name for the same
    // data.
    fs::rename(In(relative), moved);
    fs::create_symlink(moved, In(relative));
  }
  void LinkTo(const std::string& relative, const fs::path& target) const {
    fs::remove(In(relative));
    fs::create_symlink(target, In(relative));
  }
  // Also serves for a name the game does not have, as remove does nothing then.
  void Fifo(const std::string& relative) const {
    fs::remove(In(relative));
    ASSERT_EQ(::mkfifo(In(relative).c_str(), 0600), 0);
  }
  void Write(const std::string& relative, const std::string& text) const {
    // Opening the existing name for writing would empty the data it shares with the demo. Removing
    // it first makes the stream create a separate file.
    fs::remove(In(relative));
    std::ofstream(In(relative)) << text;
  }
  // Every file of a game folder's subfolder with the extension, in name order.
  std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension) const {
    // The names are gathered in full before the caller changes anything, so renaming or replacing
    // the files cannot disturb the directory walk. They are relative to the game folder, ready to
    // be passed to LinkOut, LinkTo or Fifo.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(In(folder)))
      if (entry.path().extension() == extension) found.push_back(folder + "/" + entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting makes each run treat the files alike.
    std::sort(found.begin(), found.end());
    return found;
  }

  ChildResult Play(const std::vector<std::string>& more) const {
    std::vector<std::string> args = {(fs::path(KOMA_BINARY_DIR) / "koma").string(),
                                     "play",
                                     "--game",
                                     game().string(),
                                     "--data-dir",
                                     data().string(),
                                     "--headless",
                                     "--screenshot-dir",
                                     out().string(),
                                     "--fixed-dt",
                                     "0.25"};
    // The case's own options follow the common ones, so a case chooses the scene, the length of
    // the run or the input script without repeating the folders.
    args.insert(args.end(), more.begin(), more.end());
    ChildWait wait;
    wait.limitSeconds = 60;  // a hang shows as a timed-out run, not as a stuck test
    return ChildProcess::Start(args).Wait(wait);
  }
  std::string Log() const {
    // If the run made no log, the stream fails to open and the result is an empty string, not an
    // error.
    std::ifstream in(data() / "koma.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  testing::TempDir dir_;
};

const std::vector<std::string> kAutoplay = {"--autoplay", "--autoplay-limit", "5"};
const std::vector<std::string> kInGame = {"--scene", "gamestart", "--frames", "8"};

std::string Nested(int depth) {
  std::string xml = "<scene>\n";
  for (int i = 0; i < depth; ++i) xml += "<object name=\"o\">";
  for (int i = 0; i < depth; ++i) xml += "</object>";
  return xml + "\n</scene>\n";
}

// One row of the table. The test calls prepare before the run and message after it; both take the
// game because its paths lie in a temporary folder and differ from case to case.
struct HostileCase {
  const char* name;
  // Spoils the game and gives the options of the run.
  std::function<std::vector<std::string>(const HostileGame&)> prepare;
  // In the table below, 2 goes with a bad scene name or input script, 1 with a scene, database or
  // record file that cannot be used, and 0 with a picture, UI component, font or log file the run
  // can do without.
  int exitCode;
  // What the run's error output or log must hold.
  std::function<std::string(const HostileGame&)> message;
};

const HostileCase kCases[] = {
    {"start scene named out of the scenes folder",
     [](const HostileGame& g) {
       // Joined to the scenes folder, this name would lead to scenes/../gamedata, one level up in
       // the game folder itself.
       g.Write("game.ini", "[game]\nid = koma-demo\nstart_scene = ../gamedata\ndb_key = koma-demo-key\n");
       return kAutoplay;
     },
     2, [](const HostileGame&) { return std::string("the scene name \"../gamedata\" is not a plain name"); }},
    {"scene file linked out of the folder",
     [](const HostileGame& g) {
       g.LinkOut("scenes/opentheme.xml");
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return g.In("scenes/opentheme.xml").string() + ": the scene file lies outside"; }},
    {"included file linked out of the folder",
     [](const HostileGame& g) {
       // Needs kInGame: the included file is read by the gamestart scene, so a run that stays on
       // the title would not be sure to meet it.
       g.LinkOut("scenes/parts/ingame_ui.xml");
       return kInGame;
     },
     1,
     [](const HostileGame& g) {
       return "included file " + g.In("scenes/parts/ingame_ui.xml").string() + " lies outside the game folder";
     }},
    {"UI package picture linked out of the folder",
     [](const HostileGame& g) {
       g.LinkOut("AVGUI/title_logo.png");
       return kAutoplay;
     },
     0,
     [](const HostileGame& g) {
       return "picture " + g.In("AVGUI/title_logo.png").string() + " lies outside the package's folder";
     }},
    {"UI package component linked out of the folder",
     [](const HostileGame& g) {
       // The refused component is reported as one the package does not have, so the expected
       // message gives its name and not a path.
       g.LinkOut("AVGUI/MainThemeMain.xml");
       return kAutoplay;
     },
     0, [](const HostileGame&) { return std::string("no component \"MainThemeMain\" in UI package \"AVGUI\""); }},
    {"story database linked out of the folder",
     [](const HostileGame& g) {
       g.LinkOut("gamedata.db");
       return kAutoplay;
     },
     1,
     [](const HostileGame& g) {
       return "packaged database file " + g.In("gamedata.db").string() + ": it lies outside the game folder";
     }},
    {"picture database linked out of the folder",
     [](const HostileGame& g) {
       g.LinkOut("rsinfo.db");
       return kAutoplay;
     },
     1,
     [](const HostileGame& g) {
       return "packaged database file " + g.In("rsinfo.db").string() + ": it lies outside the game folder";
     }},
    {"fonts linked out of the folder",
     [](const HostileGame& g) {
       // All the .otf files are moved, so no other font of the folder can stand in; the message is
       // checked for one of them.
       for (const auto& font : g.FilesOf("Fonts", ".otf")) g.LinkOut(font);
       return kAutoplay;
     },
     0,
     [](const HostileGame& g) {
       return "UI font Fonts/NotoSansHans-Regular cannot be used: " + g.In("Fonts/NotoSansHans-Regular.otf").string() +
              " lies outside the game folder";
     }},
    {"story database linked to /dev/zero",
     [](const HostileGame& g) {
       // Reading /dev/zero never reaches an end, so the link has to be refused before its content
       // is read. The expected reason is the place it leads to, not the kind of file.
       g.LinkTo("gamedata.db", "/dev/zero");
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return g.In("gamedata.db").string() + ": it lies outside the game folder"; }},
    {"scene file linked to /dev/zero",
     [](const HostileGame& g) {
       g.LinkTo("scenes/opentheme.xml", "/dev/zero");
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return g.In("scenes/opentheme.xml").string() + ": the scene file lies outside"; }},
    {"included file linked to /dev/zero",
     [](const HostileGame& g) {
       g.LinkTo("scenes/parts/ingame_ui.xml", "/dev/zero");
       return kInGame;
     },
     1,
     [](const HostileGame& g) {
       return "included file " + g.In("scenes/parts/ingame_ui.xml").string() + " lies outside the game folder";
     }},
    {"fonts linked to /dev/zero",
     [](const HostileGame& g) {
       for (const auto& font : g.FilesOf("Fonts", ".otf")) g.LinkTo(font, "/dev/zero");
       return kAutoplay;
     },
     0,
     [](const HostileGame& g) {
       return "UI font Fonts/NotoSansHans-Regular cannot be used: " + g.In("Fonts/NotoSansHans-Regular.otf").string() +
              " lies outside the game folder";
     }},
    {"story database that is a FIFO",
     [](const HostileGame& g) {
       // Opening a FIFO to read normally waits for a writer, and none comes here. A reader that
       // opened it without looking at its type would show up as a run stopped by the time limit.
       g.Fifo("gamedata.db");
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return g.In("gamedata.db").string() + ": it is not a regular file"; }},
    {"picture database that is a FIFO",
     [](const HostileGame& g) {
       g.Fifo("rsinfo.db");
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return g.In("rsinfo.db").string() + ": it is not a regular file"; }},
    {"scene file that is a FIFO",
     [](const HostileGame& g) {
       g.Fifo("scenes/opentheme.xml");
       return kAutoplay;
     },
     1,
     [](const HostileGame& g) {
       return g.In("scenes/opentheme.xml").string() + ": the scene file is not a regular file";
     }},
    {"included file that is a FIFO",
     [](const HostileGame& g) {
       g.Fifo("scenes/parts/ingame_ui.xml");
       return kInGame;
     },
     1,
     [](const HostileGame& g) {
       return "included file " + g.In("scenes/parts/ingame_ui.xml").string() + " is not a regular file";
     }},
    {"fonts that are FIFOs",
     [](const HostileGame& g) {
       for (const auto& font : g.FilesOf("Fonts", ".otf")) g.Fifo(font);
       return kAutoplay;
     },
     0,
     [](const HostileGame& g) {
       return "UI font Fonts/NotoSansHans-Regular cannot be used: " + g.In("Fonts/NotoSansHans-Regular.otf").string() +
              " is not a regular file";
     }},
    {"input script that is a FIFO",
     [](const HostileGame& g) {
       g.Fifo("input.jsonl");
       return std::vector<std::string>{"--input", g.In("input.jsonl").string()};
     },
     2, [](const HostileGame& g) { return g.In("input.jsonl").string() + ": the input script is not a regular file"; }},
    {"input script that is /dev/zero",
     [](const HostileGame&) {
       // The path is given on the command line and lies outside the game folder, which is allowed
       // for an input script; it is refused only for its type.
       return std::vector<std::string>{"--input", "/dev/zero"};
     },
     2, [](const HostileGame&) { return std::string("/dev/zero: the input script is not a regular file"); }},
    {"record file that is a FIFO",
     [](const HostileGame& g) {
       // The game's constructor makes no data folder, and mkfifo does not create missing parents.
       fs::create_directories(g.data());
       // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return
       // the options.
       EXPECT_EQ(::mkfifo((g.data() / "userinfo.db").c_str(), 0600), 0);
       return kAutoplay;
     },
     1, [](const HostileGame& g) { return (g.data() / "userinfo.db").string() + ": it is not a regular file"; }},
    {"log file that is a FIFO",
     [](const HostileGame& g) {
       fs::create_directories(g.data());
       EXPECT_EQ(::mkfifo((g.data() / "koma.log").c_str(), 0600), 0);
       return kAutoplay;
     },
     0,
     [](const HostileGame& g) {
       return (g.data() / "koma.log").string() + ": cannot be opened; logging to stderr only";
     }},
    {"10,000 nested objects",
     [](const HostileGame& g) {
       // Far above the limit of 64 named in the message, so a reader that recursed without a limit
       // would go 10000 levels deep.
       g.Write("scenes/opentheme.xml", Nested(10000));
       return kAutoplay;
     },
     1, [](const HostileGame&) { return std::string("opentheme.xml:2: elements nested more than 64 deep"); }},
};

TEST(HostileFolders, EachRunEndsWithAClearMessageAndTakesNothingFromOutside) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the damage of one is gone before the next starts.
    HostileGame g;
    const std::vector<std::string> options = c.prepare(g);
    const ChildResult r = g.Play(options);
    // A run stopped by the limit has no exit code worth comparing, so the test ends here; the
    // checks below use EXPECT and let the other cases go on.
    ASSERT_FALSE(r.timedOut) << Describe(r);
    EXPECT_EQ(r.signal, 0) << "crashed: " << Describe(r);
    EXPECT_EQ(r.exitCode, c.exitCode) << Describe(r);
    const std::string message = c.message(g);
    // The error output is searched first, and the log is read only if the message is not there.
    // The order matters for the case whose log is a FIFO: opening that to read would wait for a
    // writer.
    EXPECT_TRUE(r.err.find(message) != std::string::npos || g.Log().find(message) != std::string::npos)
        << "wanted: " << message << "\n"
        << Describe(r);
    // What was moved out was never copied in: no copy of a packaged database came from there.
    for (const char* packaged : {"gamedata.db", "rsinfo.db"}) {
      // Checked only where the packaged file has become a link or a FIFO. In the other cases it is
      // still a regular file, and a copy in the data folder is the normal result of a run.
      // symlink_status looks at the link itself; following it would find the moved file and skip
      // the check.
      if (!fs::is_regular_file(fs::symlink_status(g.In(packaged)))) {
        EXPECT_FALSE(fs::exists(g.data() / packaged)) << packaged;
      }
    }
  }
}

}  // namespace
}  // namespace koma
