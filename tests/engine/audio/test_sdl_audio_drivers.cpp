// The audio driver choice: whether ALSA has anything to open (a card in the kernel's list, a
// configuration file or folder of its own), and the drivers asked for when it has not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backends/sdl/sdl_audio_drivers.h"
#include "tests/support/temp_dir.h"

namespace koma::engine::sdl {
namespace {

TEST(AlsaHasNothingToOpen, OnlyWithoutCardsAndConfiguration) {
  koma::testing::TempDir dir;
  // The list file exists here but names no card, so the answer has to come from its content and
  // not from its presence.
  const auto noCards = dir.Write("no-cards", " --- no soundcards ---\n");
  const auto oneCard = dir.Write("one-card",
                                 " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                                 "                      HDA Intel PCH at 0xf7f10000 irq 32\n");
  // A folder that exists but holds no files counts as no configuration, the same as a missing one.
  const auto emptyFolder = dir.path() / "conf.d-empty";
  std::filesystem::create_directories(emptyFolder);
  // Write creates the file and gives back its path; the case needs the folder around it, hence
  // parent_path.
  const auto fullFolder = dir.Write("conf.d/50-server.conf", "pcm.!default server\n").parent_path();
  const auto configFile = dir.Write("asoundrc", "pcm.!default plug\n");
  const auto missing = dir.path() / "missing";
  struct Case {
    const char* what;
    AlsaPlaces places;
    bool nothing;
  };
  // One configured place is enough: in the last two cases the first place is missing or empty and
  // the second one decides.
  const Case cases[] = {
      {"no card, nothing configured", {noCards, {missing, emptyFolder}}, true},
      {"no card list at all (no ALSA in the kernel)", {missing, {missing}}, true},
      {"a card", {oneCard, {missing}}, false},
      {"no card but a configuration file", {noCards, {missing, configFile}}, false},
      {"no card but a configuration folder with files", {noCards, {emptyFolder, fullFolder}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AlsaHasNothingToOpen(c.places), c.nothing) << c.what;
}

TEST(AlsaHasNothingToOpen, SystemPlacesFollowTheUsersFolders) {
  const AlsaPlaces places = SystemAlsaPlaces();
  EXPECT_EQ(places.cardList, "/proc/asound/cards");
  auto has = [&](const std::filesystem::path& place) {
    return std::find(places.configurations.begin(), places.configurations.end(), place) != places.configurations.end();
  };
  EXPECT_TRUE(has("/etc/asound.conf"));
  EXPECT_TRUE(has("/etc/alsa/conf.d"));
  // Without HOME there is no user folder to expect, so this check is skipped and not failed.
  if (const char* home = std::getenv("HOME")) {
    EXPECT_TRUE(has(std::filesystem::path(home) / ".asoundrc"));
  }
}

TEST(AudioDriversToTry, WithoutAlsaTheSoundServersThenTheDummy) {
  // The list mixes sound servers with drivers that must be left out: with ALSA empty, sndio and
  // disk are dropped along with alsa itself.
  const std::vector<std::string> available = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
  struct Case {
    bool alsaHasNothing, ossDevice;
    std::string drivers;
  };
  // ossDevice matters only once ALSA has nothing: it then adds dsp, placed after the servers and
  // before dummy.
  const Case cases[] = {
      {false, false, ""},  // SDL's own order
      {false, true, ""},
      {true, false, "pulseaudio,pipewire,dummy"},
      {true, true, "pulseaudio,pipewire,dsp,dummy"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AudioDriversToTry(available, c.alsaHasNothing, c.ossDevice), c.drivers)
        << c.alsaHasNothing << " " << c.ossDevice;
  // Only what SDL has is asked for.
  EXPECT_EQ(AudioDriversToTry({"alsa", "pipewire", "dummy"}, true, false), "pipewire,dummy");
  // The dummy is asked for even when the available list is empty, so the result differs from the
  // empty string of the first two cases.
  EXPECT_EQ(AudioDriversToTry({}, true, false), "dummy");
}

}  // namespace
}  // namespace koma::engine::sdl
