// The config panel (ConfigMainUICtrl) on the built demo game's package, in a small scene with
// the real settings link and language component, a stand-in for the scene restart, and the
// audio sources the panel controls, run frame by frame on the null platform.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/render/render_pipeline.h"
#include "game/characters/l2d_chara_define.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/register_game_components.h"
#include "game/shell/shell_peers.h"
#include "game/ui/menus/config_main_ui_ctrl.h"
#include "services/speech/speech_service.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/register_toolkit_components.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::game {
namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::IntSize;
using engine::Key;

// Runs the real settings panel in a scene written as text, driven by pointer and key input fed
// into single frames. SetUp copies the packages into a temporary game folder, registers the
// component types and calls Load, which a test may call again to play a new start on the same
// engine with what was stored before. A test acts through Click, ClickAt or Press, or writes the
// store directly. It then compares what the widgets show, what the store holds, and what the audio
// sources and the platform were told. The scene pointers are fetched anew by Load, so pointers
// into the scene taken before it must not be used after it.
constexpr const char* kTestKey = "koma-config-test-key";
// The folder is fixed at compile time by the KOMA_BINARY_DIR macro, so the tests need the demo
// game built in that same build tree.
fs::path BuiltDemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// Counts the restarts the panel asks for instead of reloading the scene.
class CountingRestart : public engine::Component, public SceneRestart {
  KOMA_COMPONENT(CountingRestart)
 public:
  // The count belongs to the component in the loaded scene. Nothing is reloaded when it goes up,
  // so a test can still inspect the panel after it asked for a restart.
  int restarts = 0;
  void RestartScene() override { ++restarts; }
};

class ConfigPanelTest : public ::testing::Test {
 protected:
  // The order matters: files and scene text first, then the platform and engine, then the
  // component types, and Load last, since the scene names its components by type. A fatal
  // assertion in here makes gtest skip the test body.
  void SetUp() override {
    // Checked first because the copy below would otherwise throw a filesystem error that says
    // nothing about the demo build.
    ASSERT_TRUE(fs::is_directory(BuiltDemoGame() / "AVGUI")) << "build the demo game first";
    fs::create_directories(dir.path() / "data");
    for (const char* folder : {"AVGUI", "UI", "Sound/UISE"}) {
      // The copy creates just the last folder of a target path, so the parent of a nested one such
      // as Sound/UISE has to exist beforehand.
      fs::create_directories(game() / folder);
      fs::copy(BuiltDemoGame() / folder, game() / folder, fs::copy_options::recursive);
    }
    std::string sources;
    // Name and tag are the same text, which lets Source find by name the objects the panel's
    // sliders are checked against. With playOnAwake off no source sounds by itself, so a voice
    // count of 1 in a test comes from the panel.
    for (const char* tag : {"BGM", "SE", "SE2", "CharaVoice", "ReplayVoice", "L2DM_mori", "L2DM_ruri", "L2DM_kai"})
      sources += std::string("  <object name=\"") + tag + "\" tag=\"" + tag +
                 "\"><component type=\"AudioSource\" playOnAwake=\"false\"/></object>\n";
    // Settings link and restart counter sit on the one object tagged DataBase, where Load looks
    // for both. Stage has an audio source but no tag; it is the source the button volume's test
    // sound is expected on.
    dir.Write("game/scenes/config.xml", std::string("<scene>\n  <object name=\"") + kTestKey + R"(" tag="EffTotal"/>
  <object name="DataBase" tag="DataBase">
    <component type="SysSettingLink"/>
    <component type="DataTransfer"/>
    <component type="LangCtrl"/>
    <component type="CountingRestart"/>
  </object>
  <object name="Stage"><component type="AudioSource" playOnAwake="false"/></object>
)" + sources + R"(  <object name="UIRoot"><component type="UIRoot"/></object>
  <object name="UIPanel">
    <component type="UIPanel" packagePath="AVGUI" componentName="DirectorMain"/>
    <component type="ConfigMainUICtrl"/>
  </object>
</scene>)");
    platform = std::make_unique<engine::null::ScriptedPlatform>(IntSize{1920, 1080});
    engine = std::make_unique<engine::Engine>(platform.get(), engine::Paths{game(), dir.path() / "data"});
    engine::InstallRenderPipeline(*engine);
    toolkit::RegisterToolkitComponents(engine->registry);
    RegisterGameComponents(engine->registry);
    // The counter is a type of this file, so neither of the two registration calls above knows it;
    // the scene text names it and could not be built without this line.
    engine->registry.Register<CountingRestart>();
    // The three names match the L2DM_ tags given to the sources above; a name changed in one place
    // needs the same change in the other. Set before Load so that the panel finds it when it
    // starts.
    engine->settings[std::string(L2DCharaDefine::kSetting)] = "mori, ruri, kai";  // the voices above
    Load();
  }

