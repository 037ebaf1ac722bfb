// Registers the components of the story scene's UI object: the text board (DirectorTextCtrl),
// the typewriter (TypeWriterEffect), the in-game UI root (DirectorThemeUIRoot) and the backlog
// (DirectorReviewMainCtrl).
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterInGameUiComponents(engine::Registry& registry);

}  // namespace koma::game
