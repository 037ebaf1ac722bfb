// Reading scene files into scenes: objects, their components and the components' fields.
#include "engine/core/scene_loader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/source_error.h"
#include "engine/core/xml_depth.h"

namespace koma::engine {
namespace {

// Replaces every "${section.key}" with the game setting of that name; nothing on an unknown
// name, which `missing` receives.
std::string Substitute(const Engine& engine, std::string_view text, std::string& missing) {
  // Works left to right: in "x${ui.w}y" open is 1 and close is 7, so the name is the 4 characters
  // from 3, "ui.w", and the scan goes on at 8.
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find("${", at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 2);
    // A "${" with no closing brace is not an error; it is copied as it stands with the rest of the
    // text.
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::string name(text.substr(open + 2, close - open - 2));
    auto it = engine.settings.find(name);
    // The value goes straight to `out` and is not scanned again, so a "${" inside a setting stays
    // literal. Of several unknown names the first is reported.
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

  // The names Reflect asked for, whether or not the element has them. Complete only after Reflect
  // has returned; LoadComponent then checks the attributes against it.
  const std::set<std::string, std::less<>>& known() const { return known_; }
  const std::string& badField() const { return bad_; }

 private:
  template <class T>
  void Set(std::string_view name, T& value) {
    known_.emplace(name);
    // pugixml wants a NUL-terminated name, which a string_view does not promise, hence the copy.
    auto attr = node_.attribute(std::string(name).c_str());
    // An absent attribute leaves the field at the value the component was constructed with.
    if (!attr) return;
    // Later fields are still parsed after a failure, but the first bad name is the one kept.
    if (!ParseField(attr.value(), value) && bad_.empty()) bad_ = std::string(name);
  }
  pugi::xml_node node_;
  std::set<std::string, std::less<>> known_;
  std::string bad_;
};

// Reads one scene and is then thrown away. Each step returns false once error_ is set, and its
// callers return at once, so the first failure is the one reported.
class Loader {
 public:
  explicit Loader(Engine& engine) : engine_(engine) {}

  SceneLoadResult Load(const std::filesystem::path& file, const std::string& name, bool wake) {
    auto scene = std::make_unique<Scene>(engine_, name);
    scene->BeginLoading();
    // On failure the half-built scene is destroyed here. Nothing in it was woken while loading, so
    // its destructor has no OnDisable or OnDestroy to call.
    if (!LoadFile(*scene, file, nullptr)) return {nullptr, error_};
    if (wake) scene->FinishLoading();
    return {std::move(scene), {}};
  }

 private:
  // One file being read: scene files may include others, read while the includer waits.
  struct Source {
    std::filesystem::path file;
    std::string text;
  };
  // The scene file counts too: LoadInclude refuses when 8 files are open, which allows the scene
  // and seven includes nested below it.
  static constexpr int kMaxIncludeDepth = 8;
  // Objects nest this deep at most within one file, each include adding its own depth.
  static constexpr int kMaxElementDepth = 64;
  static constexpr uint64_t kMaxSceneFileBytes = uint64_t{16} << 20;

  bool LoadFile(Scene& scene, const std::filesystem::path& file, GameObject* parent) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return FailOpening(scene, file, "not found");
    if (!engine_.assets().Contains(file)) return FailOpening(scene, file, "lies outside the game folder");
    std::string why;
    auto bytes = ReadFileBytes(file, kMaxSceneFileBytes, &why);
    if (!bytes) return FailOpening(scene, file, why);
    // Pushed only once the bytes are read. Until then the top of sources_ is the including file,
    // which is where FailOpening must point.
    sources_.push_back({file, std::string(bytes->begin(), bytes->end())});
    const bool ok = ParseSource(scene, parent);
    if (ok) sources_.pop_back();  // on failure the message names the innermost file
    return ok;
  }

  // A scene file or an include that cannot be read: the include's line names it, or the
  // message is the scene's own.
  bool FailOpening(Scene& scene, const std::filesystem::path& file, const std::string& why) {
    if (!sources_.empty()) return Fail(includeNode_, "included file " + file.string() + " " + why);
    error_ = FormatSourceError(
        {file.string()}, why == "not found" ? "scene \"" + scene.name() + "\" not found" : "the scene file " + why);
    return false;
  }

  bool ParseSource(Scene& scene, GameObject* parent) {
    pugi::xml_document doc;
    // This reference holds only until an include pushes onto sources_, which may move the
    // elements. It must not be used after LoadChildren; FailAt fetches the source afresh for that
    // reason.
    const std::string& text = sources_.back().text;
    auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return FailAt(parsed.offset, std::string("malformed XML: ") + parsed.description());
    // Checked before SubstituteSettings and LoadChildren, since both recurse once per element
    // level and this bounds their stack use.
    if (auto deep = FirstElementDeeperThan(doc, kMaxElementDepth))
      return Fail(deep, "elements nested more than " + std::to_string(kMaxElementDepth) + " deep");
    // Done for the whole document before anything is created, so settings also work in component
    // types and include paths, and the field parsers see only final text.
    if (!SubstituteSettings(doc)) return false;
    auto root = doc.child("scene");
    if (!root) return FailAt(0, "the file has no <scene> element");
    return LoadChildren(scene, root, parent);
  }

