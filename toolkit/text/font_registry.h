// The font registry: font files registered under family names, one default family, and the
// open faces at each pixel size. Text is shaped and rasterised by the toolkit's font
// rasteriser (font_rasteriser.h), which the registry starts and owns. A family that is not
// registered falls back to the default family, then to the first registered one; with no font
// at all, text measures as empty and draws nothing. version() moves on every change, so texts
// lay themselves out again. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {
class Assets;
}

namespace koma::toolkit {

class FontRasteriser;
class RasterFont;

// An open font at one pixel size (owned by the registry).
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int lineHeight() const { return lineHeight_; }
  int ascent() const { return ascent_; }
  int height() const { return height_; }  // rows a rendered run covers from a line's top
  // Width in pixels of UTF-8 text shaped as one run.
  int Measure(std::string_view utf8) const;
  // Draws UTF-8 text shaped as one run into an RGBA8 buffer of `width` × `height`, its top
  // left at (x, y), in `color` (alpha-blended over what is there).
  void Render(std::string_view utf8, engine::Color color, std::vector<uint8_t>& rgba, int width, int height, int x,
              int y) const;

 private:
  friend class FontRegistry;
  explicit FontFace(std::unique_ptr<RasterFont> font);
  std::unique_ptr<RasterFont> font_;
  int lineHeight_ = 0, ascent_ = 0, height_ = 0;
};

class FontRegistry {
 public:
  FontRegistry();
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // Forgets every family and the default (open files stay cached for a later registration).
  void Clear();
  // Registers a font file (.ttf, .otf, .ttc: its first face) under a family name; false
  // with the reason in `error` when the file cannot be opened as a font.
  bool RegisterFont(const std::string& family, const std::filesystem::path& file, std::string* error = nullptr);
  // The same for a font asset of the game folder (relative path without extension).
  bool RegisterFontAsset(const engine::Assets& assets, std::string_view relativePath, const std::string& family,
                         std::string* error = nullptr);
  void SetDefaultFont(const std::string& family);
  const std::string& defaultFont() const { return default_; }
  bool Has(std::string_view family) const { return families_.count(std::string(family)) != 0; }
  // The file registered for a family, after fallback; empty when there is none.
  std::filesystem::path FileOf(std::string_view family) const;

  // The face of a family (after fallback) at a pixel size; null when no font is registered.
  FontFace* Face(std::string_view family, int pixelSize);
  uint64_t version() const { return version_; }

 private:
  // Opens `file` at `pixelSize` into the face cache; null with the reason in `error`.
  FontFace* OpenFace(const std::string& file, int pixelSize, std::string& error);

  std::unique_ptr<FontRasteriser> rasteriser_;  // declared first: it outlives the faces
  std::map<std::string, std::filesystem::path, std::less<>> families_;
  std::string default_;
  std::string firstFamily_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;  // by file and size
  uint64_t version_ = 1;
};

}  // namespace koma::toolkit
