// directorText's language choice, backlog entry and scene name, and the dialogue markers.
#include "game/data/player/pref_keys.h"
#include "game/data/story/dialog_markers.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

// Each column holds its own text, and the digit in it matches the language index that should
// select it, so a wrong pick shows which column was read instead.
directorText FourLanguages() {
  directorText t;
  t.name = "名0";
  t.dialog = "词0";
  t.name_zht = "名1";
  t.dialog_zht = "词1";
  t.name_en = "Name2";
  t.dialog_en = "Line2";
  t.name_jp = "名3";
  t.dialog_jp = "言3";
  return t;
}

// GetName and GetDialog read the index from langStore on each call, so one directorText can be
// checked against every case by changing only the stored preference.
TEST(DirectorText, LanguageIndexChoosesTheColumns) {
  engine::KeyValueStore prefs;
  directorText t = FourLanguages();
  t.langStore = &prefs;
  struct Case {
    std::optional<int> langIdx;
    std::string name, dialog;
  };
  // A missing index and index 0 both pick the unsuffixed columns. An index outside 0 to 3 does
  // not: 7 and -1 both give the English text, so "no setting" and "unknown setting" are separate
  // cases.
  const Case cases[] = {{std::nullopt, "名0", "词0"}, {0, "名0", "词0"}, {1, "名1", "词1"},
                        {2, "Name2", "Line2"},        {3, "名3", "言3"}, {7, "Name2", "Line2"},
                        {-1, "Name2", "Line2"}};
  for (const auto& c : cases) {
    // The store is shared by all the cases, so the case without an index has to remove the key
    // rather than rely on being the first one to run.
    if (c.langIdx) prefs.SetInt(pref_keys::kLangIdx, *c.langIdx);
    else prefs.DeleteKey(pref_keys::kLangIdx);
    // The value -99 in the failure message stands for an absent key, because 0 is a real index and
    // would be ambiguous.
    EXPECT_EQ(t.GetName(), c.name) << c.langIdx.value_or(-99);
    EXPECT_EQ(t.GetDialog(), c.dialog) << c.langIdx.value_or(-99);
  }
}

TEST(DirectorText, BacklogEntry) {
  struct Case {
    std::string what, name, dialog, voice, entry;
  };
  // The name decides the form. With a name, the text is wrapped in colour tags and followed by
  // #charvoi@, even when there is no voice; without one, the bare text is returned and the voice
  // is dropped. Scene and pass markers have no text to show, so they leave four spaces when named
  // and nothing when unnamed. A jump loses everything up to and including its first -CutToGo, so
  // "12-CutToGo go-CutToGo on" becomes " go-CutToGo on", with the second one kept as text.
  const Case cases[] = {
      {"named voiced line", "Mori", "Hello", "v01", "Mori   [color=#374764]Hello[/color]#charvoi@v01"},
      {"named line without voice", "Mori", "Hello", "", "Mori   [color=#374764]Hello[/color]#charvoi@"},
      {"a line break between words is a space", "Mori", "hour.\nEvery\r\nday", "",
       "Mori   [color=#374764]hour. Every day[/color]#charvoi@"},
      {"no second space beside one", "Mori", "hour. \n Every\n", "",
       "Mori   [color=#374764]hour.  Every[/color]#charvoi@"},
      {"no space in Japanese or Chinese", "森", "金色に\n染まる。\n「はい」\nok", "",
       "森   [color=#374764]金色に染まる。「はい」ok[/color]#charvoi@"},
      {"named scene marker", "Mori", "SCENEINFO-1-a-b", "", "    "},
      {"named pass", "Mori", "pass-2", "", "    "},
      {"unnamed pass", "", "pass-2", "", ""},
      {"unnamed scene marker", "", "SCENEINFO-1-a-b", "", ""},
      {"unnamed line", "", "Narration", "v", "Narration"},
      {"named jump", "Mori", "12-CutToGoHello", "", "Mori   [color=#374764]Hello[/color]#charvoi@"},
      {"unnamed jump", "", "12-CutToGo go-CutToGo on", "", " go-CutToGo on"},
  };
  for (const auto& c : cases) {
    directorText t = testing::Line(0, 0, c.name, c.dialog, c.voice);
    EXPECT_EQ(t.SelNameAndDialogToString(), c.entry) << c.what;
  }
}

// Two results must not be confused: a row that is no scene marker gives two line breaks, while a
// marker without a name field gives an empty string. The prefix is matched by case, so
// "sceneinfo-3-lower-p" counts as no marker, and line breaks inside a name are removed.
TEST(DirectorText, SceneName) {
  const std::pair<std::string, std::string> cases[] = {
      {"Hello", "\n\n"},
      {"SCENEINFO-3-The Gate-bg_gate", "The Gate"},
      {"SCENEINFO-3-The\nGate-bg_gate", "TheGate"},
      {"SCENEINFO-3", ""},
      {"sceneinfo-3-lower-p", "\n\n"},
  };
  for (const auto& [dialog, name] : cases)
    EXPECT_EQ(testing::Line(0, -1, "", dialog).SelSceneNameToString(), name) << dialog;
}

