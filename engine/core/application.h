// The application: quitting (with quit requests that handlers may cancel), opening a web page
// in the system browser, the system language, and the screen (size, resolution, full screen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {

class Platform;

enum class SystemLanguage { kUnknown, kChineseSimplified, kChineseTraditional, kEnglish, kJapanese, kOther };
std::string_view SystemLanguageName(SystemLanguage language);
// From a POSIX locale name such as "zh_CN.UTF-8", "zh_TW", "ja_JP", "en_US", "C".
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// From the locale the environment asks for, in POSIX order: LC_ALL overrides LC_MESSAGES, which
// overrides LANG; an empty variable counts as unset. Every platform answers the system language
// with this.
SystemLanguage SystemLanguageFromEnvironment();

class Application {
 public:
  explicit Application(Platform* platform = nullptr) : platform_(platform) {}
  void SetPlatform(Platform* platform) { platform_ = platform; }

  // Ends the run after this frame; components get OnApplicationQuit first.
  void Quit(int exitCode = 0);
  // A quit asked for from outside (the window closed, the headless {"quit": true} step): every
  // handler is asked and any one returning false cancels it. Returns whether it will quit.
  bool RequestQuit();
  using QuitHandler = std::function<bool()>;
  // Returns an id for RemoveQuitHandler; components remove theirs when destroyed.
  int AddQuitHandler(QuitHandler handler);
  void RemoveQuitHandler(int id);
  bool quitting() const { return quitting_; }
  int exitCode() const { return exitCode_; }

  // The game says its run reached `place` (a story's cut). Only a place not reached before in
  // this run counts as progress: runs that play on their own measure how long a game has been
  // stuck from the latest new place, so a story that loops round the same cuts is stuck too.
  void MarkProgress(int64_t place) {
    if (placesReached_.insert(place).second) ++progressMarks_;
  }
  uint64_t progressMarks() const { return progressMarks_; }

  void OpenURL(const std::string& url);
  SystemLanguage systemLanguage() const;

  IntSize screenSize() const;
  IntSize displaySize() const;  // the largest window the display shows whole
  bool fullScreen() const;
  void SetResolution(int width, int height, bool fullScreen);

 private:
  Platform* platform_;
  bool quitting_ = false;
  int exitCode_ = 0;
  int nextHandlerId_ = 1;
  uint64_t progressMarks_ = 0;
  std::unordered_set<int64_t> placesReached_;
  std::vector<std::pair<int, QuitHandler>> quitHandlers_;
};

}  // namespace koma::engine
