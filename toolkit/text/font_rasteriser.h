// The toolkit's font rasteriser: font files opened at a pixel size, UTF-8 runs shaped, measured
// and turned into coverage masks. The toolkit's text code sees only this interface; the build
// links one implementation (toolkit/text/ttf: SDL2_ttf, FreeType with HarfBuzz shaping), made
// by CreateFontRasteriser. The rasteriser outlives every font it opened. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace koma::toolkit {

// A run drawn as coverage: `width` × `height` bytes row by row, 0 (none) to 255 (full).
struct GlyphCoverage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

// An open font at one pixel size.
class RasterFont {
 public:
  virtual ~RasterFont() = default;
  virtual int lineHeight() const = 0;  // from one line's top to the next's
  virtual int ascent() const = 0;      // from a line's top to its baseline
  virtual int height() const = 0;      // rows a rendered run covers from a line's top
  // Width in pixels of `utf8` shaped as one run; 0 when it cannot be measured.
  virtual int Measure(std::string_view utf8) const = 0;
  // `utf8` shaped as one run, its top left at the mask's; false when nothing can be drawn.
  virtual bool Render(std::string_view utf8, GlyphCoverage& out) const = 0;
};

class FontRasteriser {
 public:
  virtual ~FontRasteriser() = default;
  // Whether the rasteriser could start; when not, startError says why and nothing opens.
  virtual bool started() const = 0;
  virtual const std::string& startError() const = 0;
  // The first face of a font file (.ttf, .otf, .ttc) at `pixelSize`; null with the reason in
  // `error` when the file cannot be opened as a font.
  virtual std::unique_ptr<RasterFont> Open(const std::filesystem::path& file, int pixelSize, std::string& error) = 0;
};

std::unique_ptr<FontRasteriser> CreateFontRasteriser();

}  // namespace koma::toolkit
