// Model files from JSON: the canvas, parameters, parts and bindings, checked and resolved.
#include "rig/rig_model_data.h"

#include <algorithm>
#include <numeric>

#include "engine/anim/json_reader.h"
#include "engine/core/enum_names.h"

namespace koma::rig {
namespace {

using engine::JsonFormatError;
using engine::JsonPlace;
using engine::ReadFloat;
using engine::ReadString;
using engine::RequireArray;
using engine::RequireMember;
using nlohmann::json;

// Properties as model files name them.
constexpr auto kPropertyNames = engine::MakeEnumNames<PartProperty>({
    {PartProperty::kTranslation, "translation"},
    {PartProperty::kRotation, "rotation"},
    {PartProperty::kScale, "scale"},
    {PartProperty::kOpacity, "opacity"},
    {PartProperty::kSquash, "squash"},
    {PartProperty::kBend, "bend"},
});

// Demands exactly `count` numbers, so callers may index the result without checking its size. A
// wrong length or a bad element throws, the latter with its own index in the reported place.
std::vector<float> ReadNumbers(const json& value, size_t count, const std::string& where) {
  RequireArray(value, where);
  if (value.size() != count) throw JsonFormatError(where, "expected " + std::to_string(count) + " numbers");
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) out.push_back(ReadFloat(value[i], JsonPlace(where, i)));
  return out;
}

// Builds one model per reader: `model_` is created with the reader and the Read methods append to
// it, so a second Read would add to the first model. Faults leave as JsonFormatError from
// whichever method finds them, and ParseRigModel turns them into its message.
class ModelReader {
 public:
  std::shared_ptr<RigModelData> Read(const json& root) {
    if (!root.is_object()) throw JsonFormatError("", "a model is a JSON object");
    // The order of these calls matters. The canvas sets the origin that ToModel needs for the
    // parts, and bindings look up parameters and parts by name, so both lists must be complete
    // before them.
    ReadCanvas(RequireMember(root, "canvas", ""));
    ReadParameters(root);
    ReadParts(RequireArray(RequireMember(root, "parts", ""), "parts"));
    ReadBindings(root);
    return model_;
  }

 private:
  // A canvas point (y down, from the top-left corner) in model space.
  Vec2 ToModel(Vec2 canvas) const { return {canvas.x - originCanvas_.x, originCanvas_.y - canvas.y}; }

  void ReadCanvas(const json& canvas) {
    const std::string where = "canvas";
    model_->canvasSize = {ReadFloat(RequireMember(canvas, "width", where), "canvas.width"),
                          ReadFloat(RequireMember(canvas, "height", where), "canvas.height")};
    if (model_->canvasSize.x <= 0 || model_->canvasSize.y <= 0)
      throw JsonFormatError(where, "the canvas needs a width and height above 0");
    // Without an "origin" the canvas centre is used: an 800 by 600 canvas gives (400, 300), and
    // ToModel then puts the canvas corner (0, 0) at (-400, 300) in model space.
    originCanvas_ = {model_->canvasSize.x / 2, model_->canvasSize.y / 2};
    if (auto it = canvas.find("origin"); it != canvas.end()) {
      auto v = ReadNumbers(*it, 2, "canvas.origin");
      originCanvas_ = {v[0], v[1]};
    }
    model_->origin = originCanvas_;
    model_->pixelsPerUnit = ReadFloat(canvas, "pixelsPerUnit", where, 100.0f);
    // RigPose divides by this value to get from pixels to object units, so zero must be refused
    // here.
    if (model_->pixelsPerUnit <= 0) throw JsonFormatError("canvas.pixelsPerUnit", "must be above 0");
  }