  // (Re)loads the scene as a new start does, shows the panel and waits out its entry.
  void Load() {
    ASSERT_TRUE(engine->LoadSceneNow("config")) << engine->error();
    // One frame lets the new components start. The error text is checked again afterwards because
    // a failure in that frame would not show in the result of the load itself.
    Frame();
    ASSERT_TRUE(engine->error().empty()) << engine->error();
    engine::GameObject* ui = engine->scene()->Find("UIPanel");
    ctrl = ui->GetComponent<ConfigMainUICtrl>();
    settings = engine->scene()->FindWithTag("DataBase")->GetComponent<SysSettingLink>();
    restart = engine->scene()->FindWithTag("DataBase")->GetComponent<CountingRestart>();
    // The tests use these pointers without checking them again, so a panel that failed to come up
    // is reported here.
    ASSERT_TRUE(ctrl && settings && restart && ctrl->panelOnDisp);
    // Switches the page the panel's entry hangs on, then lets 30 frames of 1/60 s pass, half a
    // second, so that clicks land on controls at rest.
    UIPanelRootOf(*ui)->GetController("mainCtrl")->SetSelectedPage("ConfigMainIn");
    Frames(30);
  }

  fs::path game() const { return dir.path() / "game"; }
  void Frame(const std::function<void(Input&)>& input = nullptr) {
    // The feed is installed for exactly one frame and taken away again. Left in place it would
    // repeat the press in the next frame, and the callers' lambdas hold references to locals that
    // end with their call.
    platform->SetInputFeed(input);
    engine->Frame(1.0 / 60);
    platform->SetInputFeed(nullptr);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A press and release at `p` in design units, over two frames as the player's click.
  void ClickAt(engine::Vec2 p) {
    // The pointer position is given in both frames, so press and release fall on the same spot and
    // count as one click.
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseDown(engine::MouseButton::kLeft);
    });
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseUp(engine::MouseButton::kLeft);
    });
  }
  void Click(const std::string& path) {
    // Paths are relative to the config panel. If nothing is found the assertion leaves just this
    // helper, without a click, and the failure is recorded with the path.
    auto at = toolkit::UIRoot::Of(*engine->scene())->Locate("ConfigMainPanel/" + path);
    ASSERT_TRUE(at) << "no shown UI object " << path;
    ClickAt(*at);
  }
  // A held key goes down before the main key and comes up after it, so a combination such as Alt
  // and Return sees its modifier for the whole press.
  void Press(Key key, std::optional<Key> held = std::nullopt) {
    Frame([&](Input& in) {
      if (held) in.KeyDown(*held);
      in.KeyDown(key);
    });
    Frame([&](Input& in) {
      in.KeyUp(key);
      if (held) in.KeyUp(*held);
    });
  }
  toolkit::UISlider* Slider(const char* name) {
    // The cast gives null when the named child is not a slider.
    return dynamic_cast<toolkit::UISlider*>(ctrl->panelOnDisp->GetChild(name));
  }
  // The point `fraction` of the way along the slider's track.
  engine::Vec2 OnTrack(toolkit::UISlider* slider, float fraction) {
    const toolkit::UIObject* bar = slider->GetChild("track");
    // The track may start inside the slider, so its own x is added before the fraction of its
    // width: on a track 200 wide, 0.3 lies 60 past its left end. The result is in root
    // coordinates, as ClickAt expects.
    return slider->LocalToRoot().Apply({bar->position().x + fraction * bar->width(), slider->height() / 2});
  }
  engine::AudioSource* Source(const char* name) {  // the objects are named as they are tagged
    return engine->scene()->Find(name)->GetComponent<engine::AudioSource>();
  }
  // A null object, one that is no component, or a missing controller gives "(none)", so a wrong
  // name shows up as a readable mismatch instead of a crash.
  std::string Page(toolkit::UIObject* object, const char* controller) {
    auto* component = dynamic_cast<toolkit::UIComponent*>(object);
    auto* c = component ? component->GetController(controller) : nullptr;
    return c ? c->selectedPage() : "(none)";
  }
  int Stored(const char* name) { return settings->GetSysInfoByName(name); }
  std::string Text(const char* path) { return ctrl->panelOnDisp->FindChild(path)->text(); }

  // Members are destroyed in reverse order: the engine goes first, then the platform it holds a
  // bare pointer to, and last the folder both worked in. Keep this order when adding members.
  koma::testing::TempDir dir;
  std::unique_ptr<engine::null::ScriptedPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  // These three point into the loaded scene and own nothing; Load replaces them.
  ConfigMainUICtrl* ctrl = nullptr;
  SysSettingLink* settings = nullptr;
  CountingRestart* restart = nullptr;
};

