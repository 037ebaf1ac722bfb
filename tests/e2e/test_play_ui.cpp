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
    std::filesystem::copy(std::filesystem::path(KOMA_SOURCE_DIR) / "tests/ui_package/TestUI", game() / "TestUI",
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
    const auto script = fx.Write("script.jsonl",
                                 "{\"frames\": 2}\n{\"report\": \"before\"}\n{\"click\": \"BtnCheck\"}\n"
                                 "{\"frames\": 2}\n{\"report\": \"after\"}\n");
    ProcessResult r = RunKoma(fx.Headless({"--scene", "ui", "--window", window, "--input", script.string()}));
    ASSERT_EQ(r.exitCode, 0) << window << "\n" << Describe(r);
    // A check-mode button stays selected once clicked.
    EXPECT_EQ(UiEntry(ReadJson(fx.out() / "before.json"), "Panel/BtnCheck@button"), "\"up\"") << window;
    EXPECT_EQ(UiEntry(ReadJson(fx.out() / "after.json"), "Panel/BtnCheck@button"), "\"selected\"") << window;
  }
}

TEST(PlayUiClicks, AMissingUiObjectFailsTheRunNamingTheStepsLine) {
  PlayUi fx;
  const auto script = fx.Write("script.jsonl", "{\"frames\": 1}\n{\"click\": \"NoSuchButton\"}\n");
  ProcessResult r = RunKoma(fx.Headless({"--scene", "ui", "--input", script.string()}));
  EXPECT_NE(r.exitCode, 0) << Describe(r);
  EXPECT_NE(r.err.find(script.string() + ":2:"), std::string::npos) << Describe(r);
  EXPECT_NE(r.err.find("no such UI object"), std::string::npos) << Describe(r);
}

}  // namespace
}  // namespace koma::e2e
