// What `koma new` makes for each game on its own: the game id from the folder's name and the
// music loop, a WAV that loops without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/media/wav_file.h"
#include "tools/new/music_loop.h"
#include "tools/new/new_game.h"

namespace koma::tools {
namespace {

TEST(NewGame, TheGameIdIsTheFolderNameInTheLettersAnIdMayHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"lantern", "lantern"},
      {"The Lantern", "the-lantern"},
      {"my_game-2.0", "my_game-2.0"},
      {".hidden", "hidden"},
      {"...", "new-game"},
      {"", "new-game"},
      {"夜の灯", "new-game"},
      {"夜 2", "----2"},
  };
  for (const auto& [folder, id] : cases) EXPECT_EQ(GameIdOf(folder), id) << folder;
}

TEST(NewGame, TheMusicLoopIsEightSecondsOfPcmThatStartsAndEndsInSilence) {
  const std::vector<uint8_t> wav = MakeMusicLoop();
  const engine::media::WavHeader header = engine::media::ReadWavHeader(wav);
  ASSERT_EQ(header.kind, engine::media::WavKind::kPcm) << header.problem;
  EXPECT_NEAR(header.seconds, 8.0, 1e-3);
  // The samples follow the 44-byte header of a plain PCM file, 16 bits each.
  ASSERT_GT(wav.size(), 44u + 4);
  auto sample = [&](size_t index) {
    int16_t value;
    std::memcpy(&value, wav.data() + 44 + 2 * index, 2);
    return value;
  };
  const size_t count = (wav.size() - 44) / 2;
  EXPECT_LE(std::abs(sample(0)), 1);
  EXPECT_LE(std::abs(sample(count - 1)), 200);  // the fade's last step before the loop starts again
  int loudest = 0;
  for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(int(sample(i))));
  EXPECT_GT(loudest, 4000) << "the loop is audible";
  EXPECT_LT(loudest, 32767) << "and does not clip";
}

}  // namespace
}  // namespace koma::tools