TEST_F(ConfigPanelTest, StartShowsTheStoredValuesAndSetsEveryVolume) {
  // SetUp has already loaded the scene once, so these writes change the store behind the panel's
  // back and the second Load must pick them up. A stored 20 becomes a volume of 20 / 100 = 0.2.
  settings->UpdateSysInfoByName(pref_keys::kSliderSEVol, 20);
  settings->UpdateSysInfoByName(pref_keys::kSliderVoiceVol, 70);
  settings->UpdateSysInfoByName(pref_keys::kSliderAutoTextVelo, 35);
  Load();
  EXPECT_FLOAT_EQ(Slider("SliderSEVol")->value(), 20);
  EXPECT_EQ(Text("SliderAutoTextVelo/value"), "35");
  EXPECT_FLOAT_EQ(Source("SE")->volume(), 0.2f);
  EXPECT_FLOAT_EQ(Source("SE2")->volume(), 0.2f);
  for (const char* voice : {"CharaVoice", "L2DM_mori", "L2DM_ruri", "L2DM_kai", "ReplayVoice"})
    EXPECT_FLOAT_EQ(Source(voice)->volume(), 0.7f) << voice;
  // Nothing was stored for this slider, so it shows the default of 50 as a volume of 0.5.
  EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0.5f);
  EXPECT_EQ(platform->silentAudio().voiceCount(), 0u) << "start plays no test sound";
  EXPECT_EQ(Text("ResolutionDisp"), "1920x1080");
  EXPECT_EQ(Text("LangDisp"), "English");
  // The language list starts open while the resolution list below starts closed, which is why the
  // language test can pick an entry without clicking an arrow first.
  EXPECT_EQ(Page(ctrl->dropdownForLang, "button"), "In");
  // The expected text is wrapped in a std::string so that the comparison is by content and not by
  // the address of two literals.
  for (const char* lang : {"简体中文", "繁體中文", "English", "Japanese"})
    EXPECT_EQ(Page(ctrl->langList->GetChild(lang), "button"), lang == std::string("English") ? "selected" : "up")
        << lang << ": the language in use is lit";
  EXPECT_EQ(Page(ctrl->dropdown, "button"), "Out");
}

