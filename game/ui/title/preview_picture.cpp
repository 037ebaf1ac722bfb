// Decoding the load menu's preview pictures.
#include "game/ui/title/preview_picture.h"

#include "engine/core/assets.h"
#include "engine/render/texture.h"
#include "toolkit/core/ui_elements.h"

namespace koma::game {

// Pictures go from file to bytes to a texture to the loader, with the file path handing over to
// the byte path so that both decode alike. The scale doubles while the next halving still covers
// the shown width: 1920 shown at 400 passes 960 and 480, stops at 240 and gives 4.
int PreviewScaleDenominator(int pictureWidth, int shownWidth) {
  int denominator = 1;
  while (denominator < 8 && pictureWidth / (denominator * 2) >= shownWidth) denominator *= 2;
  return denominator;
}

bool ShowPreviewPicture(toolkit::UILoader* loader, std::shared_ptr<engine::Texture>& texture,
                        std::vector<uint8_t> bytes, int scaleDenominator) {
  if (!loader || bytes.empty()) return false;
  // Decoding goes into a fresh texture, so a failure halfway cannot spoil the one the caller still
  // shows.
  auto decoded = engine::Texture::Create(1, 1);
  if (!decoded->LoadImage(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), nullptr, scaleDenominator))
    return false;
  texture = std::move(decoded);
  loader->SetTexture(texture);
  return true;
}

bool ShowPreviewFile(toolkit::UILoader* loader, std::shared_ptr<engine::Texture>& texture,
                     const std::filesystem::path& file, int scaleDenominator) {
  // With an error code the check returns false on a file system error instead of throwing; a
  // directory is turned away too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::optional<std::vector<uint8_t>> bytes = engine::ReadFileBytes(file);
  return bytes && ShowPreviewPicture(loader, texture, std::move(*bytes), scaleDenominator);
}

}  // namespace koma::game
