// Registers the director's components (DirectorCtrl) so that scene files can create them by
// name.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterDirectorComponents(engine::Registry& registry);

}  // namespace koma::game
