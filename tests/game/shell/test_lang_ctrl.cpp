// The UI language on the shared data object: the row each stored "langIdx" applies (the fonts
// under both families, the translations, the index handed over), the play command's language,
// SetLang's apply-then-restart and ResetLang, and what missing assets do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "game/shell/lang_ctrl.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game {
namespace {

namespace fs = std::filesystem;

// Has to exist on the machine running the tests: copy_file throws without it, and the fixture's
// constructor fails. All the fonts are copies of this one file, so the tests tell them apart by
// file name only.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// File names without extension, which is the form FontOf returns.
constexpr const char* kFonts[] = {"NotoSansHans-Regular", "NotoSansHant-Regular", "GenJyuuGothic-Bold",
                                  "站酷快乐体2016修订版"};
// Each code is both part of a translation file's name and the only text inside it, so the text
// found tells which file was loaded.
constexpr const char* kSources[] = {"zhs", "zht", "en", "jp"};

// Records each restart with the index handed over at that moment.
class RecordingRestart : public engine::Component, public SceneRestart {
  KOMA_COMPONENT(RecordingRestart)
 public:
  // Reading the index at the moment of the restart shows whether it was handed over before or
  // after. The default of -100 marks an index never handed over; the tests store no such value.
  void RestartScene() override { handedOverAtRestart.push_back(engine().prefs.GetInt(pref_keys::kLangIdx, -100)); }
  std::vector<int> handedOverAtRestart;
};

// Two stores are in play: the settings database holds the player's choice, and the engine's prefs
// hold the index handed over. Start() sets the first, and HandedOver() reads the second.
class LangCtrlTest : public ::testing::Test {
 protected:
  LangCtrlTest() : engine(nullptr, engine::Paths{dir.path() / "game", dir.path() / "data"}) {
    fs::create_directories(dir.path() / "data");
    for (const char* font : kFonts) {
      fs::create_directories(dir.path() / "game" / "Fonts");
      fs::copy_file(kFontFile, dir.path() / "game" / "Fonts" / (std::string(font) + ".ttf"));
    }
    for (const char* code : kSources)
      dir.Write(std::string("game/UI/UILangCont_") + code + ".xml",
                std::string("<translations><component name=\"Bar\"><text element=\"Btn\">") + code +
                    "</text></component></translations>");
    engine.log.SetStderr(false);
    engine.log.AddListener([this](std::string_view line) { log.emplace_back(line); });
  }

  // The shared data object started with the setting "langIdx" at `stored`, then the language
  // component (and a restart double when asked) started on it.
  LangCtrl& Start(int stored, bool withRestart = false) {
    auto scene = std::make_unique<engine::Scene>(engine, "opentheme");
    scene->CreateObject("lang-test-key")->SetTag("EffTotal");
    data = scene->CreateObject("DataBase");
    data->SetTag("DataBase");
    settings = data->AddComponent<SysSettingLink>();
    data->AddComponent<DataTransfer>();
    engine.SetScene(std::move(scene));
    // This frame starts the settings component before a value is written through it. The language
    // component is added only afterwards, so that its own start already finds the stored index.
    engine.Frame(1.0 / 60);
    settings->UpdateSysInfoByName(pref_keys::kLangIdx, stored);
    log.clear();  // the settings database's own lines
    if (withRestart) restart = data->AddComponent<RecordingRestart>();
    auto* lang = data->AddComponent<LangCtrl>();
    // Starts the language component, which applies its row during this frame; the tests can check
    // the result as soon as Start() returns.
    engine.Frame(1.0 / 60);
    return *lang;
  }

  toolkit::UIToolkit& ui() { return toolkit::UIToolkit::Of(engine); }
  std::string FontOf(const char* family) { return ui().fonts().FileOf(family).stem().string(); }
  // Answers "(none)" when no translation is loaded for the button, so that a test can compare that
  // case as text too.
  std::string Translation() {
    const std::string* text = ui().translations().Find("Bar", "Btn");
    return text ? *text : "(none)";
  }
  int HandedOver() { return engine.prefs.GetInt(pref_keys::kLangIdx, -100); }

