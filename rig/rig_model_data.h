// The data of a rigged 2D model, as read from its model file (docs/rig-format.md): the canvas,
// the parts with their pictures, pivots, parents and draw order, the parameters with their
// ranges, and the bindings that move part properties with parameter values through keyforms.
//
// Positions are kept in model space: canvas pixels measured from the canvas origin, y up
// (the file gives them with y down, as a picture editor shows them). Every name is resolved to
// an index when the file is read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace koma::rig {

using engine::Rect;
using engine::Vec2;

// What a binding moves. Several bindings on one property combine: translations, rotations,
// squashes and bends add, scales and opacities multiply.
enum class PartProperty { kTranslation, kRotation, kScale, kOpacity, kSquash, kBend };

struct Keyform {
  float parameterValue = 0;
  Vec2 value;  // a translation or scale uses both, the other properties only x
};

struct Binding {
  int parameter = 0;
  int part = 0;
  PartProperty property = PartProperty::kTranslation;
  std::vector<Keyform> keys;  // parameter values increasing
  // The property's value at parameter value `p`: linear between keyforms, the end keyform's
  // value beyond them.
  Vec2 Evaluate(float p) const;
};

struct ParameterDef {
  std::string id;
  float min = 0, max = 1, defaultValue = 0;
};

struct PartDef {
  std::string id;
  int texture = -1;     // index into RigModelData::textures; -1: a group that draws nothing
  Rect rect;            // where the picture lies at rest, model space
  Rect uv{0, 0, 1, 1};  // the part of the texture it shows (v down)
  Vec2 pivot;           // the point it turns and scales about, model space
  int parent = -1;
  int order = 0;  // draw order: lower first
  float opacity = 1;
  int columns = 1, rows = 1;  // the mesh grid the warps bend
};

struct RigModelData {
  Vec2 canvasSize;
  Vec2 origin;  // canvas point placed at the object's origin (file: y down)
  float pixelsPerUnit = 100;
  std::vector<std::string> textures;  // asset paths
  std::vector<PartDef> parts;
  std::vector<ParameterDef> parameters;
  std::vector<Binding> bindings;
  std::vector<int> evaluationOrder;              // parents before their children
  std::vector<int> drawOrder;                    // by order, ties in file order
  int FindParameter(std::string_view id) const;  // -1 when absent
  int FindPart(std::string_view id) const;
};

// Parses a model file; nothing, with a message naming `source` and the place, when the text
// is not a valid model.
std::shared_ptr<const RigModelData> ParseRigModel(std::string_view text, std::string_view source, std::string* error);

}  // namespace koma::rig