  // The objects, components (under an object) and includes below `node`.
  bool LoadChildren(Scene& scene, const pugi::xml_node& node, GameObject* parent) {
    for (auto child : node.children()) {
      // Comments and text between elements are skipped.
      if (child.type() != pugi::node_element) continue;
      const std::string_view kind = child.name();
      if (kind == "object") {
        if (!LoadObject(scene, child, parent)) return false;
      } else if (kind == "component" && parent) {
        if (!LoadComponent(*parent, child)) return false;
      } else if (kind == "include") {
        if (!LoadInclude(scene, child, parent)) return false;
      } else {
        // A <component> directly under <scene> ends here when there is no parent. In a file
        // included from within an object, the parent is that object and the component is attached
        // to it.
        return Fail(child, "unknown element <" + std::string(kind) + ">");
      }
    }
    return true;
  }

  // <include file="parts/stage.xml"/>: the objects of another scene file, placed here. The
  // path is relative to the including file and may not leave its folder.
  bool LoadInclude(Scene& scene, const pugi::xml_node& node, GameObject* parent) {
    const std::filesystem::path relative = node.attribute("file").as_string();
    bool outside = relative.empty() || relative.is_absolute();
    // Judged by the written parts alone: "a/../b.xml" is refused although it would stay inside the
    // folder.
    for (const auto& part : relative)
      if (part == "..") outside = true;
    if (outside)
      return Fail(node, "an include needs a file inside the scene's folder, not \"" + relative.string() + "\"");
    if (sources_.size() >= kMaxIncludeDepth) return Fail(node, "includes nested too deeply (a file including itself?)");
    // Set just before LoadFile, which may need it to report a file that cannot be opened. The node
    // stays valid because the includer's document lives in a ParseSource call still on the stack.
    includeNode_ = node;
    // Relative to the file now on top: "parts/stage.xml" in scenes/main.xml gives
    // scenes/parts/stage.xml, whose own includes then start from scenes/parts.
    return LoadFile(scene, sources_.back().file.parent_path() / relative, parent);
  }

  bool LoadObject(Scene& scene, const pugi::xml_node& node, GameObject* parent) {
    static const std::set<std::string_view> kObjectAttributes = {"name",     "tag",      "layer", "active",
                                                                 "position", "rotation", "scale"};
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
    // Must come before the children: CreateObject gives a child its active state from the parent
    // as it is at that moment.
    object->SetActive(active);
    return LoadChildren(scene, node, object);
  }

  bool LoadComponent(GameObject& object, const pugi::xml_node& node) {
    const std::string type = node.attribute("type").as_string();
    if (type.empty()) return Fail(node, "a <component> without a type");
    // The component is attached before its fields are set. That works because the scene is still
    // loading, which holds back Awake until FinishLoading.
    Component* component = engine_.registry.Create(type, object);
    if (!component) return Fail(node, "unknown component type \"" + type + "\"");
    AttributeSetter setter(node);
    component->Reflect(setter);
    if (!setter.badField().empty()) {
      // The attribute already holds the substituted text, so it may be a setting's value; one that
      // IsSecret recognises is left out of the message.
      const std::string value = node.attribute(setter.badField().c_str()).value();
      return Fail(node, "bad value for field \"" + setter.badField() + "\" of " + type + ": \"" +
                            (engine_.IsSecret(value) ? std::string("(hidden)") : value) + "\"");
    }
    // Runs after Reflect has filled known(), so a misspelt field name stops the load instead of
    // being ignored.
    for (auto attr : node.attributes()) {
      const std::string_view n = attr.name();
      if (n != "type" && !setter.known().count(n))
        return Fail(node, "unknown field \"" + std::string(n) + "\" of " + type);
    }
    return true;
  }

  // Rewrites attribute values in the document itself, for this node and everything below it.
  // Element text is not touched.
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
    // A missing attribute counts as success and leaves `out` unchanged, so the object keeps its
    // default.
    auto attr = node.attribute(name);
    if (!attr || ParseField(attr.value(), out)) return true;
    return Fail(node, std::string("bad value for \"") + name + "\": \"" + attr.value() + "\"");
  }

  // `node` must come from the document of the file on top of sources_, because its offset is
  // turned into a line of that file's text.
  bool Fail(const pugi::xml_node& node, const std::string& message) { return FailAt(node.offset_debug(), message); }
  bool FailAt(ptrdiff_t offset, const std::string& message) {
    const Source& source = sources_.back();
    error_ = FormatSourceError({source.file.string(), LineAt(source.text, offset)}, message);
    return false;
  }

  Engine& engine_;
  // The files being read, outermost first; the last is the one being parsed. FailAt needs at least
  // one.
  std::vector<Source> sources_;
  pugi::xml_node includeNode_;  // the <include> being followed, for its "not found" message
  std::string error_;
};

}  // namespace

SceneLoadResult LoadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name) {
  return Loader(engine).Load(file, name, true);
}

// The scene comes back still loading: no component gets Awake, OnEnable or Start unless
// FinishLoading is called on it.
SceneLoadResult ReadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name) {
  return Loader(engine).Load(file, name, false);
}

}  // namespace koma::engine
