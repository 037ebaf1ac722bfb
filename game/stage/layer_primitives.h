// The operations the stage's steps compose their pictures from, on picture layers (image
// elements with a picture, a tint colour and a fade colour). A null layer is skipped, so a
// scene without some layer loses only what would have been drawn on it.
//
//   Fade      the fade alpha to a target over a time (real or scaled), or at once (kAtOnce);
//   Tint      sets the tint colour;
//   TintFade  the red, green and blue of the fade colour to a target over scaled time;
//   LoadAsset an image asset of the game folder (the confined asset lookup) as the layer's
//             picture at its native size; re-asking for the picture shown reuses it;
//   ShowTexture / CopyPicture: a texture as the layer's picture; a pixel copy of one;
//   FlattenOver: one picture of what two layers show together now, for a cross-fade that
//             must go on from a screen where another one is still under way.
//
// The fades are stepped by the PictureFader of the layer's object (added on first use).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace koma::engine {
class Assets;
class PictureLayer;
class Texture;
}  // namespace koma::engine

namespace koma::game {

inline constexpr float kAtOnce = 0;

void Fade(engine::PictureLayer* layer, float alpha, float duration, bool realTime = false);
void Tint(engine::PictureLayer* layer, float r, float g, float b, float a);
void TintFade(engine::PictureLayer* layer, float r, float g, float b, float duration);

// False when the asset is missing or not a picture: the layer then keeps what it showed.
bool LoadAsset(engine::PictureLayer* layer, const engine::Assets& assets, const std::string& path);
// The layer shows `texture` (null: no picture).
void ShowTexture(engine::PictureLayer* layer, std::shared_ptr<engine::Texture> texture);
// `to` takes the size and an exact copy of the pixels of `from`, and `toLayer` shows it.
void CopyPicture(const engine::Texture& from, const std::shared_ptr<engine::Texture>& to,
                 engine::PictureLayer* toLayer);
// `into` takes the picture that `over` drawn over `under` shows now, each picture multiplied by
// its layer's colours (fades included) and centred on the other, at the larger of their sizes.
// `into` may be the texture one of the layers shows. Both layers are expected to stand at the
// same place with centred pivots, as a picture layer and its cross-fade copy do.
void FlattenOver(const engine::PictureLayer& under, const engine::PictureLayer& over, engine::Texture& into);

}  // namespace koma::game