// Each volume slider: the sources it sets, the one its test sound plays on.
struct VolumeCase {
  // One text serves three purposes: the slider's name in the panel, the name its value is stored
  // under, and the name of the generated test.
  const char* slider;
  const char* playsOn;
  // Further sources that must take the same volume without sounding themselves.
  std::vector<const char*> follows;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through the
// interface class. SetUp runs for each case, which therefore starts from default settings and a
// silent platform.
class VolumeSliders : public ConfigPanelTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeSliders, SetTheirSourcesPlayTheTestSoundAndStoreTheValue) {
  const VolumeCase& c = GetParam();
  toolkit::UISlider* slider = Slider(c.slider);
  // A click on the track at 0.3 has to arrive in four places: 30 in the store, "30" in the label,
  // 0.3 on the source that plays, and 0.3 on those that follow it.
  ClickAt(OnTrack(slider, 0.3f));
  EXPECT_EQ(Stored(c.slider), 30);
  EXPECT_EQ(Text((std::string(c.slider) + "/value").c_str()), "30");
  EXPECT_FLOAT_EQ(Source(c.playsOn)->volume(), 0.3f);
  for (const char* tag : c.follows) EXPECT_FLOAT_EQ(Source(tag)->volume(), 0.3f) << tag;
  // The voice slider sets five sources, yet just one of them may play.
  EXPECT_EQ(platform->silentAudio().voiceCount(), 1u) << "one test sound";
  // For the other sliders the music must stay at its default of 0.5, which shows that a slider
  // leaves foreign sources alone.
  EXPECT_FLOAT_EQ(Source("BGM")->volume(), std::string(c.slider) == "SliderBGMVol" ? 0.3f : 0.5f);
}

// The last argument names each case after its slider; gtest needs these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sliders, VolumeSliders,
                         ::testing::Values(VolumeCase{"SliderBtnVol", "Stage", {}},
                                           VolumeCase{"SliderBGMVol", "BGM", {}},
                                           VolumeCase{"SliderSEVol", "SE", {"SE2"}},
                                           VolumeCase{"SliderVoiceVol",
                                                      "CharaVoice",
                                                      {"L2DM_mori", "L2DM_ruri", "L2DM_kai", "ReplayVoice"}}),
                         [](const auto& param) { return std::string(param.param.slider); });

TEST_F(ConfigPanelTest, ATextSpeedOfZeroIsStoredAsOne) {
  for (const char* name : {"SliderTextVelo", "SliderAutoTextVelo"}) {
    // The left end of the track would give 0. The panel raises it to 1, and the slider itself, the
    // store and the label must agree on that.
    ClickAt(OnTrack(Slider(name), 0));
    EXPECT_FLOAT_EQ(Slider(name)->value(), 1) << name;
    EXPECT_EQ(Stored(name), 1) << name;
    EXPECT_EQ(Text((std::string(name) + "/value").c_str()), "1") << name;
  }
  EXPECT_EQ(platform->silentAudio().voiceCount(), 0u) << "text speeds play no test sound";
}

// The toolkit may report several moves of a drag in one frame: one write and one test sound.
TEST_F(ConfigPanelTest, ADragStoresAndSoundsOnceAFrame) {
  toolkit::UISlider* slider = Slider("SliderBGMVol");
  toolkit::UIRoot& root = *toolkit::UIRoot::Of(*engine->scene());
  const float full = slider->GetChild("track")->width();
  // The handler is called directly, past the input feed, so that all three moves fall between two
  // frames. They stand for 20, 45 and 80, and the last one counts.
  for (float fraction : {0.2f, 0.45f, 0.8f}) slider->OnPointerDrag(root, {fraction * full, 10});
  EXPECT_EQ(Stored("SliderBGMVol"), 50) << "nothing is written before the frame ends";
  EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0.8f) << "the volume follows at once";
  Frame();
  EXPECT_EQ(Stored("SliderBGMVol"), 80);
  EXPECT_EQ(platform->silentAudio().voiceCount(), 1u);
  // The pending change must be used up by the first frame; if it were kept, this second frame
  // would write and sound again.
  Frame();
  EXPECT_EQ(platform->silentAudio().voiceCount(), 1u) << "an unmoved slider plays nothing more";
}

