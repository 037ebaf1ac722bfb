// The font rasteriser on SDL2_ttf (FreeType with HarfBuzz shaping). The only file of the
// toolkit that includes an SDL header: text rasterising is all the toolkit uses of SDL.
#include <SDL_ttf.h>

#include "engine/core/assets.h"
#include "toolkit/text/font_rasteriser.h"

namespace koma::toolkit::ttf {
namespace {

// The largest font file handed to SDL_ttf (the largest CJK collections are near 100 MB).
constexpr uint64_t kMaxFontFileBytes = uint64_t{256} << 20;

class TtfFont : public RasterFont {
 public:
  explicit TtfFont(TTF_Font* font) : font_(font) {}
  ~TtfFont() override { TTF_CloseFont(font_); }
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  int lineHeight() const override { return TTF_FontLineSkip(font_); }
  int ascent() const override { return TTF_FontAscent(font_); }
  int height() const override { return TTF_FontHeight(font_); }

  int Measure(std::string_view utf8) const override {
    const std::string text(utf8);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font_, text.c_str(), &w, &h) == 0 ? w : 0;
  }

  bool Render(std::string_view utf8, GlyphCoverage& out) const override {
    const std::string text(utf8);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return false;
    // Blended runs are white with the coverage in alpha; ARGB8888 puts it in the top byte.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return false;
    SDL_LockSurface(argb);
    out.width = argb->w;
    out.height = argb->h;
    out.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int row = 0; row < argb->h; ++row) {
      const auto* src = static_cast<const uint32_t*>(argb->pixels) + row * (argb->pitch / 4);
      for (int col = 0; col < argb->w; ++col)
        out.alpha[static_cast<size_t>(row) * argb->w + col] = static_cast<uint8_t>(src[col] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
  }

 private:
  TTF_Font* font_;
};

class TtfRasteriser : public FontRasteriser {
 public:
  TtfRasteriser() : started_(TTF_Init() == 0) {
    if (!started_) startError_ = TTF_GetError();
  }
  ~TtfRasteriser() override {
    if (started_) TTF_Quit();
  }
  TtfRasteriser(const TtfRasteriser&) = delete;
  TtfRasteriser& operator=(const TtfRasteriser&) = delete;

  bool started() const override { return started_; }
  const std::string& startError() const override { return startError_; }

  std::unique_ptr<RasterFont> Open(const std::filesystem::path& file, int pixelSize, std::string& error) override {
    // SDL_ttf opens the file itself: a FIFO would stall it and a device would be read on.
    std::string why;
    if (!engine::IsReadableRegularFile(file, kMaxFontFileBytes, &why)) {
      error = "the file " + why;
      return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), pixelSize, 0);
    if (!font) {
      error = TTF_GetError();
      return nullptr;
    }
    return std::make_unique<TtfFont>(font);
  }

 private:
  bool started_;
  std::string startError_;
};

}  // namespace
}  // namespace koma::toolkit::ttf

namespace koma::toolkit {

std::unique_ptr<FontRasteriser> CreateFontRasteriser() { return std::make_unique<ttf::TtfRasteriser>(); }

}  // namespace koma::toolkit