TEST(DialogMarkers, ParsedInTheDirectorsOrder) {
  struct Case {
    std::string text;
    DialogMarker expected;
    // Plain dialogue and a malformed marker both parse to DialogueLine; this flag, checked through
    // MarkerProblem, tells them apart.
    bool problem;
  };
  // The scene form is tried ahead of the jump form: "SCENEINFO-2-a-b 5-CutToGo" splits at the
  // hyphens into 2, "a" and "b 5", and the rest is ignored. For a clearing pass, seven characters
  // are cut from the end: "1.5-clear" keeps "1." and reads as 1, while "1.5_-clear" keeps "1.5".
  const Case cases[] = {
      {"Hello", DialogueLine{}, false},
      {"SCENEINFO-4-Night-bg_night", SceneMarker{4, "Night", "bg_night"}, false},
      {"SCENEINFO-4-Ni\nght-bg_\nnight-extra", SceneMarker{4, "Night", "bg_night"}, false},
      {"SCENEINFO-x-Night-bg", DialogueLine{}, true},
      {"SCENEINFO-4-Night", DialogueLine{}, true},
      {"pass-1.5", PassMarker{1.5, false}, false},
      {"pass- 2 ", PassMarker{2, false}, false},
      {"pass-1.5-clear", PassMarker{1, true}, false},     // a six-character tail eats the 5
      {"pass-1.5_-clear", PassMarker{1.5, true}, false},  // exactly seven characters
      {"pass-abc", DialogueLine{}, true},
      {"pass-", DialogueLine{}, true},
      {"pass-0-exit", EndMarker{}, false},
      {"pass-exit", EndMarker{}, false},
      {"12-CutToGoHello", JumpMarker{12, "Hello"}, false},
      {"12-CutToGo", JumpMarker{12, ""}, false},
      {"x-CutToGoHello", DialogueLine{}, true},
      {"SCENEINFO-2-a-b 5-CutToGo", SceneMarker{2, "a", "b 5"}, false},
  };
  for (const auto& c : cases) {
    DialogMarker m = ParseDialogMarker(c.text);
    // The index shows which kind of marker was parsed. It is the whole check for DialogueLine and
    // EndMarker, which have no branch below.
    EXPECT_EQ(m.index(), c.expected.index()) << c.text;
    if (auto* s = std::get_if<SceneMarker>(&m)) {
      auto& e = std::get<SceneMarker>(c.expected);
      EXPECT_EQ(s->sceneNo, e.sceneNo);
      EXPECT_EQ(s->sceneName, e.sceneName);
      EXPECT_EQ(s->picture, e.picture);
    } else if (auto* p = std::get_if<PassMarker>(&m)) {
      EXPECT_DOUBLE_EQ(p->passTime, std::get<PassMarker>(c.expected).passTime) << c.text;
      EXPECT_EQ(p->clearText, std::get<PassMarker>(c.expected).clearText) << c.text;
    } else if (auto* j = std::get_if<JumpMarker>(&m)) {
      EXPECT_EQ(j->targetCut, std::get<JumpMarker>(c.expected).targetCut);
      EXPECT_EQ(j->line, std::get<JumpMarker>(c.expected).line);
    }
    EXPECT_EQ(!MarkerProblem(c.text).empty(), c.problem) << c.text;
  }
}

// The accepted forms are narrower than those of the C library: strtod would take "0x10" and "nan",
// which are refused here, as are a decimal comma and an exponent without digits.
TEST(DialogMarkers, DecimalNumbers) {
  EXPECT_EQ(ParseDecimalInt(" 42 "), 42);
  EXPECT_EQ(ParseDecimalInt("-3"), -3);
  EXPECT_EQ(ParseDecimalInt("+3"), 3);
  EXPECT_FALSE(ParseDecimalInt("3.0"));
  // This value does not fit a 32-bit int, and it is refused rather than clamped or wrapped.
  EXPECT_FALSE(ParseDecimalInt("99999999999"));
  EXPECT_FALSE(ParseDecimalInt(""));
  EXPECT_FALSE(ParseDecimalInt("++3"));
  EXPECT_EQ(ParseDecimalReal(".5"), 0.5);
  EXPECT_EQ(ParseDecimalReal("2."), 2.0);
  EXPECT_EQ(ParseDecimalReal("1e2"), 100.0);
  EXPECT_FALSE(ParseDecimalReal("0x10"));
  EXPECT_FALSE(ParseDecimalReal("nan"));
  EXPECT_FALSE(ParseDecimalReal("1,5"));
  EXPECT_FALSE(ParseDecimalReal("1e"));
}

}  // namespace
}  // namespace koma::game
