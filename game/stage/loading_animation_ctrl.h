// LoadingAnimationCtrl: plays the pictures of a folder (gifPath, "image/loadingAnime/" unless
// the scene sets another) in a loop on the picture layer of its object, counted in the
// engine's fixed steps: each picture is held for playInteval steps, the last one for one step
// more (the step that starts the loop again changes nothing), and the loop repeats. Without
// pictures, or without a picture layer, it shows nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace koma::engine {
class PictureLayer;
class Texture;
}  // namespace koma::engine

namespace koma::game {

class LoadingAnimationCtrl : public engine::Component {
  KOMA_COMPONENT(LoadingAnimationCtrl)

 public:
  std::string gifPath = "image/loadingAnime/";
  int playInteval = 4;  // fixed steps per picture
  engine::PictureLayer* rawImgRes = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> texAll;
  int frameIdx = 0;

  void Start() override;
  void FixedUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace koma::game
