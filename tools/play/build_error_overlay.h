// BuildErrorOverlay: the message of a failed rebuild of `koma play --watch`, shown in the game's
// window over whatever scene runs, until a rebuild succeeds. It is a panel of the running scene's
// UI root, above every other panel, that lets the pointer through; a scene that starts while the
// message stands gets the panel too, as soon as its UI root is there. The panel's texts are in
// the state report of a headless run like any UI text. Main thread only.
#pragma once

#include <string>

namespace koma::engine {
class Engine;
}

namespace koma::tools {

class BuildErrorOverlay {
 public:
  // The panel's name under the UI root.
  static constexpr const char* kPanelName = "WatchBuildError";

  // What to show (the build's file:line messages); empty hides the panel.
  void SetMessage(std::string message) { message_ = std::move(message); }

  // Puts the panel into the running scene's UI root, or takes it out, as the message says;
  // called once a frame.
  void Keep(engine::Engine& engine) const;

 private:
  std::string message_;
};

}  // namespace koma::tools
