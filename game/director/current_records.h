// CurrentRecords: the last record handed to each element step, none at first, one per record
// type in the order of the story database's element tables.
#pragma once

#include <optional>

#include "game/data/story/story_records.h"

namespace koma::game {

struct CurrentRecords {
  std::optional<directorBackGround> bgInfo;
  std::optional<directorEffBGMovePart> bgmoveInfo;
  std::optional<directorEffBGShade> bgsInfo;
  std::optional<directorEffFGShade> fgsInfo;
  std::optional<directorEffFGMoveShade> fgmsInfo;
  std::optional<directorEffMainViewShade> mvsInfo;
  std::optional<directorEffAnime> aniInfo;
  std::optional<directorEffSDObj> sdoInfo;
  std::optional<directorEffCG> cgInfo;
  std::optional<directorEffMov> efvInfo;
  std::optional<directorFullScreenMov> fsmInfo;
  std::optional<directorEffParticle> parInfo;
  std::optional<directorSEBGM> bgmInfo;
  std::optional<directorSEEff> seInfo;
  std::optional<directorSE2Eff> se2Info;
  std::optional<directorCamera> camInfo;
  std::optional<directorShake> shkInfo;
};

}  // namespace koma::game
