// The demo game played from its start scene in each UI language: the title applies the
// language, so the story's bar comes up translated and its board shows the story line of that
// language; the first start takes the system language, later starts the stored setting, and
// --lang overrides both; started straight into the story, the bar made before the language is
// applied comes up translated all the same. Each run leaves a screenshot of the line with the
// bar in test-output/languages/.
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The system language as the player's environment gives it (LC_ALL and LC_MESSAGES cleared).
std::vector<std::string> SystemLanguage(const std::string& lang) { return {"LC_ALL=", "LC_MESSAGES=", "LANG=" + lang}; }

// A copy of the demo, its new game started from the title's menu.
class LanguageRun : public ::testing::Test {
 protected:
  // The report of the first story line, its screenshot kept as test-output/languages/NAME.png.
  json FirstLine(const std::string& name, const std::vector<std::string>& options,
                 const std::vector<std::string>& environment) {
    const PlaythroughResult r = fx.Run(
        NewGameFromTitle().UntilScene("gamestart", 30).Wait(6).Report("line").Screenshot(name), options, environment);
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "languages" / (name + ".png");
    fs::create_directories(kept.parent_path());
    fs::copy_file(fx.out() / (name + ".png"), kept, fs::copy_options::overwrite_existing);
    return r.reports.at("line");
  }

  int HandedOver() { return ReadJson(fx.data() / "prefs.json")["langIdx"]; }

  DemoFixture fx;
};

void ExpectTheStoryLineUnderABarIn(const json& report, const std::string& autoButton, int lang) {
  EXPECT_EQ(UiEntry(report, "/BtnDirectorBtm/BtnAutoText/title.text"), autoButton);
  const StoryOutline story = ReadStoryOutline();
  const json& cut = Field(report, "DataBase", "DataLink", "CutNo");
  ASSERT_TRUE(cut.is_number()) << report.dump().substr(0, 400);
  EXPECT_EQ(UiEntry(report, "/BtnDirectorBtm/DirectorText/Text.text"), story.at(cut.get<int>()).text(lang));
}

struct LanguageCase {
  int lang;
  const char* autoButton;  // the bar's auto-mode button in that language
  const char* shot;
};

class EachLanguage : public LanguageRun, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(EachLanguage, LangOverridesTheSystemLanguage) {
  const LanguageCase& c = GetParam();
  const json report = FirstLine(c.shot, {"--lang", std::to_string(c.lang)}, SystemLanguage("de_DE.UTF-8"));
  ExpectTheStoryLineUnderABarIn(report, c.autoButton, c.lang);
  EXPECT_EQ(HandedOver(), c.lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, EachLanguage,
                         ::testing::Values(LanguageCase{0, "自动", "line_zhs"}, LanguageCase{1, "自動", "line_zht"},
                                           LanguageCase{2, "Auto", "line_en"}, LanguageCase{3, "オート", "line_jp"}));

TEST_F(LanguageRun, TheFirstStartTakesTheSystemLanguageAndLaterStartsTheStoredOne) {
  ExpectTheStoryLineUnderABarIn(FirstLine("first_start_ja", {}, SystemLanguage("ja_JP.UTF-8")), "オート", 3);
  EXPECT_EQ(HandedOver(), 3);
  ExpectTheStoryLineUnderABarIn(FirstLine("second_start_de", {}, SystemLanguage("de_DE.UTF-8")), "オート", 3);
  EXPECT_EQ(HandedOver(), 3);
}

TEST(StartedInTheStory, TheBarMadeBeforeTheLanguageIsAppliedComesUpInIt) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().Wait(6).Report("bar").Screenshot("bar_jp"),
                                     {"--scene", "gamestart", "--lang", "3"}, SystemLanguage("en_GB.UTF-8"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& report = r.reports.at("bar");
  const std::pair<const char*, const char*> bar[] = {
      {"BtnAutoText", "オート"}, {"BtnReview", "ログ"},   {"BtnSave", "セーブ"},
      {"BtnCfg", "設定"},        {"BtnHideUI", "非表示"}, {"BtnExit", "終了"},
  };
  for (const auto& [button, text] : bar)
    EXPECT_EQ(UiEntry(report, std::string("/BtnDirectorBtm/") + button + "/title.text"), text) << button;
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "languages" / "story_start_jp.png";
  fs::create_directories(kept.parent_path());
  fs::copy_file(fx.out() / "bar_jp.png", kept, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace koma::e2e