  void ReadParameters(const json& root) {
    auto it = root.find("parameters");
    if (it == root.end()) return;
    RequireArray(*it, "parameters");
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = JsonPlace("parameters", i);
      const json& p = (*it)[i];
      ParameterDef def;
      def.id = ReadString(RequireMember(p, "id", where), JsonPlace(where, "id"));
      def.min = ReadFloat(p, "min", where, 0.0f);
      def.max = ReadFloat(p, "max", where, 1.0f);
      // Must come before the clamp below, since std::clamp is undefined when its lower bound
      // exceeds its upper one.
      if (def.min > def.max) throw JsonFormatError(where, "min lies above max");
      // The default is pulled into the range rather than refused: with min 0.5, max 1 and no
      // "default" given, 0 becomes 0.5.
      def.defaultValue = std::clamp(ReadFloat(p, "default", where, 0.0f), def.min, def.max);
      // The new parameter is not in the list yet, so a match can only be an earlier one. Ids have
      // to be unique because bindings find their parameter by id.
      if (model_->FindParameter(def.id) >= 0) throw JsonFormatError(where, "a second parameter \"" + def.id + "\"");
      model_->parameters.push_back(std::move(def));
    }
  }

  void ReadParts(const json& parts) {
    // Parent names wait here until all parts are in the list, so a child may stand before its
    // parent in the file. Entry i belongs to part i, which is why both lists grow together in the
    // loop.
    std::vector<std::string> parentNames;
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::string where = JsonPlace("parts", i);
      PartDef part = ReadPart(parts[i], where, static_cast<int>(i));
      if (model_->FindPart(part.id) >= 0) throw JsonFormatError(where, "a second part \"" + part.id + "\"");
      parentNames.push_back(ReadString(parts[i], "parent", where, ""));
      model_->parts.push_back(std::move(part));
    }
    for (size_t i = 0; i < parentNames.size(); ++i) {
      // A missing or empty parent name leaves the index at -1, which makes the part a root.
      if (parentNames[i].empty()) continue;
      model_->parts[i].parent = model_->FindPart(parentNames[i]);
      if (model_->parts[i].parent < 0)
        throw JsonFormatError(JsonPlace(JsonPlace("parts", i), "parent"), "no part \"" + parentNames[i] + "\"");
    }
    OrderParts();
  }

  PartDef ReadPart(const json& p, const std::string& where, int index) {
    PartDef part;
    part.id = ReadString(RequireMember(p, "id", where), JsonPlace(where, "id"));
    // File position is the default order. If part 5 asks for order 0 and part 0 has the default,
    // they tie, and part 5 is drawn just after part 0 because the sort in OrderParts is stable.
    part.order = engine::ReadInt(p, "order", where, index);
    part.opacity = std::clamp(ReadFloat(p, "opacity", where, 1.0f), 0.0f, 1.0f);
    const std::string texture = ReadString(p, "texture", where, "");
    if (!texture.empty()) part.texture = TextureIndex(texture);
    if (auto it = p.find("rect"); it != p.end()) {
      auto r = ReadNumbers(*it, 4, JsonPlace(where, "rect"));
      if (r[2] <= 0 || r[3] <= 0) throw JsonFormatError(JsonPlace(where, "rect"), "width and height must be above 0");
      // The file gives the top-left corner with y down, while the stored rectangle starts at its
      // bottom-left with y up, so the height is added before converting. With the origin at (400,
      // 300), [100, 50, 200, 100] converts the point (100, 150) and becomes x -300, y 150, width
      // 200, height 100.
      const Vec2 bottomLeft = ToModel({r[0], r[1] + r[3]});
      part.rect = {bottomLeft.x, bottomLeft.y, r[2], r[3]};
    } else if (part.texture >= 0) {
      throw JsonFormatError(where, "a part with a texture needs a \"rect\" on the canvas");
    }
    if (auto it = p.find("uv"); it != p.end()) {
      auto uv = ReadNumbers(*it, 4, JsonPlace(where, "uv"));
      part.uv = {uv[0], uv[1], uv[2], uv[3]};
    }
    // Defaults to the middle of the picture, so the rectangle has to be read first. An explicit
    // pivot is a canvas point and goes through ToModel like the corner above.
    part.pivot = {part.rect.x + part.rect.width / 2, part.rect.y + part.rect.height / 2};
    if (auto it = p.find("pivot"); it != p.end()) {
      auto v = ReadNumbers(*it, 2, JsonPlace(where, "pivot"));
      part.pivot = ToModel({v[0], v[1]});
    }
    if (auto it = p.find("grid"); it != p.end()) {
      const std::string place = JsonPlace(where, "grid");
      auto g = ReadNumbers(*it, 2, place);
      // The range tests come first so that the casts only see values an int can hold. A value such
      // as 2.5 fails because the cast gives 2.
      if (g[0] < 1 || g[1] < 1 || g[0] > 64 || g[1] > 64 || g[0] != static_cast<int>(g[0]) ||
          g[1] != static_cast<int>(g[1]))
        throw JsonFormatError(place, "columns and rows are whole numbers from 1 to 64");
      part.columns = static_cast<int>(g[0]);
      part.rows = static_cast<int>(g[1]);
    }
    return part;
  }

  // Returns the index of a path already listed or appends it, so parts naming the same path share
  // one index. RigPose relies on that to put neighbouring parts into one batch.
  int TextureIndex(const std::string& path) {
    auto& textures = model_->textures;
    auto it = std::find(textures.begin(), textures.end(), path);
    if (it != textures.end()) return static_cast<int>(it - textures.begin());
    textures.push_back(path);
    return static_cast<int>(textures.size() - 1);
  }

  // Parents before children (refusing a part that is its own ancestor), and the draw order.
  void OrderParts() {
    auto& parts = model_->parts;
    const int count = static_cast<int>(parts.size());
    std::vector<int> depth(count, 0);
    // Counts each part's ancestors by walking up its parents. Among `count` parts a chain without
    // a loop has at most count - 1 ancestors, so passing `count` proves a loop and also ends the
    // walk.
    for (int i = 0; i < count; ++i)
      for (int p = parts[i].parent; p >= 0; p = parts[p].parent)
        if (++depth[i] > count) throw JsonFormatError(JsonPlace("parts", i), "the part is its own ancestor");
    auto& eval = model_->evaluationOrder;
    eval.resize(count);
    std::iota(eval.begin(), eval.end(), 0);
    // A parent's depth is exactly one less than its child's, so sorting by depth puts it first.
    // RigPose::PlaceParts needs this, as it reads the parent's finished transform.
    std::stable_sort(eval.begin(), eval.end(), [&](int a, int b) { return depth[a] < depth[b]; });
    auto& draw = model_->drawOrder;
    draw = std::vector<int>(count);
    std::iota(draw.begin(), draw.end(), 0);
    // Must be stable so that parts of equal order keep their file order, which decides which one
    // covers the other.
    std::stable_sort(draw.begin(), draw.end(), [&](int a, int b) { return parts[a].order < parts[b].order; });
  }

  void ReadBindings(const json& root) {
    auto it = root.find("bindings");
    if (it == root.end()) return;
    RequireArray(*it, "bindings");
    for (size_t i = 0; i < it->size(); ++i) model_->bindings.push_back(ReadBinding((*it)[i], JsonPlace("bindings", i)));
  }

  // Resolves both names to indices and refuses unknown ones, so posing can index the part list
  // directly. The property is read before the keys because it decides what shape a key's value
  // has.
  Binding ReadBinding(const json& b, const std::string& where) {
    Binding binding;
    const std::string parameter = ReadString(RequireMember(b, "parameter", where), JsonPlace(where, "parameter"));
    binding.parameter = model_->FindParameter(parameter);
    if (binding.parameter < 0)
      throw JsonFormatError(JsonPlace(where, "parameter"), "no parameter \"" + parameter + "\"");
    const std::string part = ReadString(RequireMember(b, "part", where), JsonPlace(where, "part"));
    binding.part = model_->FindPart(part);
    if (binding.part < 0) throw JsonFormatError(JsonPlace(where, "part"), "no part \"" + part + "\"");
    const std::string property = ReadString(RequireMember(b, "property", where), JsonPlace(where, "property"));
    const std::optional<PartProperty> partProperty = kPropertyNames.FromName(property);
    if (!partProperty)
      throw JsonFormatError(JsonPlace(where, "property"),
                            "unknown property \"" + property + "\" (" + kPropertyNames.List() + ")");
    binding.property = *partProperty;
    const std::string keysPlace = JsonPlace(where, "keys");
    const json& keys = RequireArray(RequireMember(b, "keys", where), keysPlace);
    // Binding::Evaluate reads the first and last key without checking, so an empty list must not
    // get through.
    if (keys.empty()) throw JsonFormatError(keysPlace, "a binding needs at least one keyform");
    for (size_t k = 0; k < keys.size(); ++k) {
      const std::string place = JsonPlace(keysPlace, k);
      if (!keys[k].is_array() || keys[k].size() != 2)
        throw JsonFormatError(place, "a keyform is [parameter value, value]");
      Keyform key{ReadFloat(keys[k][0], place), ReadValue(keys[k][1], binding.property, place)};
      // Equal values are refused as well as falling ones: Evaluate divides by the gap between
      // neighbouring keys and searches them as a sorted list.
      if (!binding.keys.empty() && key.parameterValue <= binding.keys.back().parameterValue)
        throw JsonFormatError(place, "keyform parameter values must increase");
      binding.keys.push_back(key);
    }
    return binding;
  }

  // A translation is [x, y] in canvas pixels (y down); a scale a number or [x, y]; the others
  // one number.
  static Vec2 ReadValue(const json& value, PartProperty property, const std::string& where) {
    if (property == PartProperty::kTranslation) {
      auto v = ReadNumbers(value, 2, where);
      // This is an offset, not a point, so only the y direction flips and the canvas origin plays
      // no part: [10, 20] becomes (10, -20), which is right and down.
      return {v[0], -v[1]};
    }
    if (property == PartProperty::kScale && value.is_array()) {
      auto v = ReadNumbers(value, 2, where);
      return {v[0], v[1]};
    }
    const float v = ReadFloat(value, where);
    // A single scale number applies to both axes, so 1.5 becomes (1.5, 1.5). The other properties
    // keep their number in x.
    return property == PartProperty::kScale ? Vec2{v, v} : Vec2{v, 0};
  }

  std::shared_ptr<RigModelData> model_ = std::make_shared<RigModelData>();
  Vec2 originCanvas_;
};

}  // namespace