struct ResolutionCase {
  const char* item;
  // The display the choice is made on, and the window size expected from it.
  IntSize display, window;
  int storedIdx;
};

class ResolutionChoices : public ConfigPanelTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(ResolutionChoices, AreStoredAndAppliedFittedToTheDisplay) {
  const ResolutionCase& c = GetParam();
  // Set before the choice, because the size is fitted to the display at the moment it is applied.
  platform->SetDisplaySize(c.display);
  Click("ResolutionDropdown/BtnDropArrow");
  EXPECT_EQ(Page(ctrl->dropdown, "button"), "In");
  Click(std::string("ResolutionDropdown/ListDropdown/List/") + c.item);
  EXPECT_EQ(Page(ctrl->dropdown, "button"), "Out");
  // Label and store keep what was chosen, not what was fitted: 2560x1440 on a 1920x1080 display
  // still reads 2560x1440 although the window is 1920x1080.
  EXPECT_EQ(Text("ResolutionDisp"), c.item);
  EXPECT_EQ(Stored(pref_keys::kResolutionIdx), c.storedIdx);
  EXPECT_EQ(platform->screenSize(), c.window);
  EXPECT_FALSE(platform->fullScreen());
}

// The last case shows the fitting: 1366 / 16 and 768 / 9 both give 85 whole steps, so 1600x900
// becomes 85 * 16 = 1360 by 85 * 9 = 765. The last number in a case is the entry's place in the
// resolution table, counted from 0.
INSTANTIATE_TEST_SUITE_P(Choices, ResolutionChoices,
                         ::testing::Values(ResolutionCase{"1280x720", {1920, 1080}, {1280, 720}, 3},
                                           ResolutionCase{"1024x576", {1920, 1080}, {1024, 576}, 4},
                                           ResolutionCase{"2560x1440", {1920, 1080}, {1920, 1080}, 0},
                                           ResolutionCase{"1600x900", {1366, 768}, {1360, 765}, 2}),
                         [](const auto& param) { return "Item" + std::to_string(param.index); });

TEST_F(ConfigPanelTest, TheBackgroundClosesTheListWithoutAChoice) {
  Click("ResolutionDropdown/BtnDropArrow");
  ClickAt({960, 1000});  // beside every control
  EXPECT_EQ(Page(ctrl->dropdown, "button"), "Out");
  // The first click opens the list again after the background closed it, the second has to close
  // it. The checks below hold that neither way of closing stored or applied anything.
  Click("ResolutionDropdown/BtnDropArrow");
  Click("ResolutionDropdown/BtnDropArrow");
  EXPECT_EQ(Page(ctrl->dropdown, "button"), "Out") << "the arrow closes what it opened";
  EXPECT_EQ(Stored(pref_keys::kResolutionIdx), 1);
  EXPECT_EQ(platform->screenSize(), (IntSize{1920, 1080}));
}

TEST_F(ConfigPanelTest, TheFullScreenBoxStoresAppliesAndShowsTheChoice) {
  // Box, store and platform are compared separately after each click, since any of them could miss
  // the change while the others take it.
  Click("CheckTipFullScreen");
  EXPECT_EQ(Page(ctrl->checkTipFullScreen, "CheckTipCtrl"), "on");
  EXPECT_EQ(Stored(pref_keys::kFullScreenEn), 1);
  EXPECT_TRUE(platform->fullScreen());
  Click("CheckTipFullScreen");
  EXPECT_EQ(Page(ctrl->checkTipFullScreen, "CheckTipCtrl"), "off");
  EXPECT_EQ(Stored(pref_keys::kFullScreenEn), 0);
  EXPECT_FALSE(platform->fullScreen());
  EXPECT_EQ(platform->screenSize(), (IntSize{1920, 1080})) << "the window comes back at the stored size";
}

