// Reading scene files into scenes: objects, their components and the components' fields.
#include "engine/core/scene_loader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/engine.h"

namespace koma::engine {
namespace {

// Replaces every "${section.key}" with the game setting of that name; nothing on an unknown
// name, which `missing` receives.
std::string Substitute(const Engine& engine, std::string_view text, std::string& missing) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find("${", at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::string name(text.substr(open + 2, close - open - 2));
    auto it = engine.settings.find(name);
    if (it != engine.settings.end()) out += it->second;
    else if (missing.empty()) missing = name;
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

// Sets the fields of one component from the attributes of its <component> element.
class AttributeSetter : public FieldVisitor {
 public:
  explicit AttributeSetter(const pugi::xml_node& node) : node_(node) {}
  void Field(std::string_view n, bool& v) override { Set(n, v); }
  void Field(std::string_view n, int& v) override { Set(n, v); }
  void Field(std::string_view n, float& v) override { Set(n, v); }
  void Field(std::string_view n, double& v) override { Set(n, v); }
  void Field(std::string_view n, std::string& v) override { Set(n, v); }
  void Field(std::string_view n, Vec2& v) override { Set(n, v); }
  void Field(std::string_view n, Vec3& v) override { Set(n, v); }
  void Field(std::string_view n, Color& v) override { Set(n, v); }
  void Field(std::string_view n, Rect& v) override { Set(n, v); }
  void Field(std::string_view n, std::vector<int>& v) override { Set(n, v); }
  void Field(std::string_view n, std::vector<float>& v) override { Set(n, v); }
  void Field(std::string_view n, std::vector<std::string>& v) override { Set(n, v); }

  const std::set<std::string, std::less<>>& known() const { return known_; }
  const std::string& badField() const { return bad_; }

 private:
  template <class T>
  void Set(std::string_view name, T& value) {
    known_.emplace(name);
    auto attr = node_.attribute(std::string(name).c_str());
    if (!attr) return;
    if (!ParseField(attr.value(), value) && bad_.empty()) bad_ = std::string(name);
  }
  pugi::xml_node node_;
  std::set<std::string, std::less<>> known_;
  std::string bad_;
};

class Loader {
 public:
  Loader(Engine& engine, std::filesystem::path file, std::string text)
      : engine_(engine), file_(std::move(file)), text_(std::move(text)) {}

  SceneLoadResult Load(const std::string& name) {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text_.data(), text_.size());
    if (!parsed) return Error(parsed.offset, std::string("malformed XML: ") + parsed.description());
    if (!SubstituteSettings(doc)) return {nullptr, error_};
    auto root = doc.child("scene");
    if (!root) return Error(0, "the file has no <scene> element");
    auto scene = std::make_unique<Scene>(engine_, name);
    scene->BeginLoading();
    for (auto node : root.children()) {
      if (node.type() != pugi::node_element) continue;
      if (std::string_view(node.name()) != "object") return Error(node, "unknown element <" + std::string(node.name()) + ">");
      if (!LoadObject(*scene, node, nullptr)) return {nullptr, error_};
    }
    scene->FinishLoading();
    return {std::move(scene), {}};
  }

 private:
  bool LoadObject(Scene& scene, const pugi::xml_node& node, GameObject* parent) {
    static const std::set<std::string_view> kObjectAttributes = {"name", "tag", "layer", "active", "position", "rotation", "scale"};
    for (auto attr : node.attributes())
      if (!kObjectAttributes.count(attr.name()))
        return Fail(node, "unknown object attribute \"" + std::string(attr.name()) + "\"");
    GameObject* object = scene.CreateObject(node.attribute("name").as_string("GameObject"), parent);
    if (auto tag = node.attribute("tag")) object->SetTag(tag.value());
    if (auto layer = node.attribute("layer")) object->SetLayer(layer.value());
    bool active = true;
    if (!ParseAttr(node, "position", object->localPosition) || !ParseAttr(node, "rotation", object->localEulerAngles) ||
        !ParseAttr(node, "scale", object->localScale) || !ParseAttr(node, "active", active))
      return false;
    object->SetActive(active);
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view kind = child.name();
      if (kind == "component") {
        if (!LoadComponent(*object, child)) return false;
      } else if (kind == "object") {
        if (!LoadObject(scene, child, object)) return false;
      } else {
        return Fail(child, "unknown element <" + std::string(kind) + ">");
      }
    }
    return true;
  }

  bool LoadComponent(GameObject& object, const pugi::xml_node& node) {
    const std::string type = node.attribute("type").as_string();
    if (type.empty()) return Fail(node, "a <component> without a type");
    Component* component = engine_.registry.Create(type, object);
    if (!component) return Fail(node, "unknown component type \"" + type + "\"");
    AttributeSetter setter(node);
    component->Reflect(setter);
    if (!setter.badField().empty()) {
      const std::string value = node.attribute(setter.badField().c_str()).value();
      return Fail(node, "bad value for field \"" + setter.badField() + "\" of " + type + ": \"" +
                            (engine_.IsSecret(value) ? std::string("(hidden)") : value) + "\"");
    }
    for (auto attr : node.attributes()) {
      const std::string_view n = attr.name();
      if (n != "type" && !setter.known().count(n)) return Fail(node, "unknown field \"" + std::string(n) + "\" of " + type);
    }
    return true;
  }

  bool SubstituteSettings(pugi::xml_node node) {
    for (auto attr : node.attributes()) {
      if (!std::strstr(attr.value(), "${")) continue;
      std::string missing;
      const std::string value = Substitute(engine_, attr.value(), missing);
      if (!missing.empty()) return Fail(node, "unknown game setting \"" + missing + "\"");
      attr.set_value(value.c_str());
    }
    for (auto child : node.children())
      if (!SubstituteSettings(child)) return false;
    return true;
  }

  template <class T>
  bool ParseAttr(const pugi::xml_node& node, const char* name, T& out) {
    auto attr = node.attribute(name);
    if (!attr || ParseField(attr.value(), out)) return true;
    return Fail(node, std::string("bad value for \"") + name + "\": \"" + attr.value() + "\"");
  }

  int LineAt(ptrdiff_t offset) const {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text_.size()));
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
  }
  bool Fail(const pugi::xml_node& node, const std::string& message) {
    error_ = file_.string() + ":" + std::to_string(LineAt(node.offset_debug())) + ": " + message;
    return false;
  }
  SceneLoadResult Error(const pugi::xml_node& node, const std::string& message) {
    Fail(node, message);
    return {nullptr, error_};
  }
  SceneLoadResult Error(ptrdiff_t offset, const std::string& message) {
    error_ = file_.string() + ":" + std::to_string(LineAt(offset)) + ": " + message;
    return {nullptr, error_};
  }

  Engine& engine_;
  std::filesystem::path file_;
  std::string text_;
  std::string error_;
};

}  // namespace

SceneLoadResult LoadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) return {nullptr, file.string() + ": scene \"" + name + "\" not found"};
  return Loader(engine, file, std::string(bytes->begin(), bytes->end())).Load(name);
}

}  // namespace koma::engine
