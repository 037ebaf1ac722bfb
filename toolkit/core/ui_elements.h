// The leaf elements of a UI tree: images (stretched or nine-sliced), shapes, texts (plain or
// with colour markup) and loaders that fit a picture into their rectangle. Groups are plain
// UIObjects of kind kGroup that hold children.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/enum_names.h"
#include "toolkit/core/ui_draw.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/text/color_markup.h"
#include "toolkit/text/text_layout.h"

namespace koma::engine {
class Texture;
}

namespace koma::toolkit {

class UIImage : public UIObject {
 public:
  UIImage() : UIObject(ElementKind::kImage) {}
  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<engine::Texture> texture) { texture_ = std::move(texture); }
  // The centre cell of a nine-slice grid in texture pixels; the corners keep their size.
  std::optional<Rect> scale9Grid;
  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  void Draw(UIDrawContext& context, const Affine2D& toRoot) override;

 private:
  std::shared_ptr<engine::Texture> texture_;
  Color color_{1, 1, 1, 1};
  GreyCopy grey_;
};

enum class ShapeType { kRect, kRoundRect, kEllipse };
inline constexpr auto kShapeTypeNames = engine::MakeEnumNames<ShapeType>(
    {{ShapeType::kRect, "rect"}, {ShapeType::kRoundRect, "roundRect"}, {ShapeType::kEllipse, "ellipse"}});

class UIShape : public UIObject {
 public:
  UIShape() : UIObject(ElementKind::kShape) {}
  ShapeType type = ShapeType::kRect;
  Color fillColor{1, 1, 1, 1};
  Color lineColor{0, 0, 0, 1};
  float lineSize = 0;
  float cornerRadius = 0;  // round rectangles
  Color color() const override { return fillColor; }
  void SetColor(Color c) override { fillColor = c; }
  void Draw(UIDrawContext& context, const Affine2D& toRoot) override;
};

enum class VerticalAlign { kTop, kMiddle, kBottom };
// kShrink keeps the element's size and draws a text too long for it smaller, down to a floor,
// then cut after the last line that fits (text_fitting.h).
enum class TextAutoSize { kNone, kBoth, kHeight, kShrink };

// Text: wrapped within its width (unless it sizes itself to its text), drawn from a texture
// that is rasterised again only when the text, the font, the size, the width or the colour
// changes. Rich text reads the colour markup; plain text shows it literally unless `markup`.
// A text can be revealed bit by bit (typed out): it is laid out once, whole, so every
// character shows where it stays, and revealing more draws only what is new.
class UIText : public UIObject {
 public:
  explicit UIText(ElementKind kind = ElementKind::kText);
  ~UIText() override;

  // What is shown: the revealed part of the text.
  std::string text() const override;
  // Shows the whole of `text` (a text equal to the present one is only revealed whole).
  void SetText(std::string text) override;
  // Shows only the first `bytes` bytes of the text as written, cut before a character or a
  // colour tag of the markup that they would end inside of.
  void Reveal(size_t bytes);
  Color color() const override { return color_; }
  void SetColor(Color c) override;
  void SetGreyed(bool g) override;
  const std::string& font() const { return font_; }
  void SetFont(std::string family);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  TextAlign align() const { return align_; }
  void SetAlign(TextAlign a);
  VerticalAlign verticalAlign = VerticalAlign::kTop;
  TextAutoSize autoSize() const { return autoSize_; }
  void SetAutoSize(TextAutoSize a);
  void SetLineGap(int pixels);
  bool markup() const { return markup_; }
  void SetMarkup(bool on);

  // The laid-out text (after the UI root's layout pass).
  const TextLayout& layout() const { return layout_; }
  const MarkedText& marked() const { return marked_; }
  // The rasterised text, made now if it is out of date; null without a font.
  engine::Texture* Rasterized();
  int rasterCount() const { return rasterCount_; }      // how often it was rasterised
  int layoutCount() const { return layoutCount_; }      // how often it was laid out
  int drawnFontSize() const { return drawnFontSize_; }  // after fitting the text to its box
  // Called by the UI root when the font registry changed.
  void FontsChanged() { MarkLayoutDirty(); }

  void Draw(UIDrawContext& context, const Affine2D& toRoot) override;

 protected:
  void Layout() override;
  // Where the text block starts inside the element.
  Vec2 BlockOrigin() const;
  virtual std::string DisplayedText() const { return text_; }

 private:
  // The revealed part in bytes of the text as written, and in bytes of its plain text.
  size_t RevealedBytes() const;
  size_t RevealedPlainBytes() const;

  std::string text_, font_;
  int fontSize_ = 24, lineGap_ = 0;
  Color color_{0, 0, 0, 1};
  TextAlign align_ = TextAlign::kLeft;
  TextAutoSize autoSize_ = TextAutoSize::kNone;
  bool markup_ = false;
  MarkedText marked_;
  TextLayout layout_;
  class FontFace* face_ = nullptr;
  std::shared_ptr<engine::Texture> raster_;
  TextRaster rasterizer_;
  size_t revealed_ = std::string::npos;  // bytes of text_ shown; npos: all
  size_t rasterRevealed_ = 0;            // plain bytes in raster_
  bool rasterDirty_ = true;
  int rasterCount_ = 0, layoutCount_ = 0, drawnFontSize_ = 0;
};

enum class FillMode { kNone, kScale, kScaleMatchWidth, kScaleMatchHeight };
inline constexpr auto kFillModeNames =
    engine::MakeEnumNames<FillMode>({{FillMode::kNone, "none"},
                                     {FillMode::kScale, "scale"},
                                     {FillMode::kScaleMatchWidth, "scaleMatchWidth"},
                                     {FillMode::kScaleMatchHeight, "scaleMatchHeight"}});

// Loader: shows a picture (from a package, an asset of the game folder, or set by code)
// inside its rectangle by the fill mode, aligned; with autoSize it takes the picture's size.
class UILoader : public UIObject {
 public:
  UILoader() : UIObject(ElementKind::kLoader) {}
  // "ui://Package/image" for a package picture, else an asset path of the game folder.
  std::string icon() const override { return url_; }
  void SetIcon(std::string url) override;
  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<engine::Texture> texture);
  FillMode fill() const { return fill_; }
  void SetFill(FillMode f) { fill_ = f; }
  bool autoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  TextAlign align = TextAlign::kCenter;
  VerticalAlign verticalAlign = VerticalAlign::kMiddle;
  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  // Where the picture is drawn inside the element.
  Rect ContentRect() const;
  void Draw(UIDrawContext& context, const Affine2D& toRoot) override;

 protected:
  void Layout() override;

 private:
  std::string url_;
  std::shared_ptr<engine::Texture> texture_;
  FillMode fill_ = FillMode::kNone;
  bool autoSize_ = false;
  Color color_{1, 1, 1, 1};
  GreyCopy grey_;
};

}  // namespace koma::toolkit
