// The maker's path end to end on a game made by `koma new`: it lints clean and plays to its end;
// a story line changed and built again is what the player shows at its cut, and before the
// build the player warns that it would play the old story; the console of a run shows warnings
// while the game's log keeps every line; a windowed run that cannot start leaves its message in
// that log, whose path its dialog names; `koma new` and `koma package` refuse what they cannot
// make whole.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A game made by `koma new` in a temporary folder, with a data directory beside it.
class NewGame {
 public:
  NewGame() : made_(RunKoma({"new", game().string()})) {}
  const ProcessResult& made() const { return made_; }
  fs::path game() const { return dir_.path() / "lantern"; }
  fs::path data() const { return dir_.path() / "data"; }
  fs::path story() const { return game() / "story" / "first.story"; }
  fs::path Write(const std::string& relative, const std::string& text) const { return dir_.Write(relative, text); }
  std::vector<std::string> Play(std::vector<std::string> more) const {
    std::vector<std::string> args = {"play", "--game", game().string(), "--data-dir", data().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  ProcessResult Build() const {
    return RunKoma({"build", (game() / "story").string(), "-o", (game() / "gamedata.db").string(), "--key-from",
                    (game() / "game.ini").string()});
  }

 private:
  engine::testing::TempDir dir_;
  ProcessResult made_;
};

// The first dialogue line of a story source and the cut it belongs to, counted from its "*" lines.
struct StoryLine {
  std::string line;
  int cut = -1;
};

StoryLine FirstTextLine(const std::string& source) {
  std::istringstream in(source);
  int cut = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("*", 0) == 0) ++cut;
    if (line.rfind("text:", 0) == 0) return {line, cut};
  }
  return {};
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(MakingAGame, ANewGameChangedLintsCleanAndPlaysToItsEndShowingTheChange) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  std::string source = ReadText(fx.story());
  const StoryLine first = FirstTextLine(source);
  ASSERT_GE(first.cut, 0) << source;
  const std::string mine = "A line of my own, written after koma new.";
  Replace(source, first.line, "text: " + mine);
  fx.Write("lantern/story/first.story", source);

  // Not built yet: the player says it would play the story as it was.
  const ProcessResult stale = RunKoma(fx.Play({"--headless", "--frames", "1"}));
  EXPECT_EQ(stale.exitCode, 0) << Describe(stale);
  EXPECT_NE(stale.err.find((fx.game() / "gamedata.db").string() + ": older than " + fx.story().string()),
            std::string::npos)
      << Describe(stale);

  const ProcessResult built = fx.Build();
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  const ProcessResult linted = RunKoma({"lint", fx.game().string()});
  EXPECT_EQ(linted.exitCode, 0) << Describe(linted);
  EXPECT_EQ(linted.err, "") << Describe(linted);

  const fs::path last = fx.data() / "last.json";
  const ProcessResult played = RunKoma(fx.Play({"--autoplay", "--report", last.string()}));
  ASSERT_EQ(played.exitCode, 0) << Describe(played);
  EXPECT_EQ(played.out.find("stopped after"), std::string::npos) << played.out;
  EXPECT_EQ(Director(ReadJson(last), "isTheEnd"), true) << played.out;

  // At the changed line's cut the player shows the new line, and the template's is gone.
  const PlaythroughResult atCut = koma::testing::RunPlaythrough(
      Playthrough().Wait(3).Report("shown"), fx.data() / "script.jsonl",
      fx.Play({"--headless", "--scene", "gamestart", "--cut", std::to_string(first.cut)}), fx.data() / "screenshots");
  ASSERT_EQ(atCut.exitCode, 0) << Describe(atCut);
  const std::string report = atCut.Report("shown").dump();
  EXPECT_NE(report.find(mine), std::string::npos) << report.substr(0, 2000);
  EXPECT_EQ(report.find(first.line.substr(first.line.find(':') + 2)), std::string::npos);
}

