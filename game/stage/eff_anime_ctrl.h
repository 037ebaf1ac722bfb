// EffAnimeCtrl: a frame animation on a quad mesh. SetEffAnimeToPlay loads the pictures of the
// folder baseGifPath + the name given, shows the first one as the mesh's main texture and
// scales the object to (w × 0.15, 1.5, h × 0.15) for a first picture of w × h pixels; stopping
// hides it again (scale 0), as the start does. The frames are kept but never advanced: the
// first picture stays. Needs a MeshRenderer on the same object. Nothing in the story starts it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace koma::engine {
class Texture;
}

namespace koma::game {

class EffAnimeCtrl : public engine::Component {
  KOMA_COMPONENT(EffAnimeCtrl)

 public:
  std::string baseGifPath = "image/EffAnime/";
  std::string gifPath;
  int frameInteval = 4;
  std::vector<std::shared_ptr<engine::Texture>> texAll;
  int frameIdx = 0;
  bool isPlay = false;

  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  void SetEffAnimeToPlay(bool playEn, const std::string& setGifPath, int setFrameInteval);
};

}  // namespace koma::game
