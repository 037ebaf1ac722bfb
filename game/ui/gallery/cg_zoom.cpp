// The CG viewer's zoom arithmetic, step by step in single precision: each size is read back
// after every change, so a step may undo part of the one before it (a side that grew past the
// picture's shape is pulled back to it, one unit beyond).
#include "game/ui/gallery/cg_zoom.h"

namespace koma::game {
namespace {

// Pictures narrower than the UI for their height are measured on their height.
bool NarrowerThanRoot(PictureSize p, engine::Vec2 root) { return p.tw * root.y < p.th * root.x; }

// Measured on the height: the height steps, the width follows the picture's shape.
float StepOnHeight(engine::Vec2& e, PictureSize p, engine::Vec2 root, float s) {
  if (e.x * p.th > e.y * p.tw) {
    e = {e.x, e.y * s};
    if (e.x * p.th < e.y * p.tw) e.y = e.x * p.th / p.tw + 1;
  } else {
    e = {e.x * s, e.y * s};
    if (e.x < root.x) e.x = root.x;
    if (e.x * p.th > e.y * p.tw) e.y = e.x * p.th / p.tw - 1;
  }
  if (e.y < root.y) e = root;
  return -e.y / p.th;
}

// Measured on the width: the mirror of StepOnHeight.
float StepOnWidth(engine::Vec2& e, PictureSize p, engine::Vec2 root, float s) {
  if (e.x * p.th < e.y * p.tw) {
    e = {e.x * s, e.y};
    if (e.x * p.th > e.y * p.tw) e.x = e.y * p.tw / p.th + 1;
  } else {
    e = {e.x * s, e.y * s};
    if (e.y < root.y) e.y = root.y;
    if (e.x * p.th < e.y * p.tw) e.x = e.y * p.tw / p.th - 1;
  }
  if (e.x < root.x) e = root;
  return e.x / p.tw;
}

}  // namespace

float WheelZoom(engine::Vec2& element, PictureSize picture, engine::Vec2 root, float step) {
  return NarrowerThanRoot(picture, root) ? StepOnHeight(element, picture, root, step)
                                         : StepOnWidth(element, picture, root, step);
}

engine::Vec2 ScrollModeSize(float scaleDeploy, PictureSize p, engine::Vec2 root) {
  engine::Vec2 size;
  if (scaleDeploy < 0) {
    size.x = -scaleDeploy * p.tw;
    size.y = p.th * size.x / p.tw;
  } else {
    size.y = scaleDeploy * p.th;
    size.x = p.tw * size.y / p.th;
  }
  if (size.x < root.x) size.x = root.x;
  if (size.y < root.y) size.y = root.y;
  return size;
}

engine::Vec2 ZoomWidthSize(PictureSize p, engine::Vec2 root) { return {root.x, root.x / p.tw * p.th}; }

engine::Vec2 ZoomHeightSize(engine::Vec2 root) { return root; }

engine::Vec2 ZoomOutSize(PictureSize p) { return {p.tw, p.th}; }

}  // namespace koma::game