  // Stays ahead of the engine, whose construction takes its paths from this directory.
  koma::testing::TempDir dir;
  engine::Engine engine;
  std::vector<std::string> log;
  engine::GameObject* data = nullptr;
  SysSettingLink* settings = nullptr;
  RecordingRestart* restart = nullptr;
};

struct LanguageCase {
  int stored;
  const char* translation;
  const char* titleFont;
  const char* defaultFont;
};

class StoredLanguage : public LangCtrlTest, public ::testing::WithParamInterface<LanguageCase> {};

// An index outside the table, such as 9 or -1, gets the English row, yet is handed over unchanged
// rather than corrected to 2.
TEST_P(StoredLanguage, AppliesItsRowAndHandsOverTheIndexGiven) {
  const LanguageCase& c = GetParam();
  Start(c.stored);
  EXPECT_EQ(Translation(), c.translation);
  EXPECT_EQ(FontOf(kUiTitleFontFamily), c.titleFont);
  EXPECT_EQ(FontOf(kUiDefaultFontFamily), c.defaultFont);
  EXPECT_EQ(ui().fonts().defaultFont(), kUiDefaultFontFamily);
  // Opening a face proves that the registered file really loads, which the name comparisons above
  // cannot show.
  EXPECT_NE(ui().fonts().Face(kUiTitleFontFamily, 24), nullptr);
  EXPECT_EQ(HandedOver(), c.stored);
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

// Title and default fonts differ for 0 and 2 and are the same for 1 and 3, so a row that mixed up
// the two families would fail on the first kind.
INSTANTIATE_TEST_SUITE_P(LanguageTable, StoredLanguage,
                         ::testing::Values(LanguageCase{0, "zhs", "站酷快乐体2016修订版", "NotoSansHans-Regular"},
                                           LanguageCase{1, "zht", "NotoSansHant-Regular", "NotoSansHant-Regular"},
                                           LanguageCase{2, "en", "GenJyuuGothic-Bold", "NotoSansHans-Regular"},
                                           LanguageCase{3, "jp", "GenJyuuGothic-Bold", "GenJyuuGothic-Bold"},
                                           LanguageCase{9, "en", "GenJyuuGothic-Bold", "NotoSansHans-Regular"},
                                           LanguageCase{-1, "en", "GenJyuuGothic-Bold", "NotoSansHans-Regular"}));

TEST_F(LangCtrlTest, SetLangAppliesThenRestartsTheScene) {
  LangCtrl& lang = Start(3, true);
  lang.SetLang(2);
  EXPECT_EQ(Translation(), "en");
  EXPECT_EQ(FontOf(kUiDefaultFontFamily), "NotoSansHans-Regular");
  EXPECT_EQ(HandedOver(), 2);
  // Exactly one restart, and it already saw index 2. Restarting before the hand-over would have
  // recorded the 3 from the start.
  EXPECT_EQ(restart->handedOverAtRestart, std::vector<int>{2});
}

// Without a component that can restart the scene, SetLang still applies the language and hands
// over its index.
TEST_F(LangCtrlTest, SetLangWithoutASceneSwitchOnlyApplies) {
  LangCtrl& lang = Start(0);
  lang.SetLang(3);
  EXPECT_EQ(Translation(), "jp");
  EXPECT_EQ(HandedOver(), 3);
}

// The setting changes from 0 to 1 behind the component's back; ResetLang reads it again and
// applies the new row.
TEST_F(LangCtrlTest, ResetLangAppliesTheStoredSettingWithoutRestarting) {
  LangCtrl& lang = Start(0, true);
  settings->UpdateSysInfoByName(pref_keys::kLangIdx, 1);
  lang.ResetLang();
  EXPECT_EQ(Translation(), "zht");
  EXPECT_EQ(HandedOver(), 1);
  EXPECT_TRUE(restart->handedOverAtRestart.empty());
}

// The command's 1 wins over the stored 3, is written into the settings and is then removed from
// the engine's. Were it left there, the later ResetLang would apply 1 again instead of the newly
// chosen 2.
TEST_F(LangCtrlTest, ThePlayCommandsLanguageIsStoredOnceAndThenTheSettingHolds) {
  engine.settings[pref_keys::kRunLang] = "1";
  LangCtrl& lang = Start(3);
  EXPECT_EQ(Translation(), "zht");
  EXPECT_EQ(settings->GetSysInfoByName(pref_keys::kLangIdx), 1);
  EXPECT_EQ(engine.settings.count(pref_keys::kRunLang), 0u);
  settings->UpdateSysInfoByName(pref_keys::kLangIdx, 2);
  lang.ResetLang();
  EXPECT_EQ(Translation(), "en");
}

// Starts in Japanese, so there is a language to go stale, and deletes the English files only then.
// The title family is gone afterwards even though Japanese had it loaded from the same font, while
// the default family, whose file remains, is still applied.
TEST_F(LangCtrlTest, MissingAssetsAreLoggedAndLeaveNoStaleLanguage) {
  LangCtrl& lang = Start(3);
  fs::remove(dir.path() / "game" / "UI" / "UILangCont_en.xml");
  fs::remove(dir.path() / "game" / "Fonts" / "GenJyuuGothic-Bold.ttf");
  settings->UpdateSysInfoByName(pref_keys::kLangIdx, 2);
  lang.ResetLang();
  EXPECT_EQ(Translation(), "(none)");
  EXPECT_FALSE(ui().fonts().Has(kUiTitleFontFamily));
  EXPECT_EQ(FontOf(kUiDefaultFontFamily), "NotoSansHans-Regular");
  // Stops the test here if nothing was logged, as back() needs at least one line.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("UI/UILangCont_en"), std::string::npos) << log.back();
}

}  // namespace
}  // namespace koma::game