// A character of the maker's own, `id`, made from the template's: its files, named for it, in
// L2D/<id>/, and (`placed`) its root in the story scene's characters part.
void AddCharacterLikeMori(const NewGame& fx, const std::string& id, bool placed = true) {
  fs::create_directories(fx.game() / "L2D" / id);
  for (const char* file : {"anim", "miko", "casual"})
    fs::copy_file(fx.game() / "L2D" / "mori" / ("mori_" + std::string(file) + ".json"),
                  fx.game() / "L2D" / id / (id + "_" + file + ".json"));
  if (!placed) return;
  const fs::path part = fx.game() / "scenes" / "parts" / "characters.xml";
  std::string scene = ReadText(part);
  const std::string root =
      "    <object name=\"L2DM_" + id + "\" tag=\"L2DM_" + id + "\">\n" + "      <component type=\"L2DModelCtrl\"/>\n" +
      "      <component type=\"AudioSource\" playOnAwake=\"false\"/>\n" + "      <object name=\"L2DD_" + id + "\">\n" +
      "        <component type=\"MeshRenderer\" materialColor=\"1 1 1 0\"/>\n" +
      "        <component type=\"L2DFadeCtrl\"/>\n" + "        <component type=\"ObjMoveCtrl\"/>\n" +
      "      </object>\n" + "      <object name=\"" + id + "_miko\">\n" +
      "        <component type=\"RigModel\" model=\"L2D/" + id + "/" + id + "_miko\" display=\"L2DD_" + id + "\"/>\n" +
      "        <component type=\"Animator\" asset=\"L2D/" + id + "/" + id + "_anim\"/>\n" +
      "        <component type=\"L2DParamsCtrl\"/>\n" + "      </object>\n" + "    </object>\n";
  const size_t end = scene.rfind("  </object>\n</scene>");
  ASSERT_NE(end, std::string::npos) << scene;
  scene.insert(end, root);
  fx.Write("lantern/scenes/parts/characters.xml", scene);
}

TEST(MakingAGame, ACharacterAddedByNameIsShownAndSpeaksWithItsOwnVoice) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  // Two characters beside the template's one; the third is the one the story shows.
  for (const char* id : {"aoi", "kai"}) AddCharacterLikeMori(fx, id);
  std::string ini = ReadText(fx.game() / "game.ini");
  Replace(ini, "\nnames = mori\n", "\nnames = mori, aoi, kai\n");
  fx.Write("lantern/game.ini", ini);
  fs::create_directories(fx.game() / "Sound" / "Voice");
  fs::copy_file(fx.game() / "Sound" / "UISE" / "UI_VolTest.ogg", fx.game() / "Sound" / "Voice" / "kai_001.ogg");
  std::string source = ReadText(fx.story());
  const std::string line = "Kai here, the third of us, speaking in my own voice.";
  Replace(source, "*\nend\n",
          "* l2dname=kai l2dvoice=kai_001\nname: Kai\ntext: " + line +
              "\nmodel name=kai pose=miko visible=true posX=300 scale=1 opaValue=1 face=smile\n\n*\nend\n");
  fx.Write("lantern/story/first.story", source);
  // Its parallel Japanese file pairs a cut with each of the main file's: Kai's takes the main text.
  std::string japanese = ReadText(fx.game() / "story" / "first.jp.story");
  ASSERT_TRUE(japanese.ends_with("\n*\n")) << japanese;
  fx.Write("lantern/story/first.jp.story", japanese + "\n*\n");
  // Kai's cut, counted from the "*" lines, and the line of her model command.
  int kaiCut = -1, kaiLine = 0, number = 0;
  std::istringstream in(source);
  for (std::string text; std::getline(in, text) && !kaiLine;) {
    ++number;
    if (text.rfind("*", 0) == 0) ++kaiCut;
    if (text.rfind("model name=kai", 0) == 0) kaiLine = number;
  }

  const ProcessResult built = fx.Build();
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  const ProcessResult linted = RunKoma({"lint", fx.game().string()});
  EXPECT_EQ(linted.exitCode, 0) << Describe(linted);
  EXPECT_EQ(linted.err, "") << Describe(linted);

  // From the cut before, one advance brings Kai's line: Kai comes on and her voice plays.
  const PlaythroughResult r = koma::testing::RunPlaythrough(
      Playthrough().Wait(3).Key("Return").UntilCut(kaiCut, 5).Frames(2).Report("spoken").Wait(1).Screenshot("kai"),
      fx.data() / "script.jsonl", fx.Play({"--headless", "--scene", "gamestart", "--cut", std::to_string(kaiCut - 1)}),
      fx.data() / "screenshots");
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json report = r.Report("spoken");
  EXPECT_EQ(Field(report, "L2DM_kai", "L2DModelCtrl", "isL2DVisible"), true);
  EXPECT_EQ(Field(report, "L2DM_kai", "AudioSource", "clip"), "Sound/Voice/kai_001");
  EXPECT_EQ(Field(report, "L2DM_kai", "AudioSource", "playing"), true);
  EXPECT_EQ(Field(report, "L2DM_mori", "AudioSource", "playing"), false);
  EXPECT_EQ(Field(report, "L2DM_aoi", "L2DModelCtrl", "isL2DVisible"), false);

  // Kai's folder holds a casual model too, but the story scene gives her none to show.
  Replace(source, "model name=kai pose=miko", "model name=kai pose=casual");
  fx.Write("lantern/story/first.story", source);
  const ProcessResult relinted = RunKoma({"lint", fx.game().string()});
  EXPECT_NE(relinted.err.find(fx.story().string() + ":" + std::to_string(kaiLine) +
                              ": kai has no pose \"casual\": its poses are miko\n"),
            std::string::npos)
      << Describe(relinted);
}

