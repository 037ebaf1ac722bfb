// The roster of characters game.ini names, checked against the characters' files: each problem
// at the line that names the characters, the usable ones kept in order, and what the files
// offer read from the animator and the pose models beside it.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/characters/character_roster.h"
#include "tests/support/temp_dir.h"

namespace koma::game {
namespace {

// The four state names sit on two layers, yet TheFilesOfferTheirStatesAndPoses expects them in one
// flat set, so a state added here must be added there too.
constexpr const char* kAnimator = R"({"layers": [
  {"name": "Base Layer", "states": [{"name": "mtn_idle"}, {"name": "mtn_nod"}]},
  {"name": "FaceExp", "states": [{"name": "face_nor"}, {"name": "face_smile"}]}]})";

// A game folder; Give(id) puts in an animator and a pose model "miko" for character `id`.
class RosterCheckTest : public ::testing::Test {
 protected:
  // The pose file holds only "{}", which is enough for the check: the first case below, three
  // characters given this way, reports no problem.
  void Give(const std::string& id) {
    folder.Write("L2D/" + id + "/" + id + "_anim.json", std::string(kAnimator));
    folder.Write("L2D/" + id + "/" + id + "_miko.json", std::string("{}"));
  }
  // Problem lines count from 1 within `iniText`, so the lines written before "names" decide the
  // number expected: 4 after a [game] section of two lines and the [characters] header, 2 after
  // the header alone.
  RosterCheck Check(const std::string& iniText) {
    engine::IniFile ini;
    std::string error;
    EXPECT_TRUE(ini.Parse(iniText, "game.ini", error)) << error;
    return CheckRoster(ini, engine::Assets(folder.path()));
  }
  // Joining each problem as "line: message" lets one string comparison check the line, the wording
  // and the order together.
  static std::string Problems(const RosterCheck& check) {
    std::string text;
    for (const RosterProblem& p : check.problems) text += std::to_string(p.line) + ": " + p.message + "\n";
    return text;
  }
  koma::testing::TempDir folder;
};

TEST_F(RosterCheckTest, EachProblemIsToldAtTheLineAndTheUsableCharactersStayInOrder) {
  for (const char* id : {"mori", "ruri", "kai-2"}) Give(id);
  folder.Write("L2D/bare/bare_anim.json", std::string(kAnimator));  // no pose model
  // The JSON stops inside the layers array, so it cannot be parsed. The pose model beside it is
  // present, which leaves the animator as the one thing to report.
  folder.Write("L2D/broken/broken_anim.json", std::string("{\"layers\": ["));
  folder.Write("L2D/broken/broken_miko.json", std::string("{}"));
  struct Case {
    std::string names;
    std::vector<std::string> roster;
    std::string problems;
  };
  // A bad or repeated name is dropped from the roster, while a well-formed name stays in it even
  // if its files are missing or broken ("nobody", "bare", "broken"). The first case names the
  // characters in another order than they were given, so the roster has to follow the setting.
  const std::vector<Case> cases = {
      {"ruri, mori, kai-2", {"ruri", "mori", "kai-2"}, ""},
      {"mori,, ruri",
       {"mori", "ruri"},
       "4: characters: \"\" cannot name a character: an empty name (two commas in a row?)\n"},
      {"mori, mori_miko",
       {"mori"},
       "4: characters: \"mori_miko\" cannot name a character: not made of letters, digits and \"-\" alone\n"},
      {"mori, ruri, mori", {"mori", "ruri"}, "4: characters: \"mori\" is named twice\n"},
      {"mori, " + std::string(33, 'a'),
       {"mori"},
       "4: characters: \"" + std::string(33, 'a') + "\" cannot name a character: longer than 32 characters\n"},
      {"nobody",
       {"nobody"},
       "4: character \"nobody\" has no animator L2D/nobody/nobody_anim.json: each character needs its animator and "
       "pose models (nobody_<pose>.json) in L2D/nobody/\n"},
      {"bare",
       {"bare"},
       "4: character \"bare\" has no pose model in L2D/bare/: name each bare_<pose>.json, beside its animator\n"},
      {"broken", {"broken"}, "4: character \"broken\": L2D/broken/broken_anim.json:"},
  };
  for (const Case& c : cases) {
    const RosterCheck check = Check("[game]\nid = g\n[characters]\nnames = " + c.names + "\n");
    EXPECT_EQ(check.roster.CHARA, c.roster) << c.names;
    // Only the start of the text is compared, because the "broken" case ends in the parser's own
    // wording, which is not fixed here. An empty expectation would match any text this way, so the
    // next check is what proves that a good roster reports nothing.
    EXPECT_EQ(Problems(check).substr(0, c.problems.size()), c.problems) << c.names;
    EXPECT_EQ(check.problems.empty(), c.problems.empty()) << c.names;
  }
}