// The rollback switch: off on a first start, kept in the key-value store, and gone after a reset.
TEST_F(ConfigPanelTest, TheRollbackBoxIsOffAtFirstKeptWhenTickedAndClearedByAReset) {
  EXPECT_EQ(Page(ctrl->checkTipRollback, "CheckTipCtrl"), "off");
  // A missing key and a stored 0 both show as off. The reset must bring back the first of these,
  // so the tests ask for the key itself.
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kRollbackEn));
  Click("CheckTipRollback");
  EXPECT_EQ(Page(ctrl->checkTipRollback, "CheckTipCtrl"), "on");
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kRollbackEn), 1);
  Click("CheckTipRollback");
  EXPECT_EQ(Page(ctrl->checkTipRollback, "CheckTipCtrl"), "off");
  // The fallback of 1 makes the check strict: a result of 0 can then come from a stored 0 alone,
  // not from a missing key.
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kRollbackEn, 1), 0);
  // Ticked once more so that the reset has a switch that is on to clear.
  Click("CheckTipRollback");
  Click("BtnReset");
  Click("ResetPanelMain/PanelStruct/BtnOk");
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kRollbackEn));
}

// "Skip unread text": off on a first start, its own switch beside the rollback box, and gone
// after a reset.
TEST_F(ConfigPanelTest, TheSkipUnreadBoxIsOffAtFirstTickedOnItsOwnAndClearedByAReset) {
  EXPECT_EQ(Page(ctrl->checkTipSkipUnread, "CheckTipCtrl"), "off");
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kSkipUnreadEn));
  Click("CheckTipSkipUnread");
  EXPECT_EQ(Page(ctrl->checkTipSkipUnread, "CheckTipCtrl"), "on");
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kSkipUnreadEn), 1);
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kRollbackEn)) << "the rollback switch is another";
  // Store and box of the other switch are both checked, so a handler bound to the wrong box or key
  // would be noticed.
  EXPECT_EQ(Page(ctrl->checkTipRollback, "CheckTipCtrl"), "off");
  Click("CheckTipSkipUnread");
  EXPECT_EQ(Page(ctrl->checkTipSkipUnread, "CheckTipCtrl"), "off");
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kSkipUnreadEn, 1), 0);
  Click("CheckTipSkipUnread");
  Click("BtnReset");
  Click("ResetPanelMain/PanelStruct/BtnOk");
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kSkipUnreadEn));
}

// The self-voicing switch: off at first; the box and V turn it over, store it and hand it to
// the speech service with the UI's language; a V typed into a text field is a letter; a reset
// clears it.
TEST_F(ConfigPanelTest, TheSelfVoicingBoxAndVTurnSpeechOnAndOffInTheUiLanguage) {
  // The factory returns no synthesizer and gives a reason, so the test observes the service's
  // switch and language without any sound. The service is installed on the engine before the next
  // Load, and the reference stays in use across the reloads below.
  auto& speech = services::speech::SpeechService::Install(
      *engine, [](std::string& whyNot) -> std::unique_ptr<services::speech::SpeechSynth> {
        whyNot = "none in this test";
        return nullptr;
      });
  // Index 3 is Japanese in the language list, which the service must receive as "jp".
  settings->UpdateSysInfoByName(pref_keys::kLangIdx, 3);
  Load();
  EXPECT_EQ(speech.language(), "jp");
  EXPECT_FALSE(speech.voicing());
  EXPECT_EQ(Page(ctrl->checkTipSelfVoicing, "CheckTipCtrl"), "off");
  Click("CheckTipSelfVoicing");
  EXPECT_TRUE(speech.voicing());
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kSelfVoicingEn), 1);
  EXPECT_EQ(Page(ctrl->checkTipSelfVoicing, "CheckTipCtrl"), "on");
  Press(Key::kV);
  EXPECT_FALSE(speech.voicing());
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kSelfVoicingEn, 1), 0);
  EXPECT_EQ(Page(ctrl->checkTipSelfVoicing, "CheckTipCtrl"), "off");
  // Turns speech on again, so that the reload has a stored 1 to bring back.
  Press(Key::kV);
  Load();
  EXPECT_TRUE(speech.voicing()) << "kept for the next start";
  EXPECT_EQ(Page(ctrl->checkTipSelfVoicing, "CheckTipCtrl"), "on");

  // The package has no text field here, so one is added and focused by hand. Speech is on at this
  // point, and a V that slipped through to the shortcut would turn it off.
  auto field = std::make_shared<toolkit::UIInputField>();
  ctrl->panelOnDisp->AddChild(field);
  toolkit::UIRoot::Of(*engine->scene())->SetFocus(field.get());
  Press(Key::kV);
  EXPECT_TRUE(speech.voicing()) << "a V typed into a field";
  toolkit::UIRoot::Of(*engine->scene())->SetFocus(nullptr);
  Click("BtnReset");
  Click("ResetPanelMain/PanelStruct/BtnOk");
  EXPECT_FALSE(engine->prefs.HasKey(pref_keys::kSelfVoicingEn));
}

