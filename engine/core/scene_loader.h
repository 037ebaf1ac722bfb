// Scene files: XML that lists objects (name, tag, layer, active, position, rotation, scale,
// children) and their components by type name with their public fields as attributes.
//
//   <scene>
//     <object name="Music" tag="Sound" position="0 0 0">
//       <component type="AudioSource" volume="0.8"/>
//       <object name="Child" active="false"/>
//     </object>
//   </scene>
//
// Errors (malformed XML, an unknown component type or field, a value that does not parse)
// name the file and line; a scene with an error is not loaded at all.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace koma::engine {

class Engine;
class Scene;

struct SceneLoadResult {
  std::unique_ptr<Scene> scene;
  std::string error;  // "file:line: message" when scene is null
};

SceneLoadResult LoadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name);
// The same, but no component is woken: the scene as its file makes it, for tools that check a
// scene without playing it. Destroying it calls nothing on its components.
SceneLoadResult ReadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name);

}  // namespace koma::engine
