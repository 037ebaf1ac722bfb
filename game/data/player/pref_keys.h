// The fixed key strings under which the game keeps and finds its values: the engine's key-value
// store (the hand-over from one scene to the next and the text language), the named settings of
// sysinfo.db, and the run settings and game.ini entries the play command gives the engine. They
// stand in the player's files and in makers' game folders, so each string is written here once
// and never changed.
#pragma once

namespace koma::game::pref_keys {

// The engine's key-value store. The scene target and the cut hand-over are removed when read.
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kCutNo = "CutNo";
inline constexpr const char* kSceneNo = "SceneNo";
inline constexpr const char* kSceneName = "SceneName";
inline constexpr const char* kIsFullScrResChanged = "isFullScrResChanged";
// The text language index, 0 to 3: kept in the store for directorText's language choice and,
// under the same name, as a setting of sysinfo.db.
inline constexpr const char* kLangIdx = "langIdx";

// The named settings of sysinfo.db (besides kLangIdx).
inline constexpr const char* kSliderBtnVol = "SliderBtnVol";
inline constexpr const char* kSliderBGMVol = "SliderBGMVol";
inline constexpr const char* kSliderSEVol = "SliderSEVol";
inline constexpr const char* kSliderTextVelo = "SliderTextVelo";
inline constexpr const char* kSliderAutoTextVelo = "SliderAutoTextVelo";
inline constexpr const char* kResolutionIdx = "resolutionIdx";
inline constexpr const char* kFullScreenEn = "fullScreenEn";
inline constexpr const char* kSliderVoiceVol = "SliderVoiceVol";

// The config panel's rollback switch (1 on): the wheel rolls the story back and forward too.
// Kept in the persistent key-value store, beside the nine settings of sysinfo.db.
inline constexpr const char* kRollbackEn = "rollbackEn";
// The config panel's "skip unread text" switch (1 on): Control and the skip button skip lines
// not read yet too; off (the default), skipping stops at the first unread line.
inline constexpr const char* kSkipUnreadEn = "skipUnreadEn";
// The config panel's self-voicing switch (1 on; V turns it over too): the story's lines, their
// speakers' names and the buttons the player reaches are read aloud. Kept beside kRollbackEn.
inline constexpr const char* kSelfVoicingEn = "selfVoicingEn";

// The run settings of the play command ("1" or "0").
inline constexpr const char* kRunAutoplay = "run.autoplay";
inline constexpr const char* kRunHeadless = "run.headless";
// The language index the play command was given (--lang): stored as the setting "langIdx" by
// the first UI language that starts, then removed.
inline constexpr const char* kRunLang = "run.lang";
// Present when the play command was given no window size or mode: the first config panel that
// starts applies the stored resolution and full-screen mode ("1"), or only a stored full-screen
// mode ("mode": the window was put back where the last run kept it), then removes it.
inline constexpr const char* kRunStoredScreen = "run.storedScreen";
inline constexpr const char* kRunStoredScreenModeOnly = "mode";

// The engine's key-value store: the window a windowed run ended in, not full screen
// ("X,Y,WIDTHxHEIGHT", its inside in screen pixels), where the next run opens it.
inline constexpr const char* kWindowPlace = "windowPlace";

// The entries of game.ini the game reads, as the engine's settings name them ("section.key").
inline constexpr const char* kGameAds = "game.ads";
inline constexpr const char* kGameHouseAdUrl = "game.house_ad_url";
// The maker's two pages the title's page buttons open; empty or missing hides the button.
inline constexpr const char* kGameMakerPage1 = "game.maker_page_1";
inline constexpr const char* kGameMakerPage2 = "game.maker_page_2";

}  // namespace koma::game::pref_keys
