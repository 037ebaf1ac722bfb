// Which of SDL's audio drivers to try, so that a machine without sound hardware does not pay
// for ALSA's probing (reading its configuration, looking for cards, and a detection thread
// that SDL waits for when the device fails to open) before the dummy driver takes over.
//
// ALSA has nothing to open when the kernel lists no sound card and no configuration file
// could send its output elsewhere (a sound server, a plug-in). Then only the drivers that
// reach a sound server on their own are worth asking, and the dummy driver after them.
// Otherwise SDL's own order stands. A driver the player chose (SDL_AUDIODRIVER) always wins.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace koma::engine::sdl {

// Where ALSA looks for sound cards and for its configuration.
struct AlsaPlaces {
  std::filesystem::path cardList;                     // the kernel's list of cards (/proc/asound/cards)
  std::vector<std::filesystem::path> configurations;  // files or folders of configuration
};

// This system's places, as ALSA's own top configuration reads them (HOME, XDG_CONFIG_HOME
// and ALSA_CONFIG_PATH taken into account).
AlsaPlaces SystemAlsaPlaces();

// True when the card list names no card (or does not exist: no ALSA in the kernel) and no
// configuration file or non-empty configuration folder exists.
bool AlsaHasNothingToOpen(const AlsaPlaces& places);

// The drivers to ask SDL for, comma-separated, from `available` in SDL's order: empty (SDL's
// own choice) while ALSA may play; without ALSA, the sound servers' drivers (and the OSS
// one when `ossDevice` exists) followed by the dummy driver.
std::string AudioDriversToTry(const std::vector<std::string>& available, bool alsaHasNothingToOpen,
                              bool ossDeviceExists);

}  // namespace koma::engine::sdl