TEST_F(ConfigPanelTest, F11AndAltReturnSwitchFullScreenLikeTheBox) {
  Press(Key::kF11);
  EXPECT_TRUE(platform->fullScreen());
  EXPECT_EQ(Stored(pref_keys::kFullScreenEn), 1);
  EXPECT_EQ(Page(ctrl->checkTipFullScreen, "CheckTipCtrl"), "on");
  // Starts from the full screen F11 left behind, so a shortcut that could only switch it on would
  // fail here.
  Press(Key::kReturn, Key::kLeftAlt);
  EXPECT_FALSE(platform->fullScreen());
  EXPECT_EQ(Stored(pref_keys::kFullScreenEn), 0);
  Press(Key::kReturn);
  EXPECT_FALSE(platform->fullScreen()) << "Return alone does not switch";
}

TEST_F(ConfigPanelTest, TheStoredScreenIsAppliedOncePerRunWhenThePlayCommandGaveNone) {
  // The store now asks for 1280x720 in full screen, but without the kRunStoredScreen entry a start
  // must not touch the window.
  settings->UpdateSysInfoByName(pref_keys::kResolutionIdx, 3);
  settings->UpdateSysInfoByName(pref_keys::kFullScreenEn, 1);
  Load();
  EXPECT_EQ(platform->screenSize(), (IntSize{1920, 1080})) << "a window the play command gave stays";
  // The entry is a one-time request: the next start applies the stored screen and erases it, so
  // the third Load finds none.
  engine->settings[pref_keys::kRunStoredScreen] = "1";
  Load();
  EXPECT_EQ(platform->screenSize(), (IntSize{1280, 720}));
  EXPECT_TRUE(platform->fullScreen());
  EXPECT_EQ(Page(ctrl->checkTipFullScreen, "CheckTipCtrl"), "on");
  EXPECT_FALSE(engine->settings.contains(pref_keys::kRunStoredScreen));
  platform->SetResolution(800, 450, false);  // the player resized the window
  Load();
  EXPECT_EQ(platform->screenSize(), (IntSize{800, 450})) << "a later scene leaves the window alone";
}

// A window the play command put back where the last run left it keeps its size; only a stored
// full screen is applied.
TEST_F(ConfigPanelTest, AWindowPutBackWhereTheLastRunLeftItTakesOnlyAStoredFullScreen) {
  settings->UpdateSysInfoByName(pref_keys::kResolutionIdx, 3);
  platform->SetResolution(800, 450, false);
  // This value asks for the mode without the size, so the stored 1280x720 is passed over. The
  // entry is erased even when there is no full screen to apply, and has to be set again for the
  // second start below.
  engine->settings[pref_keys::kRunStoredScreen] = pref_keys::kRunStoredScreenModeOnly;
  Load();
  EXPECT_EQ(platform->screenSize(), (IntSize{800, 450}));
  EXPECT_FALSE(platform->fullScreen());
  EXPECT_FALSE(engine->settings.contains(pref_keys::kRunStoredScreen));
  settings->UpdateSysInfoByName(pref_keys::kFullScreenEn, 1);
  engine->settings[pref_keys::kRunStoredScreen] = pref_keys::kRunStoredScreenModeOnly;
  Load();
  EXPECT_TRUE(platform->fullScreen());
}