TEST_F(RosterCheckTest, ARosterIsBounded) {
  std::string names;
  for (int i = 0; i < 20; ++i) {
    // Each of the 20 characters gets its files, so their number is the only thing left to report.
    Give("c" + std::to_string(i));
    names += (i ? ", c" : "c") + std::to_string(i);
  }
  const RosterCheck check = Check("[characters]\nnames = " + names + "\n");
  EXPECT_EQ(check.roster.CHARA.size(), L2DCharaDefine::kMaxCharacters);
  // The whole text is compared: one problem for the roster, not one for each name past the bound.
  EXPECT_EQ(Problems(check), "2: characters: 20 names, where a game has at most 16\n");
  // The player's own reading of the setting keeps to the same bound.
  EXPECT_EQ(L2DCharaDefine::FromNames(names).CHARA, check.roster.CHARA);
}

TEST_F(RosterCheckTest, TheFilesOfferTheirStatesAndPoses) {
  Give("mori");
  // A second pose beside the first. The animator shares the "mori_" prefix but must not turn up as
  // a pose named "anim".
  folder.Write("L2D/mori/mori_casual.json", std::string("{}"));
  const RosterCheck check = Check("[characters]\nnames = mori\n");
  ASSERT_EQ(check.characters.size(), 1u) << Problems(check);
  EXPECT_EQ(check.characters[0].states, (std::set<std::string>{"mtn_idle", "mtn_nod", "face_nor", "face_smile"}));
  EXPECT_EQ(check.characters[0].poses, (std::set<std::string>{"casual", "miko"}));
  // The animator is given as a path without its ".json" ending.
  EXPECT_EQ(check.characters[0].animator, "L2D/mori/mori_anim");
}

TEST_F(RosterCheckTest, AGameWithoutTheSectionHasNoCharactersAndASectionWithoutNamesIsTold) {
  EXPECT_TRUE(Check("[game]\nid = g\n").roster.CHARA.empty());
  EXPECT_EQ(Problems(Check("[characters]\nname = mori\n")),
            "0: the [characters] section has no line \"names = ...\" naming the characters\n");
}

TEST(L2DCharaDefineOf, TheEnginesRosterIsItsSetting) {
  engine::Engine engine(nullptr, engine::Paths{});
  EXPECT_TRUE(L2DCharaDefine::Of(engine).CHARA.empty());
  // Uneven spaces around the commas must not end up in the names.
  engine.settings[std::string(L2DCharaDefine::kSetting)] = " mori , ruri,kai ";
  const L2DCharaDefine roster = L2DCharaDefine::Of(engine);
  EXPECT_EQ(roster.CHARA, (std::vector<std::string>{"mori", "ruri", "kai"}));
  EXPECT_EQ(roster.IndexOf("kai"), 2);
  // Names match by exact case, and -1 means that the roster has no such character.
  EXPECT_EQ(roster.IndexOf("Kai"), -1);
  EXPECT_EQ(roster.CHARA_NUM(), 3);
}

}  // namespace
}  // namespace koma::game
