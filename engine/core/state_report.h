// State reports: the engine's current scene as JSON, for headless runs, tests and makers' CI.
//
//   {"scene": NAME, "frame": N, "time": SEC, "objects": [OBJECT, ...]}
//   OBJECT = {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z],
//             "scale": [x,y,z], "components": [COMPONENT, ...], "children": [OBJECT, ...]}
//   COMPONENT = {"type": TYPE, "enabled": bool, FIELD: VALUE, ...}
//
// A component's fields are those of its Reflect() followed by those of its ReportState(),
// under their own names ("type" and "enabled" are taken). Vectors, colours ([r,g,b,a]) and
// rectangles ([x,y,width,height]) are arrays. Objects and components marked for destruction
// are left out. Texts (names, tags, fields) holding a secret of the game's settings show
// "(hidden)".
// The output depends only on the scene's state: keys keep a fixed order and floats are
// written in their shortest exact form, so equal states give equal text.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace koma::engine {

class Engine;
class GameObject;
class Component;

nlohmann::ordered_json StateReport(Engine& engine);
nlohmann::ordered_json ObjectReport(GameObject& object);
nlohmann::ordered_json ComponentReport(Component& component);

// The report as indented text ending in a line break.
std::string StateReportText(Engine& engine);
// Writes the report atomically; false with `error` naming the file when it cannot be written.
bool WriteStateReport(Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace koma::engine