// A roster that names what the game folder cannot show stops the game before it starts, and
// `koma lint` says the same, each with the line of game.ini.
TEST(MakingAGame, ACharacterTheGameCannotShowIsReportedBeforeItStarts) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  std::string ini = ReadText(fx.game() / "game.ini");
  Replace(ini, "\nnames = mori\n", "\nnames = mori, kai, mori, ka_i\n");
  fx.Write("lantern/game.ini", ini);
  const auto names = ini.begin() + static_cast<std::ptrdiff_t>(ini.find("\nnames = ") + 1);
  const std::string at =
      (fx.game() / "game.ini").string() + ":" + std::to_string(std::count(ini.begin(), names, '\n') + 1) + ": ";
  const std::vector<std::string> expected = {
      at + "character \"kai\" has no animator L2D/kai/kai_anim.json", at + "characters: \"mori\" is named twice",
      at + "characters: \"ka_i\" cannot name a character: not made of letters, digits and \"-\" alone"};
  const ProcessResult played = RunKoma(fx.Play({"--headless", "--frames", "1"}));
  EXPECT_EQ(played.exitCode, 2) << Describe(played);
  const ProcessResult linted = RunKoma({"lint", fx.game().string()});
  EXPECT_NE(linted.exitCode, 0) << Describe(linted);
  for (const std::string& message : expected) {
    EXPECT_NE(played.err.find(message), std::string::npos) << message << "\n" << Describe(played);
    EXPECT_NE(linted.err.find(message), std::string::npos) << message << "\n" << Describe(linted);
  }

  // Files in place but no object in the story scene: the game starts, and lint tells.
  AddCharacterLikeMori(fx, "kai", false);
  Replace(ini, "mori, kai, mori, ka_i", "mori, kai");
  fx.Write("lantern/game.ini", ini);
  const ProcessResult unplaced = RunKoma({"lint", fx.game().string()});
  EXPECT_NE(unplaced.exitCode, 0);
  EXPECT_EQ(unplaced.err, (fx.game() / "scenes" / "gamestart.xml").string() +
                              ": character \"kai\" of game.ini has no object tagged \"L2DM_kai\" in this scene: it "
                              "is never shown (copy a character's block in scenes/parts/characters.xml and name it "
                              "for kai)\n1 problem found\n");
}

