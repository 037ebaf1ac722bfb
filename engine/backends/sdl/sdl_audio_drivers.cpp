// The audio driver choice: ALSA's card list and configuration looked at once, before SDL
// starts its audio.
#include "engine/backends/sdl/sdl_audio_drivers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace koma::engine::sdl {
namespace {

namespace fs = std::filesystem;

// Drivers that play through a sound server and fail at once when none answers.
constexpr const char* kServerDrivers[] = {"pulseaudio", "pipewire"};
constexpr const char* kOssDriver = "dsp";
constexpr const char* kDummyDriver = "dummy";

bool ListsACard(const fs::path& cardList) {
  std::ifstream in(cardList);
  std::string line;
  // A card's line starts with its number: " 0 [PCH            ]: HDA-Intel - ...".
  while (std::getline(in, line)) {
    const auto first = std::find_if(line.begin(), line.end(), [](unsigned char c) { return !std::isspace(c); });
    if (first != line.end() && std::isdigit(static_cast<unsigned char>(*first))) return true;
  }
  return false;
}

bool Configures(const fs::path& place) {
  std::error_code ec;
  if (fs::is_directory(place, ec)) return !fs::is_empty(place, ec) && !ec;
  return fs::exists(place, ec);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

AlsaPlaces SystemAlsaPlaces() {
  AlsaPlaces places;
  places.cardList = "/proc/asound/cards";
  auto& configs = places.configurations;
  // A top configuration of the user's own replaces the system's, with all it may include.
  if (const std::string top = Environment("ALSA_CONFIG_PATH"); !top.empty()) configs.emplace_back(top);
  for (const char* folder : {"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d", "/etc/alsa/conf.d"})
    configs.emplace_back(folder);
  configs.emplace_back("/etc/asound.conf");
  configs.emplace_back("/usr/etc/asound.conf");
  if (const std::string home = Environment("HOME"); !home.empty()) {
    configs.push_back(fs::path(home) / ".asoundrc");
    const std::string xdg = Environment("XDG_CONFIG_HOME");
    configs.push_back((xdg.empty() ? fs::path(home) / ".config" : fs::path(xdg)) / "alsa" / "asoundrc");
  }
  return places;
}

bool AlsaHasNothingToOpen(const AlsaPlaces& places) {
  if (ListsACard(places.cardList)) return false;
  return std::none_of(places.configurations.begin(), places.configurations.end(), Configures);
}

std::string AudioDriversToTry(const std::vector<std::string>& available, bool alsaHasNothingToOpen,
                              bool ossDeviceExists) {
  if (!alsaHasNothingToOpen) return "";
  auto wanted = [&](const std::string& driver) {
    if (ossDeviceExists && driver == kOssDriver) return true;
    return std::find(std::begin(kServerDrivers), std::end(kServerDrivers), driver) != std::end(kServerDrivers);
  };
  std::string drivers;
  for (const std::string& driver : available)
    if (wanted(driver)) drivers += driver + ",";
  return drivers + kDummyDriver;
}

}  // namespace koma::engine::sdl