TEST_F(ConfigPanelTest, TheStoredLanguageChangesNothingAnotherIsStoredAndRestarts) {
  // English is index 2, the language already in use, so this click must neither restart nor change
  // the store.
  Click("LangDropdown/ListDropdown/List/English");
  EXPECT_EQ(restart->restarts, 0);
  EXPECT_EQ(Stored(pref_keys::kLangIdx), 2);
  Click("LangDropdown/ListDropdown/List/Japanese");
  EXPECT_EQ(Stored(pref_keys::kLangIdx), 3);
  // The index is kept in a second place besides the settings link. The fallback of -1 is no
  // language index, so a missing key cannot pass for a real one.
  EXPECT_EQ(engine->prefs.GetInt(pref_keys::kLangIdx, -1), 3) << "handed over to the story's text";
  EXPECT_EQ(restart->restarts, 1);
  EXPECT_EQ(Text("LangDisp"), "Japanese");
}

TEST_F(ConfigPanelTest, ResetAsksThenRestoresEveryDefaultAndRestarts) {
  ClickAt(OnTrack(Slider("SliderBGMVol"), 0.1f));
  Click("CheckTipFullScreen");
  // Written straight to the store, past the controls, so the reset has to restore values the panel
  // never saw change.
  settings->UpdateSysInfoByName(pref_keys::kLangIdx, 0);
  settings->UpdateSysInfoByName(pref_keys::kResolutionIdx, 4);
  for (int opening = 0; opening < 2; ++opening) {  // a second opening adds no second handler
    Click("BtnReset");
    // The question is a child of the panel just while it is open. The controller keeps hold of it
    // in between, so its page can be read and the same object is opened again.
    ASSERT_EQ(ctrl->popPanel->parent(), ctrl->panelOnDisp);
    EXPECT_EQ(Page(ctrl->popPanel.get(), "PopCtrl"), "In");
    Click("ResetPanelMain/PanelStruct/BtnReturn");
    EXPECT_EQ(Page(ctrl->popPanel.get(), "PopCtrl"), "Out");
    // 15 frames of 1/60 s are 0.25 s, just past the removal.
    Frames(15);
    EXPECT_EQ(ctrl->popPanel->parent(), nullptr) << "removed 0.2 s after Out";
  }
  EXPECT_EQ(Stored("SliderBGMVol"), 10) << "Return keeps the settings";
  Click("BtnReset");
  Click("ResetPanelMain/PanelStruct/BtnOk");
  // This is the third opening. If each opening had added a handler, the one click on Ok would have
  // counted 3 restarts.
  EXPECT_EQ(restart->restarts, 1);
  for (const char* name : {"SliderBtnVol", "SliderBGMVol", "SliderSEVol", "SliderVoiceVol"})
    EXPECT_EQ(Stored(name), 50);
  EXPECT_EQ(Stored("SliderTextVelo"), 60);
  EXPECT_EQ(Stored(pref_keys::kResolutionIdx), 1);
  EXPECT_EQ(Stored(pref_keys::kFullScreenEn), 0);
  EXPECT_EQ(Stored(pref_keys::kLangIdx), 2) << "the null platform's system language is English";
  EXPECT_FALSE(platform->fullScreen());
  // The restart is merely counted here, so window and mode must have been put back by the reset
  // itself and not by a later start.
  EXPECT_EQ(platform->screenSize(), (IntSize{1920, 1080}));
}

}  // namespace
}  // namespace koma::game
