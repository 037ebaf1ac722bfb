// The font registry on SDL2_ttf (FreeType with HarfBuzz shaping). The only file of the
// toolkit that includes an SDL header: text rasterising is all it uses of SDL.
#include "toolkit/text/font_registry.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/assets.h"

namespace koma::toolkit {
namespace {

TTF_Font* AsFont(void* f) { return static_cast<TTF_Font*>(f); }
constexpr int kProbeSize = 16;

}  // namespace

FontFace::FontFace(void* font) : font_(font) {
  lineHeight_ = TTF_FontLineSkip(AsFont(font));
  ascent_ = TTF_FontAscent(AsFont(font));
}

FontFace::~FontFace() { TTF_CloseFont(AsFont(font_)); }

int FontFace::Measure(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  const std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(AsFont(font_), text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void FontFace::Render(std::string_view utf8, engine::Color color, std::vector<uint8_t>& rgba, int width, int height,
                      int x, int y) const {
  if (utf8.empty()) return;
  const std::string text(utf8);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(AsFont(font_), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (!argb) return;
  SDL_LockSurface(argb);
  const uint8_t cr = static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255 + 0.5f);
  const uint8_t cg = static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255 + 0.5f);
  const uint8_t cb = static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255 + 0.5f);
  const float ca = std::clamp(color.a, 0.0f, 1.0f);
  for (int row = 0; row < argb->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height) continue;
    const auto* src = static_cast<const uint32_t*>(argb->pixels) + row * (argb->pitch / 4);
    for (int col = 0; col < argb->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= width) continue;
      const float a = static_cast<float>(src[col] >> 24) / 255.0f * ca;
      if (a <= 0) continue;
      uint8_t* d = &rgba[(static_cast<size_t>(ty) * width + tx) * 4];
      // Straight-alpha "over": glyph runs may overlap at their edges.
      const float da = d[3] / 255.0f, oa = a + da * (1 - a);
      auto blend = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>((s * a + dst * da * (1 - a)) / oa + 0.5f);
      };
      d[0] = blend(cr, d[0]);
      d[1] = blend(cg, d[1]);
      d[2] = blend(cb, d[2]);
      d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

FontRegistry::FontRegistry() { ttfReady_ = TTF_Init() == 0; }

FontRegistry::~FontRegistry() {
  faces_.clear();
  if (ttfReady_) TTF_Quit();
}

void FontRegistry::Clear() {
  families_.clear();
  default_.clear();
  firstFamily_.clear();
  ++version_;
}

bool FontRegistry::RegisterFont(const std::string& family, const std::filesystem::path& file, std::string* error) {
  if (!ttfReady_) {
    if (error) *error = std::string("the font rasteriser could not start: ") + TTF_GetError();
    return false;
  }
  // Opening once proves the file is a font; the face stays cached for text of that size.
  auto key = std::make_pair(file.string(), kProbeSize);
  if (!faces_.count(key)) {
    TTF_Font* probe = TTF_OpenFontIndex(file.string().c_str(), kProbeSize, 0);
    if (!probe) {
      if (error) *error = "font \"" + file.string() + "\" cannot be opened: " + TTF_GetError();
      return false;
    }
    faces_[key] = std::unique_ptr<FontFace>(new FontFace(probe));
  }
  families_[family] = file;
  if (firstFamily_.empty()) firstFamily_ = family;
  ++version_;
  return true;
}

bool FontRegistry::RegisterFontAsset(const engine::Assets& assets, std::string_view relativePath,
                                     const std::string& family, std::string* error) {
  auto file = assets.Resolve(relativePath, engine::AssetKind::kFont);
  if (!file) {
    if (error) *error = "font asset \"" + std::string(relativePath) + "\" not found";
    return false;
  }
  return RegisterFont(family, *file, error);
}

void FontRegistry::SetDefaultFont(const std::string& family) {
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
  if (!ttfReady_ || pixelSize <= 0) return nullptr;
  const std::string file = FileOf(family).string();
  if (file.empty()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
  if (!font) return nullptr;
  return (faces_[key] = std::unique_ptr<FontFace>(new FontFace(font))).get();
}

}  // namespace koma::toolkit
