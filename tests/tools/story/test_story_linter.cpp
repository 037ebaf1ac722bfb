// The story linter: each kind of problem is found and placed at its source line, and a clean
// story passes.
#include "tests/tools/story/story_test_support.h"
#include "tools/story/story_linter.h"

namespace koma::tools {
namespace {

// Answers the linter's lookups from the names alone, so a test story decides whether a picture or
// asset exists by how it names it. `bg_ok` and `title` are the only backgrounds, a CG exists
// unless its name begins with `zz`, and an asset exists unless its path contains `missing`.
LintWorld World() {
  LintWorld world;
  world.hasBackground = [](const std::string& name) { return name == "bg_ok" || name == "title"; };
  // `rfind("zz", 0)` can match at position 0 only, which makes it a prefix test: `zz_0a` does not
  // exist, while a malformed name such as `ev_x` does and so raises just the message about its
  // form.
  world.hasCG = [](const std::string& name) { return name.rfind("zz", 0) != 0; };
  // The search covers the whole path, so the folder that the linter puts in front, as in
  // `Sound/BGM/missing_bgm`, does not change the answer, and the asset kind plays no part.
  world.hasAsset = [](const std::string& path, engine::AssetKind) { return path.find("missing") == std::string::npos; };
  world.roster.CHARA = {"mori", "ruri"};
  // mori's files were read; ruri's were not (the roster check reports that), so her names are
  // not checked.
  game::CharacterModels mori;
  mori.id = "mori";
  mori.animator = "L2D/mori/mori_anim";
  // Each state is a prefix and a name, and the expected messages quote both: `face=grin` is looked
  // for as `face_grin`, and the suggestions `nor, smile` are the `face_` states here without their
  // prefix. Adding a state changes those messages.
  mori.states = {"mtn_idle", "mtn_nod", "face_nor", "face_smile", "head_nor", "eye_nor", "eye_wide", "hair_nor"};
  mori.poses = {"casual", "miko"};
  world.characters = {mori};
  return world;
}

// The source is compiled as the file `s.story`, which is why the expected messages begin with that
// name. A compile error fails the test but does not stop it, as gtest's fatal assertions cannot be
// used in a function that returns a value.
std::string Lint(const std::string& source) {
  auto compiled = CompileStory({{"s.story", source}});
  EXPECT_TRUE(compiled.errors.empty()) << testing::Errors(compiled.errors);
  return testing::Errors(LintStory(compiled.story, World()));
}

TEST(StoryLinter, CleanStoryPasses) {
  // `id=3` moves `ev_0b` from cut 1, where it is written, to cut 3, so the two cg rows do not
  // claim the same cut. The `opaValue=0.2` in the last cut passes, where 0.4 and 0.5 for the same
  // character are reported in the table below.
  EXPECT_EQ(Lint("*\nscene 1 A title\nbg image=bg_ok\n*\nall: hi\ncg isEnable=true image=ev_0a\n"
                 "cg image=ev_0b id=3\nmodel name=mori symName=ParamSweat symValue=1\n*\nall: x\n"
                 "model name=mori face=smile\n*\nend\nbgm clip=theme\nmodel name=mori opaValue=0.2\n"),
            "");
}

// Appended to the stories below that should show only their own problems.
#define STORY_END "*\nend\n"

TEST(StoryLinter, EachProblemAtItsLine) {
  struct Case {
    std::string what, source;
    // Fragments to look for, so a message may go on after the text given here; the number of
    // entries must still equal the number of messages.
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"missing pictures",
       "*\nbg image=nope\nbgpart image=nope2\nbgshade image=bg_ok\n*\nbg image=b\ncg image=zz_0a\n" STORY_END,
       {"s.story:2: picture \"nope\" is not in RsBGInfo", "s.story:3: picture \"nope2\" is not in RsBGInfo",
        "s.story:7: picture \"zz_0a\" is not in RsCGInfo"}},
      {"missing assets",
       "* l2dvoice=missing_v\nbgm clip=missing_bgm\nse clip=ok\nse2 clip=missing2\nfgshade image=missing\n"
       "sdobj image=missing\nfullmov mov=missing\nviewshade image=ok\nfgmove image=missing_fly\n" STORY_END,
       {"s.story:1: asset \"Sound/Voice/missing_v\"", "s.story:2: asset \"Sound/BGM/missing_bgm\"",
        "s.story:4: asset \"Sound/SE/missing2\"", "s.story:5: asset \"image/FrontShade/missing\"",
        "s.story:6: asset \"image/SDObj/missing\"", "s.story:7: asset \"Video/missing\"",
        "s.story:9: asset \"image/SDObj/missing_fly\""}},
      {"CG names",
       "*\ncg image=ev_0a\n*\ncg image=ev_x\n*\ncg image=evA_1a\n*\ncg image=ev_a_2a\n*\ncg image=ev_3b\n" STORY_END,
       {"s.story:4: CG name \"ev_x\"", "s.story:6: CG name \"evA_1a\"", "s.story:8: CG name \"ev_a_2a\"",
        "s.story:10: CG group 3 follows group 0", "s.story:10: CG group 3 has no page \"a\""}},
      {"a CG group number as large as an int",
       "*\ncg image=ev_0a\n*\ncg image=ev_2147483647a\n" STORY_END,
       {"s.story:4: CG group 2147483647 follows group 0"}},
      {"markers that do not parse",
       "*\nall: SCENEINFO-x-A-title\n*\nall: pass-soon\n*\nall: x-CutToGo hi\n*\nzhs: pass-1\nen: hi\n" STORY_END,
       {"s.story:1: scene marker", "s.story:3: pass marker", "s.story:5: jump marker",
        "s.story:7: the languages of this cut do not carry the same marker"}},
      {"scene numbers",
       "*\nscene 0 A title\n*\nscene 65535 B title\n*\nscene 65534 C title\n" STORY_END,
       {"s.story:1: scene number 0 is outside", "s.story:3: scene number 65535 is outside"}},
      {"jump out of range and cycle",
       "* a\nall: x\n*\nall: 9-CutToGo far\n*\nall: y\ngoto: a\n",
       {"s.story:3: jump target 9 is outside the cuts 0 to 2", "s.story:5: jump cycle: the story returns to cut 0"}},
      {"text numbers out of order",
       "*\nall: a\n* textNo=5\nall: b\n* textNo=5\nall: c\n" STORY_END,
       {"s.story:3: text number 5 where 1 comes next", "s.story:5: text number 5 where 6 comes next"}},
      {"negative cut numbers, each named",
       "* id=-2\nall: a\n*\nall: b\n*\nall: c\n" STORY_END,
       {"s.story:1: cut -2: cut numbers start at 0", "s.story:3: cut -1: cut numbers start at 0"}},
      {"no cut 0 and gaps",
       "* id=2\nall: a\n* id=7\nall: b\n",
       {"s.story:1: the story has no cut 0", "s.story:3: cuts 3 to 6 are missing"}},
      {"a story that reads on to its last cut",
       "*\nall: a\n*\nall: b\n",
       {"s.story:3: the story reaches its last cut here without an end marker"}},
      {"a jump past the end marker to the last cut",
       "*\nall: a\ngoto: z\n*\nend\n* z\nall: b\n",
       {"s.story:6: the story reaches its last cut here without an end marker"}},
      {"model rows the player ignores, does not draw or does not apply",
       "*\nmodel name=mory\n"
       "*\nmodel name=mori opaValue=0.4\n"
       "*\nmodel name=ruri symName=ParamSweat symValue=0.8\n"
       "*\nmodel name=ruri symName=ParamSweat symValue=0\n"
       "*\nmodel name=ruri face=smile\n"
       "*\nmodel name=ruri symName=ParamTear symValue=0\n"
       "*\nmodel name=ruri symName=ParamSweat symValue=0\n"
       "*\nmodel name=ruri opaValue=0.3\n"
       "*\nmodel name=mori visible=false\n"
       "*\nmodel name=mori visible=true opaValue=0.5\n" STORY_END,
       {"s.story:2: model row for \"mory\", which is no character (mori, ruri)",
        "s.story:4: mori is shown with opaValue 0.4",
        "s.story:8: this symValue changes nothing: ParamSweat is the parameter last set for ruri",
        "s.story:20: mori is shown with opaValue 0.5"}},
      {"pose and animator names the character's files lack, each where it is written",
       "*\nmodel name=mori pose=gown face=grin idle=nap\n"
       "*\nmodel name=mori mtn=nod eye=wide\n"
       "*\nmodel name=mori mtn=dance hair=nor\n"
       "*\nmodel name=ruri face=anything pose=any\n" STORY_END,
       {"s.story:2: mori has no pose \"gown\": its poses are casual, miko",
        "s.story:2: idle \"nap\": L2D/mori/mori_anim.json of mori has no state mtn_nap; its motions are idle, nod",
        "s.story:2: face \"grin\": L2D/mori/mori_anim.json of mori has no state face_grin; its faces are nor, smile",
        "s.story:6: mtn \"dance\": L2D/mori/mori_anim.json of mori has no state mtn_dance; its motions are idle, nod"}},
      {"voices of a speaker who is no character",
       "* l2dname=stranger l2dvoice=v_a\nname: Stranger\nall: a\n"
       "* l2dname=mori l2dvoice=v_b\nname: Mori\nall: b\n"
       "* l2dvoice=v_c\nname: Narrator\nall: c\n"
       "* l2dname=stranger\nname: Stranger\nall: d\n" STORY_END,
       {"s.story:1: voice \"v_a\" is spoken by l2dname \"stranger\", which is no character (mori, ruri"}},
      {"rows the player ignores",
       "*\nanime isEnable=true gifPath=lantern_glow fintime=2\n*\nall: a\n*\nmov isEnable=false mov=clip\n"
       "fullmov isEnable=false mov=ok\n" STORY_END,
       {"s.story:2: anime row: the player shows no frame animations, so this row does nothing",
        "s.story:6: mov row: the player shows no in-stage movies"}},
  };
  for (const auto& c : cases) {
    std::string found = Lint(c.source);
    size_t lines = size_t(std::count(found.begin(), found.end(), '\n'));
    // Without the count an additional, unwanted message would go unnoticed, since the search below
    // only asks that each fragment appears somewhere.
    EXPECT_EQ(lines, c.expected.size()) << c.what << "\n" << found;
    for (const auto& e : c.expected)
      EXPECT_NE(found.find(e), std::string::npos) << c.what << ": missing " << e << "\n" << found;
  }
}

TEST(StoryLinter, RowsFromADatabaseAreNamedByTableAndId) {
  auto compiled = CompileStory({{"s.story", "* id=1\nall: a\nbg image=nope\n"}});
  // Clearing `where` leaves the rows without a source line, as rows from a database are, so the
  // linter has to name the table and the id instead. Starting at id 1 also yields a second
  // message, about cut 0, for another table.
  for (auto& table : compiled.story.rows)
    for (auto& row : table) row.where = {};
  std::string found = testing::Errors(LintStory(compiled.story, World()));
  EXPECT_NE(found.find("gamedata.db: directorBackGround id 1: picture \"nope\""), std::string::npos) << found;
  EXPECT_NE(found.find("gamedata.db: directorText id 1: the story has no cut 0"), std::string::npos) << found;
}

}  // namespace
}  // namespace koma::tools
