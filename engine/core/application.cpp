// Quitting, quit requests, web pages, the system language and the screen.
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/platform.h"

namespace koma::engine {

namespace {

// Keeps the run's quit flag and exit code, turns locale names into languages, and passes screen,
// language and web page calls on to the platform. A quit is set directly by Quit, or by
// RequestQuit once the registered handlers have agreed. Setting it stops nothing here; callers
// read the flag and the code. Without a platform, queries return fixed defaults and actions do
// nothing.
constexpr auto kSystemLanguageNames = MakeEnumNames<SystemLanguage>({
    {SystemLanguage::kUnknown, "Unknown"},
    {SystemLanguage::kChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::kChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::kEnglish, "English"},
    {SystemLanguage::kJapanese, "Japanese"},
    {SystemLanguage::kOther, "Other"},
});

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) { return kSystemLanguageNames.Name(language); }

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // Drops the encoding and modifier, so "zh_TW.UTF-8" is matched as "zh_tw" and "C.UTF-8" as "c",
  // which counts as unknown.
  std::string l(locale.substr(0, locale.find_first_of(".@")));
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
  if (l.empty() || l == "c" || l == "posix") return SystemLanguage::kUnknown;
  auto starts = [&](std::string_view p) { return l.rfind(p, 0) == 0; };
  if (starts("zh")) {
    // The region or script may stand anywhere in the name: "zh_hk" and "zh-hant" are Traditional,
    // while plain "zh" or "zh_sg" falls through to Simplified.
    if (l.find("tw") != std::string::npos || l.find("hk") != std::string::npos || l.find("mo") != std::string::npos ||
        l.find("hant") != std::string::npos)
      return SystemLanguage::kChineseTraditional;
    return SystemLanguage::kChineseSimplified;
  }
  if (starts("ja")) return SystemLanguage::kJapanese;
  if (starts("en")) return SystemLanguage::kEnglish;
  return SystemLanguage::kOther;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return SystemLanguageFromLocale(value);
  return SystemLanguage::kUnknown;
}

void Application::Quit(int exitCode) {
  // The first call fixes the exit code: Quit(3) followed by Quit(0) still ends with 3.
  if (!quitting_) exitCode_ = exitCode;
  quitting_ = true;
}

bool Application::RequestQuit() {
  // Every handler is asked, as each may want to react (a confirmation pop-up, say).
  bool allow = true;
  // Loops over a copy, because a handler may add or remove handlers while it runs, which would
  // invalidate iterators into the member.
  auto handlers = quitHandlers_;
  for (auto& [id, handler] : handlers)
    if (!handler()) allow = false;
  if (allow) Quit(0);
  return allow;
}

int Application::AddQuitHandler(QuitHandler handler) {
  quitHandlers_.emplace_back(nextHandlerId_, std::move(handler));
  // Ids count up from 1 and are not handed out again after a removal.
  return nextHandlerId_++;
}

void Application::RemoveQuitHandler(int id) {
  std::erase_if(quitHandlers_, [&](auto& entry) { return entry.first == id; });
}

void Application::OpenURL(const std::string& url) {
  if (platform_) platform_->OpenURL(url);
}

SystemLanguage Application::systemLanguage() const {
  return platform_ ? platform_->systemLanguage() : SystemLanguage::kUnknown;
}

IntSize Application::screenSize() const { return platform_ ? platform_->screenSize() : IntSize{1920, 1080}; }
IntSize Application::displaySize() const { return platform_ ? platform_->displaySize() : IntSize{1920, 1080}; }
bool Application::fullScreen() const { return platform_ && platform_->fullScreen(); }
void Application::SetResolution(int width, int height, bool fullScreen) {
  if (platform_) platform_->SetResolution(width, height, fullScreen);
}

}  // namespace koma::engine
