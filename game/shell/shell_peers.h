// What the shell's components on the shared data object ask of each other: the scene switch
// restarts the current scene and applies the stored UI language first; the language component
// applies a language and then restarts. Each finds the other on its own object
// (GameObject::GetComponent of these interfaces) when it is needed, so either can be missing
// from a scene built without the whole shell.
#pragma once

namespace koma::game {

// Implemented by LangCtrl.
class UILanguage {
 public:
  virtual void ResetLang() = 0;  // applies the language stored under the setting "langIdx"

 protected:
  ~UILanguage() = default;
};

// Implemented by SceneSwitchCtrl.
class SceneRestart {
 public:
  virtual void RestartScene() = 0;  // reloads the current scene through the loading scene

 protected:
  ~SceneRestart() = default;
};

}  // namespace koma::game
