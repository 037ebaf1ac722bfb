// The CG viewer's zoom arithmetic: the size the picture element takes in each zoom mode, and
// the mouse-wheel zoom step. Pure functions of the element's size, the picture's pixel size
// and the UI root's size, in single precision as the viewer draws them, so that the same
// wheel turns always land on the same sizes.
#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace koma::game {

// The viewer's zoom mode (CGMainUICtrl.ZoomMode).
enum class ZoomMode {
  ZoomWidth = 0,   // the picture's width fills the UI width
  ZoomHeight = 1,  // the picture's height fills the UI height
  ZoomOut = 2,     // the picture at its own pixel size
  ZoomScroll = 3,  // the scale last set with the mouse wheel
  Ohters = 4,      // none chosen yet: the picture fitted into the whole UI area
};
inline constexpr auto kZoomModeNames = engine::MakeEnumNames<ZoomMode>({{ZoomMode::ZoomWidth, "ZoomWidth"},
                                                                        {ZoomMode::ZoomHeight, "ZoomHeight"},
                                                                        {ZoomMode::ZoomOut, "ZoomOut"},
                                                                        {ZoomMode::ZoomScroll, "ZoomScroll"},
                                                                        {ZoomMode::Ohters, "Ohters"}});

// The picture's pixel size as the arithmetic reads it.
struct PictureSize {
  float tw = 1, th = 1;
};

// One wheel step: `element` (the picture element's size) grows or shrinks by `step` (1.1 or
// 0.9), never below the UI root's size `root`, keeping the picture's shape along the side it
// is measured on. Returns the scale carried to the next picture: the height over the
// picture's height, negative, for pictures narrower than the UI for their height; the width
// over the picture's width otherwise.
float WheelZoom(engine::Vec2& element, PictureSize picture, engine::Vec2 root, float step);

// The element's size in the wheel's mode for a new picture, from the carried scale.
engine::Vec2 ScrollModeSize(float scaleDeploy, PictureSize picture, engine::Vec2 root);
// The element's size for each zoom button's mode.
engine::Vec2 ZoomWidthSize(PictureSize picture, engine::Vec2 root);
engine::Vec2 ZoomHeightSize(engine::Vec2 root);
engine::Vec2 ZoomOutSize(PictureSize picture);

}  // namespace koma::game