TEST(MakingAGame, TheConsoleShowsWarningsAndTheLogKeepsEveryLine) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  // A font the UI registers, missing: a problem the maker must see.
  fs::remove(fx.game() / "Fonts" / "GenJyuuGothic-Bold.otf");
  const std::vector<std::string> run = {"--headless", "--scene", "gamestart", "--frames", "30"};

  const ProcessResult quiet = RunKoma(fx.Play(run));
  ASSERT_EQ(quiet.exitCode, 0) << Describe(quiet);
  const std::string log = ReadText(fx.data() / "koma.log");
  EXPECT_NE(log.find("Final PATH: "), std::string::npos) << log;
  EXPECT_EQ(quiet.err.find("Final PATH: "), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("UI font Fonts/GenJyuuGothic-Bold cannot be used"), std::string::npos) << quiet.err;

  std::vector<std::string> verbose = run;
  verbose.push_back("--verbose");
  const ProcessResult told = RunKoma(fx.Play(verbose));
  ASSERT_EQ(told.exitCode, 0) << Describe(told);
  EXPECT_NE(told.err.find("Final PATH: "), std::string::npos) << told.err;
}

TEST(MakingAGame, AWindowThatCannotStartLeavesItsMessageInTheGamesLog) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  // A window on the offscreen driver: the dialog is left out, the rest of the path is taken.
  const ProcessResult r = RunKoma(fx.Play({"--scene", "nosuchscene", "--frames", "1"}));
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  const std::string message = "scene \"nosuchscene\" not found";
  EXPECT_NE(r.err.find(message), std::string::npos) << Describe(r);
  EXPECT_NE(ReadText(fx.data() / "koma.log")
                .find("koma play: " + (fx.game() / "scenes" / "nosuchscene.xml").string() + ": " + message),
            std::string::npos)
      << ReadText(fx.data() / "koma.log");
}

TEST(MakingAGame, PackageRefusesAGameNotBuiltAndMakesNoFolder) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  fs::remove(fx.game() / "rsinfo.db");
  const fs::path out = fx.data() / "shipped";
  const ProcessResult r = RunKoma({"package", fx.game().string(), "-o", out.string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find((fx.game() / "rsinfo.db").string() + ": missing; build the game first"), std::string::npos)
      << Describe(r);
  EXPECT_FALSE(fs::exists(out));
}

TEST(MakingAGame, APackageMadeInsideTheGamesFolderLeavesItselfOut) {
  NewGame fx;
  ASSERT_EQ(fx.made().exitCode, 0) << Describe(fx.made());
  const fs::path out = fx.game() / "dist";
  const ProcessResult r = RunKoma({"package", fx.game().string(), "-o", out.string()});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(fs::is_regular_file(out / "play"));
  EXPECT_TRUE(fs::is_regular_file(out / "game" / "gamedata.db"));
  EXPECT_FALSE(fs::exists(out / "game" / "dist"));
  EXPECT_FALSE(fs::exists(out / "game" / "dist.part"));
  EXPECT_FALSE(fs::exists(out / "game" / "story"));
}

TEST(MakingAGame, NewRefusesWhatItCannotMakeWholeAndLeavesTheFolderAsItWas) {
  struct Case {
    std::string what;
    std::vector<std::string> options;
    bool holdsNotes;      // the folder holds a file of the maker's before
    std::string message;  // after "koma new: "
  };
  const std::vector<Case> cases = {
      {"a folder that holds files", {}, true, "/mine: already there and not an empty folder"},
      {"a title of two lines", {"--title", "Two\nid = other"}, false, "the title \"Two\nid = other\" is not one line"},
  };
  for (const Case& c : cases) {
    engine::testing::TempDir dir;
    if (c.holdsNotes) dir.Write("mine/notes.txt", std::string("my notes"));
    std::vector<std::string> args = {"new", (dir.path() / "mine").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = RunKoma(args);
    EXPECT_NE(r.exitCode, 0) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << Describe(r);
    EXPECT_EQ(ReadText(dir.path() / "mine" / "notes.txt"), c.holdsNotes ? "my notes" : "") << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "mine" / "game.ini")) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "mine.part")) << c.what;
  }
}

}  // namespace
}  // namespace koma::e2e
