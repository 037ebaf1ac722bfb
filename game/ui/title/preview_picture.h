// Pictures of the title's load menu shown in a preview's image element (a UILoader): the
// continue tab's screenshot and the scene cells' pictures. A picture that cannot be read or
// decoded leaves the preview as designed; nothing is reported (the files are the player's own
// or the game's, and a preview without them is still a working menu). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace koma::engine {
class Texture;
}
namespace koma::toolkit {
class UILoader;
}

namespace koma::game {

// The JPEG decoding scale (1, 2, 4 or 8) for a picture `pictureWidth` pixels wide shown
// `shownWidth` pixels wide: the largest that still gives at least the pixels shown.
int PreviewScaleDenominator(int pictureWidth, int shownWidth);

// Decodes `bytes` into `texture` (created when null) at 1/`scaleDenominator` and shows it in
// `loader`; false, with loader and texture as they were, when the bytes are no picture.
bool ShowPreviewPicture(toolkit::UILoader* loader, std::shared_ptr<engine::Texture>& texture,
                        std::vector<uint8_t> bytes, int scaleDenominator = 1);

// As above from a file; false when it is missing or unreadable.
bool ShowPreviewFile(toolkit::UILoader* loader, std::shared_ptr<engine::Texture>& texture,
                     const std::filesystem::path& file, int scaleDenominator);

}  // namespace koma::game
