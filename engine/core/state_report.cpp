// Building state reports: objects depth first, component fields through a JSON field visitor.
#include "engine/core/state_report.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "engine/core/assets.h"
#include "engine/core/engine.h"

namespace koma::engine {
namespace {

using Json = nlohmann::ordered_json;

// A float widened to double prints its binary tail (0.1f as 0.10000000149011612); going
// through the float's own shortest text keeps reports readable and still exact.
double Readable(float value) {
  char text[32];
  // One byte is held back because to_chars writes no terminator, and strtod below needs one.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

Json Array(Vec2 v) { return Json::array({Readable(v.x), Readable(v.y)}); }
Json Array(Vec3 v) { return Json::array({Readable(v.x), Readable(v.y), Readable(v.z)}); }
Json Array(Color c) { return Json::array({Readable(c.r), Readable(c.g), Readable(c.b), Readable(c.a)}); }
Json Array(Rect r) { return Json::array({Readable(r.x), Readable(r.y), Readable(r.width), Readable(r.height)}); }

// What a report shows in place of a secret (the database key text, say).
std::string Shown(const Engine& engine, const std::string& text) { return engine.IsSecret(text) ? "(hidden)" : text; }

// Turns the fields a component names in Reflect() and ReportState() into keys of one JSON object.
// The visitor interface passes them as mutable references, but they are just read here. Both the
// engine and the output object are held by reference and must outlive the writer.
class JsonFieldWriter : public FieldVisitor {
 public:
  JsonFieldWriter(const Engine& engine, Json& out) : engine_(engine), out_(out) {}
  void Field(std::string_view n, bool& v) override { Put(n, v); }
  void Field(std::string_view n, int& v) override { Put(n, v); }
  void Field(std::string_view n, float& v) override { Put(n, Readable(v)); }
  void Field(std::string_view n, double& v) override { Put(n, v); }
  void Field(std::string_view n, std::string& v) override { Put(n, Shown(v)); }
  void Field(std::string_view n, Vec2& v) override { Put(n, Array(v)); }
  void Field(std::string_view n, Vec3& v) override { Put(n, Array(v)); }
  void Field(std::string_view n, Color& v) override { Put(n, Array(v)); }
  void Field(std::string_view n, Rect& v) override { Put(n, Array(v)); }
  void Field(std::string_view n, std::vector<int>& v) override { Put(n, v); }
  // Built element by element so that each float passes through Readable; handing over the vector
  // whole, as for ints, would widen the floats with their binary tails.
  void Field(std::string_view n, std::vector<float>& v) override {
    Json list = Json::array();
    for (float f : v) list.push_back(Readable(f));
    Put(n, std::move(list));
  }
  void Field(std::string_view n, std::vector<std::string>& v) override {
    Json list = Json::array();
    for (const std::string& text : v) list.push_back(Shown(text));
    Put(n, std::move(list));
  }

 private:
  // The qualified name is required: inside the class this one-argument member hides the free
  // function.
  std::string Shown(const std::string& text) const { return koma::engine::Shown(engine_, text); }
  // A component's own field arrives as an lvalue and is copied, so reporting leaves it intact;
  // temporaries and finished lists are moved.
  template <class T>
  void Put(std::string_view name, T&& value) {
    // Assigning by key keeps the first position of a repeated name and replaces its value, so a
    // field called "type" would overwrite the component's type name.
    out_[std::string(name)] = std::forward<T>(value);
  }
  const Engine& engine_;
  Json& out_;
};

// The window as the game last asked for it (headless) or as it is (in a window).
Json WindowReport(const Application& app) {
  const IntSize size = app.screenSize();
  return {{"width", size.width}, {"height", size.height}, {"fullScreen", app.fullScreen()}};
}

}  // namespace

// The type and enabled keys go in before the writer runs, which puts them ahead of the component's
// fields. Reflect() must stay before ReportState(), because the order of insertion is the order in
// the text and the later call wins when both use one name.
Json ComponentReport(Component& component) {
  Json out = {{"type", component.TypeName()}, {"enabled", component.enabled()}};
  JsonFieldWriter writer(component.engine(), out);
  component.Reflect(writer);
  component.ReportState(writer);
  return out;
}

// Calls itself for each child, so the report nests as the scene does. Skipping a destroyed child
// drops its whole subtree, even descendants not marked themselves; an inactive child is still
// listed.
Json ObjectReport(GameObject& object) {
  Json components = Json::array();
  for (auto& c : object.components())
    if (!c->destroyed()) components.push_back(ComponentReport(*c));
  Json children = Json::array();
  for (auto& child : object.children())
    if (!child->destroyed()) children.push_back(ObjectReport(*child));
  const Engine& engine = object.engine();
  // A braced list whose elements are all pairs starting with a string becomes a JSON object rather
  // than an array. The key order is the one written here, not the order in which the lists above
  // were built.
  return {{"name", Shown(engine, object.name())},    {"tag", Shown(engine, object.tag())},
          {"layer", Shown(engine, object.layer())},  {"active", object.activeSelf()},
          {"position", Array(object.localPosition)}, {"rotation", Array(object.localEulerAngles)},
          {"scale", Array(object.localScale)},       {"components", std::move(components)},
          {"children", std::move(children)}};
}

// Without a scene this still gives a full report, with "scene" null and "objects" an empty array,
// so readers find the same keys in both cases.
Json StateReport(Engine& engine) {
  Json objects = Json::array();
  if (Scene* scene = engine.scene())
    for (auto& root : scene->roots())
      if (!root->destroyed()) objects.push_back(ObjectReport(*root));
  // Both branches are wrapped in Json because the conditional operator needs one common type for a
  // name and a null.
  Json report = {{"scene", engine.scene() ? Json(engine.scene()->name()) : Json(nullptr)},
                 {"frame", engine.time.frameCount},
                 {"time", engine.time.time},
                 {"window", WindowReport(engine.app)}};
  // The key is left out altogether when there is no platform or the platform has no presentation
  // to tell of.
  if (const auto presentation = engine.platform() ? engine.platform()->presentation() : std::nullopt)
    report["presentation"] = {
        {"rate", presentation->rate}, {"path", presentation->path}, {"presented", presentation->presented}};
  // Added last so that the long object list follows the short keys, including the optional
  // "presentation".
  report["objects"] = std::move(objects);
  return report;
}

std::string StateReportText(Engine& engine) {
  // Invalid UTF-8 in a field (a name read from a damaged file) is replaced, not thrown.
  return StateReport(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteStateReport(Engine& engine, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // A bare file name such as "report.json" has no folder to create. Passing ec keeps a failure
  // here from throwing; the result of the write below alone decides what is returned, and error is
  // left untouched on success.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!WriteFileAtomically(file, StateReportText(engine))) {
    error = file.string() + ": the state report cannot be written";
    return false;
  }
  return true;
}

}  // namespace koma::engine
