// `koma play --headless` with a UI package: the input script's click steps find UI objects by
// their path of names and reach them at any window size.
#include <gtest/gtest.h>

#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

// The test game with the toolkit's test package shown as a full panel.
class PlayUi : public PlayFixture {
 public:
  PlayUi() {
    std::filesystem::copy(std::filesystem::path(KOMA_SOURCE_DIR) / "tests/toolkit/TestUI", game() / "TestUI",
                          std::filesystem::copy_options::recursive);
    Write("game/scenes/ui.xml", R"(<scene>
  <object name="UI"><component type="UIRoot"/></object>
  <object name="Panel"><component type="UIPanel" packagePath="TestUI" componentName="Panel"/></object>
</scene>)");
  }
};

// What the UI root's component in a report says under `key` ("Panel/BtnCheck@button" is that
// button's own controller page); empty when the report has no such entry.
std::string UiEntry(const json& report, const std::string& key) {
  const json* root = FindObject(report["objects"], "UI");
  const json* ui = root ? FindComponent(*root, "UIRoot") : nullptr;
  return ui && ui->contains(key) ? (*ui)[key].dump() : "";
}

TEST(PlayUiClicks, AClickByPathReachesTheButtonAtEveryWindowSize) {
  for (const char* window : {"1920x1080", "1280x720", "2560x1080"}) {
    PlayUi fx;
    const PlaythroughResult r =
        fx.Run(Playthrough().Frames(2).Report("before").Click("BtnCheck").Frames(2).Report("after"),
               {"--scene", "ui", "--window", window});
    ASSERT_EQ(r.exitCode, 0) << window << "\n" << Describe(r);
    // A check-mode button stays selected once clicked.
    EXPECT_EQ(UiEntry(r.Report("before"), "Panel/BtnCheck@button"), "\"up\"") << window;
    EXPECT_EQ(UiEntry(r.Report("after"), "Panel/BtnCheck@button"), "\"selected\"") << window;
  }
}

TEST(PlayUiClicks, AMissingUiObjectFailsTheRunNamingTheStepsLine) {
  PlayUi fx;
  const PlaythroughResult r = fx.Run(Playthrough().Frames(1).Click("NoSuchButton"), {"--scene", "ui"});
  EXPECT_NE(r.exitCode, 0) << Describe(r);
  EXPECT_NE(r.err.find(fx.ScriptOfRun(1).string() + ":2:"), std::string::npos) << Describe(r);
  EXPECT_NE(r.err.find("no such UI object"), std::string::npos) << Describe(r);
}

}  // namespace
}  // namespace koma::e2e
