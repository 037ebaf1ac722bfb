// The font registry: faces over the font rasteriser, drawn into RGBA buffers, and the
// family table with its fallbacks.
#include "toolkit/text/font_registry.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "toolkit/text/font_rasteriser.h"

namespace koma::toolkit {
namespace {

// Keeps a table from family names to font files and opens faces on demand, one for each pair of
// file path and pixel size. Registering opens the file at the probe size, so a file that is not a
// font never enters the table. A lookup resolves the name through the fallbacks, then takes the
// cached face or opens it. Faces blend the rasteriser's coverage masks into a caller's RGBA
// buffer.
constexpr int kProbeSize = 16;

}  // namespace

// The metrics come from the member font_, since the parameter has been moved from; this needs
// font_ to stay declared before them, and a font that is not null.
FontFace::FontFace(std::unique_ptr<RasterFont> font)
    : font_(std::move(font)), lineHeight_(font_->lineHeight()), ascent_(font_->ascent()), height_(font_->height()) {}

FontFace::~FontFace() = default;

int FontFace::Measure(std::string_view utf8) const { return utf8.empty() ? 0 : font_->Measure(utf8); }

void FontFace::Render(std::string_view utf8, engine::Color color, std::vector<uint8_t>& rgba, int width, int height,
                      int x, int y) const {
  GlyphCoverage glyphs;
  if (utf8.empty() || !font_->Render(utf8, glyphs)) return;
  const uint8_t cr = static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255 + 0.5f);
  const uint8_t cg = static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255 + 0.5f);
  const uint8_t cb = static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255 + 0.5f);
  const float ca = std::clamp(color.a, 0.0f, 1.0f);
  for (int row = 0; row < glyphs.height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height) continue;
    const uint8_t* src = &glyphs.alpha[static_cast<size_t>(row) * glyphs.width];
    for (int col = 0; col < glyphs.width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= width) continue;
      const float a = static_cast<float>(src[col]) / 255.0f * ca;
      // Skipping zero coverage also keeps oa above 0, which the division in blend relies on.
      if (a <= 0) continue;
      uint8_t* d = &rgba[(static_cast<size_t>(ty) * width + tx) * 4];
      // Straight-alpha "over": glyph runs may overlap at their edges.
      const float da = d[3] / 255.0f, oa = a + da * (1 - a);
      // White at a = 0.5 over opaque black gives (127.5 + 0) / 1, stored as 128; over a fully
      // transparent pixel it gives 127.5 / 0.5 = 255, so the colour stays pure and only the alpha
      // is halved.
      auto blend = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>((s * a + dst * da * (1 - a)) / oa + 0.5f);
      };
      d[0] = blend(cr, d[0]);
      d[1] = blend(cg, d[1]);
      d[2] = blend(cb, d[2]);
      d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
  }
}

FontRegistry::FontRegistry() : rasteriser_(CreateFontRasteriser()) {}

FontRegistry::~FontRegistry() = default;

void FontRegistry::Clear() {
  // faces_ is left alone, so pointers that Face has handed out stay valid.
  families_.clear();
  default_.clear();
  firstFamily_.clear();
  ++version_;
}

bool FontRegistry::RegisterFont(const std::string& family, const std::filesystem::path& file, std::string* error) {
  if (!rasteriser_->started()) {
    if (error) *error = "the font rasteriser could not start: " + rasteriser_->startError();
    return false;
  }
  // Opening once proves the file is a font; the face stays cached for text of that size.
  std::string reason;
  if (!faces_.count({file.string(), kProbeSize}) && !OpenFace(file.string(), kProbeSize, reason)) {
    if (error) *error = "font \"" + file.string() + "\" cannot be opened: " + reason;
    return false;
  }
  // A family registered again takes the new file but keeps its place as the first family.
  families_[family] = file;
  if (firstFamily_.empty()) firstFamily_ = family;
  ++version_;
  return true;
}

bool FontRegistry::RegisterFontAsset(const engine::Assets& assets, std::string_view relativePath,
                                     const std::string& family, std::string* error) {
  std::string refused;
  auto file = assets.Resolve(relativePath, engine::AssetKind::kFont, &refused);
  if (!file) {
    if (error) *error = refused.empty() ? "font asset \"" + std::string(relativePath) + "\" not found" : refused;
    return false;
  }
  return RegisterFont(family, *file, error);
}

void FontRegistry::SetDefaultFont(const std::string& family) {
  // The name is not checked: until it is registered, FileOf passes over it to the first family.
  default_ = family;
  ++version_;
}

std::filesystem::path FontRegistry::FileOf(std::string_view family) const {
  for (std::string_view f : {family, std::string_view(default_), std::string_view(firstFamily_)}) {
    auto it = families_.find(f);
    if (it != families_.end()) return it->second;
  }
  return {};
}

FontFace* FontRegistry::Face(std::string_view family, int pixelSize) {
  if (!rasteriser_->started() || pixelSize <= 0) return nullptr;
  const std::string file = FileOf(family).string();
  if (file.empty()) return nullptr;
  auto it = faces_.find({file, pixelSize});
  if (it != faces_.end()) return it->second.get();
  std::string error;
  // A failed opening is not cached, so the next call for this size tries again; the reason is
  // dropped.
  return OpenFace(file, pixelSize, error);
}

FontFace* FontRegistry::OpenFace(const std::string& file, int pixelSize, std::string& error) {
  std::unique_ptr<RasterFont> font = rasteriser_->Open(file, pixelSize, error);
  if (!font) return nullptr;
  // The constructor is private to this friend class, so make_unique could not call it. Storing
  // over an existing key would destroy a face still in use, so callers look in the cache first.
  return (faces_[{file, pixelSize}] = std::unique_ptr<FontFace>(new FontFace(std::move(font)))).get();
}

}  // namespace koma::toolkit