Vec2 Binding::Evaluate(float p) const {
  // These two tests hold the end values and also guarantee that the search below finds a key with
  // another before it. With a single key, one of them catches every ordinary number.
  if (p <= keys.front().parameterValue) return keys.front().value;
  if (p >= keys.back().parameterValue) return keys.back().value;
  // Finds the first key above `p`. When `p` sits exactly on an inner key, that key becomes `a`,
  // `t` is 0 and its value comes back unchanged.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), p, [](float v, const Keyform& k) { return v < k.parameterValue; });
  const Keyform& b = *next;
  const Keyform& a = *(next - 1);
  // With keys 0 and 10 holding 4 and 12, p = 2.5 gives t = 0.25 and a result of 6.
  const float t = (p - a.parameterValue) / (b.parameterValue - a.parameterValue);
  return a.value + (b.value - a.value) * t;
}

// A linear search with an exact match. The reader uses the -1 both to accept a new id and to
// refuse a binding to an unknown one.
int RigModelData::FindParameter(std::string_view id) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].id == id) return static_cast<int>(i);
  return -1;
}

int RigModelData::FindPart(std::string_view id) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].id == id) return static_cast<int>(i);
  return -1;
}

// Text that is not JSON and JSON that is not a model both end in null. The reader is a temporary,
// so a half-read model is dropped with it when a fault is thrown.
std::shared_ptr<const RigModelData> ParseRigModel(std::string_view text, std::string_view source, std::string* error) {
  auto root = engine::ParseJsonText(text, source, error);
  if (!root) return nullptr;
  try {
    return ModelReader().Read(*root);
  } catch (const JsonFormatError& fault) {
    if (error) *error = engine::FormatJsonError(source, fault);
    return nullptr;
  }
}

}  // namespace koma::rig
