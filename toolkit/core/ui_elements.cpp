// Images, shapes, texts and loaders: their layout and drawing.
#include "toolkit/core/ui_elements.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/text/text_fitting.h"

namespace koma::toolkit {
namespace {

using engine::MeshVertex;

// The outline of a shape inset by `inset`, in its local space, as a convex polygon.
std::vector<Vec2> Outline(const UIShape& s, float inset) {
  // Sizes and draws images, shapes, texts and loaders, all of which end as quads or polygons
  // handed to the UIDrawContext. Texts and loaders do their measuring in Layout, which the setters
  // request by marking the layout dirty, and Draw relies on the result. A text has a second,
  // cheaper stage: its layout is turned into a texture on demand, and changes of colour, alignment
  // or greying redo just that stage. Pictures are greyed through a cached copy, while a text is
  // greyed as it is rasterised.
  const float w = s.width(), h = s.height();
  // The size stops at 0, so a large inset collapses the outline instead of turning it inside out.
  const Rect r{inset, inset, std::max(0.0f, w - 2 * inset), std::max(0.0f, h - 2 * inset)};
  std::vector<Vec2> points;
  constexpr float kPi = 3.14159265358979f;
  if (s.type == ShapeType::kEllipse) {
    // One point for every 4 units of the longer side, within limits: 200 units give 50 points, 40
    // units would give 10 and are raised to 24.
    const int n = std::clamp(static_cast<int>(std::max(w, h) / 4), 24, 96);
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * i / n;
      points.push_back({r.x + r.width / 2 * (1 + std::cos(a)), r.y + r.height / 2 * (1 + std::sin(a))});
    }
    return points;
  }
  // Taking the inset off the radius keeps the inner arcs on the same centres as the outer ones.
  // Half the shorter side is the limit, beyond which opposite arcs would overlap.
  const float radius =
      s.type == ShapeType::kRoundRect ? std::clamp(s.cornerRadius - inset, 0.0f, std::min(r.width, r.height) / 2) : 0;
  if (radius <= 0) return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  // A radius of 30 gives 10 steps, so 11 points a corner and 44 in all.
  const int steps = std::clamp(static_cast<int>(radius / 3), 4, 16);
  // The order, from top right clockwise with y down, must match the angles below: corner 0 sweeps
  // from -90 to 0 degrees.
  const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                           {r.x + r.width - radius, r.y + r.height - radius},
                           {r.x + radius, r.y + r.height - radius},
                           {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= steps; ++i) {
      const float a = kPi / 2 * (corner - 1) + kPi / 2 * i / steps;  // from the top edge, clockwise
      points.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  return points;
}

std::vector<MeshVertex> ToRoot(const std::vector<Vec2>& points, const Affine2D& toRoot) {
  std::vector<MeshVertex> out;
  out.reserve(points.size());
  // Texture coordinates are zero since shapes are drawn without a texture; DrawPolygon fills in
  // the colour.
  for (Vec2 p : points) out.push_back({toRoot.Apply(p), {0, 0}});
  return out;
}

// Nine-slice: corners at their texture size (shrunk together when the element is smaller),
// edges stretched along one axis, the centre along both.
void DrawNineSlice(UIDrawContext& context, engine::Texture* texture, const Affine2D& toRoot, Vec2 size, Rect grid,
                   Color color) {
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  float left = grid.x, right = tw - grid.x - grid.width, top = grid.y, bottom = th - grid.y - grid.height;
  // With borders of 20 and 20 on an element 30 wide, sx is 0.75: each border takes 15 and the
  // middle column gets width 0, which DrawQuad skips. The texture coordinates below use the
  // unscaled borders, so corners are squeezed, not cropped.
  const float sx = left + right > size.x ? size.x / (left + right) : 1;
  const float sy = top + bottom > size.y ? size.y / (top + bottom) : 1;
  const float xs[4] = {0, left * sx, size.x - right * sx, size.x};
  const float ys[4] = {0, top * sy, size.y - bottom * sy, size.y};
  const float us[4] = {0, left / tw, (tw - right) / tw, 1};
  const float vs[4] = {0, top / th, (th - bottom) / th, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      context.DrawQuad(texture, toRoot, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                       {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color);
}

}  // namespace

void UIImage::Draw(UIDrawContext& context, const Affine2D& toRoot) {
  engine::Texture* picture = PictureFor(context, texture_, grey_);
  if (!picture || picture->width() == 0) return;
  const Color tint = context.Tint(color_);
  if (scale9Grid) return DrawNineSlice(context, picture, toRoot, size(), *scale9Grid, tint);
  context.DrawQuad(picture, toRoot, LocalRect(), {0, 0, 1, 1}, tint);
}

void UIShape::Draw(UIDrawContext& context, const Affine2D& toRoot) {
  if (width() <= 0 || height() <= 0) return;
  // Capped at half the shorter side, where the inner outline has shrunk to nothing in that
  // direction.
  const float line = std::min(lineSize, std::min(width(), height()) / 2);
  const std::vector<Vec2> outer = Outline(*this, 0);
  const std::vector<Vec2> inner = line > 0 ? Outline(*this, line) : outer;
  std::vector<MeshVertex> fill = ToRoot(inner, toRoot);
  // The fill covers the inner outline alone, so it does not lie under the strip kept for the
  // border.
  context.DrawPolygon(nullptr, fill, context.Tint(fillColor));
  if (line <= 0 || outer.size() != inner.size()) return;
  // The border: one convex quad between each pair of outline points.
  const Color border = context.Tint(lineColor);
  std::vector<MeshVertex> quad(4);
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t j = (i + 1) % outer.size();
    quad = {{toRoot.Apply(outer[i]), {}},
            {toRoot.Apply(outer[j]), {}},
            {toRoot.Apply(inner[j]), {}},
            {toRoot.Apply(inner[i]), {}}};
    context.DrawPolygon(nullptr, quad, border);
  }
}

UIText::UIText(ElementKind kind) : UIObject(kind), markup_(kind == ElementKind::kRichText) {}
UIText::~UIText() = default;

std::string UIText::text() const { return revealed_ == std::string::npos ? text_ : text_.substr(0, RevealedBytes()); }

void UIText::SetText(std::string text) {
  // Done before the comparison, so setting the same text again ends a partial reveal without a new
  // layout.
  revealed_ = std::string::npos;
  if (text == text_) return;
  text_ = std::move(text);
  MarkLayoutDirty();
}

// Marks nothing dirty: the layout is that of the whole text, and Rasterized notices the new length
// by itself.
void UIText::Reveal(size_t bytes) { revealed_ = std::min(bytes, text_.size()); }

size_t UIText::RevealedBytes() const {
  // Steps back while the cut would fall on a UTF-8 continuation byte (10xxxxxx). For a text of one
  // two-byte character, Reveal(1) shows 0 bytes. At the full length there is no next byte to test.
  size_t bytes = std::min(revealed_, text_.size());
  while (bytes > 0 && bytes < text_.size() && (static_cast<unsigned char>(text_[bytes]) & 0xC0) == 0x80) --bytes;
  return markup_ ? CutOutsideTags(text_, bytes) : bytes;
}

size_t UIText::RevealedPlainBytes() const {
  // Counts in the plain text of the last layout, because the rasteriser works on text without
  // tags.
  if (revealed_ == std::string::npos) return marked_.plain.size();
  return markup_ ? PlainBytesBefore(marked_, RevealedBytes()) : std::min(RevealedBytes(), marked_.plain.size());
}

void UIText::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  // The colour is baked into the texture, so that must be redrawn, but no line moves and the
  // layout stays valid.
  rasterDirty_ = true;
}

void UIText::SetGreyed(bool g) {
  // Compared before the base class call, which changes what greyed() returns.
  if (g == greyed()) return;
  UIObject::SetGreyed(g);
  rasterDirty_ = true;
}

void UIText::SetFont(std::string family) {
  if (family == font_) return;
  font_ = std::move(family);
  MarkLayoutDirty();
}

void UIText::SetFontSize(int pixels) {
  if (pixels == fontSize_) return;
  fontSize_ = pixels;
  MarkLayoutDirty();
}

void UIText::SetAlign(TextAlign a) {
  if (a == align_) return;
  align_ = a;
  // Alignment is applied while rasterising; the line breaks and the block size don't depend on it.
  rasterDirty_ = true;
}

void UIText::SetAutoSize(TextAutoSize a) {
  if (a == autoSize_) return;
  autoSize_ = a;
  MarkLayoutDirty();
}

void UIText::SetLineGap(int pixels) {
  if (pixels == lineGap_) return;
  lineGap_ = pixels;
  MarkLayoutDirty();
}

void UIText::SetMarkup(bool on) {
  if (on == markup_) return;
  markup_ = on;
  MarkLayoutDirty();
}

void UIText::Layout() {
  face_ = toolkit() ? toolkit()->fonts().Face(font_, fontSize_) : nullptr;
  const std::string shown = DisplayedText();
  if (markup_) marked_ = ParseColorMarkup(shown);
  else marked_ = {shown, {}, {}};
  // A text that sizes itself both ways gets 0, meaning no wrapping, since its width is a result
  // here and not a limit. Otherwise the width is rounded down so that lines don't exceed the
  // element.
  const int wrapWidth = autoSize_ == TextAutoSize::kBoth ? 0 : static_cast<int>(std::floor(width()));
  drawnFontSize_ = fontSize_;
  if (autoSize_ == TextAutoSize::kShrink && toolkit()) {
    FittedText fitted = FitText(toolkit()->fonts(), font_, marked_.plain, fontSize_, wrapWidth,
                                static_cast<int>(std::floor(height())), lineGap_);
    // Face, font size and layout are replaced together: Rasterized draws `layout_` with `face_`,
    // so the two must belong to the same size.
    face_ = fitted.face;
    drawnFontSize_ = fitted.fontSize;
    layout_ = std::move(fitted.layout);
  } else {
    layout_ = LayoutText(face_, marked_.plain, wrapWidth, lineGap_);
  }
  // SetSize would mark this layout dirty again from within itself; SetSizeFromLayout informs the
  // parent alone.
  if (autoSize_ == TextAutoSize::kBoth) SetSizeFromLayout({float(layout_.width), float(layout_.height)});
  else if (autoSize_ == TextAutoSize::kHeight) SetSizeFromLayout({width(), float(layout_.height)});
  rasterDirty_ = true;
  ++layoutCount_;
}

engine::Texture* UIText::Rasterized() {
  const size_t revealed = RevealedPlainBytes();
  if (!face_ || layout_.lines.empty() || revealed == 0) return nullptr;
  // The texture is also out of date when just the revealed length differs. Then the rasteriser is
  // not restarted and carries on from what it has drawn; after any other change it has to begin
  // anew.
  if (rasterDirty_ || !raster_ || revealed != rasterRevealed_) {
    if (!raster_) raster_ = engine::Texture::Create(1, 1);
    if (rasterDirty_) rasterizer_.Restart();
    rasterizer_.Draw(*face_, marked_, layout_, {color_, align_, greyed()}, revealed, *raster_);
    rasterRevealed_ = revealed;
    rasterDirty_ = false;
    ++rasterCount_;
  }
  return raster_.get();
}

Vec2 UIText::BlockOrigin() const {
  const float w = static_cast<float>(layout_.width), h = static_cast<float>(layout_.height);
  // A block larger than the element gets a negative offset: centred it sticks out on both sides,
  // right-aligned on the left.
  const float x = align_ == TextAlign::kLeft ? 0 : align_ == TextAlign::kCenter ? (width() - w) / 2 : width() - w;
  const float y = verticalAlign == VerticalAlign::kTop      ? 0
                  : verticalAlign == VerticalAlign::kMiddle ? (height() - h) / 2
                                                            : height() - h;
  // Whole units keep the glyph pixels from being blurred by a fractional offset: a block 50 wide
  // centred in 101 starts at 26, not 25.5.
  return {std::round(x), std::round(y)};
}

void UIText::Draw(UIDrawContext& context, const Affine2D& toRoot) {
  const Vec2 o = BlockOrigin();
  const Rect block{o.x, o.y, float(layout_.width), float(layout_.height)};
  if (!context.InsideClip(toRoot, block)) return;  // nothing rasterised that nobody sees
  engine::Texture* raster = Rasterized();
  if (!raster) return;
  // White, because colour and greying are already in the texture; what Tint adds is the alpha of
  // the element's chain.
  context.DrawQuad(raster, toRoot, {o.x, o.y, float(raster->width()), float(raster->height())}, {0, 0, 1, 1},
                   context.Tint({1, 1, 1, 1}));
}

void UILoader::SetIcon(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  // An empty url clears the picture.
  texture_ = url_.empty() || !toolkit() ? nullptr : toolkit()->LoadPicture(url_);
  MarkLayoutDirty();
}

void UILoader::SetTexture(std::shared_ptr<engine::Texture> texture) {
  texture_ = std::move(texture);
  MarkLayoutDirty();  // also for the same texture: its picture may have been replaced
}

void UILoader::SetAutoSize(bool on) {
  autoSize_ = on;
  MarkLayoutDirty();
}

void UILoader::Layout() {
  // Without a picture the loader keeps the size it has.
  if (autoSize_ && texture_) SetSizeFromLayout({float(texture_->width()), float(texture_->height())});
}

Rect UILoader::ContentRect() const {
  // Also guards the divisions by the picture's size below.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {};
  const float tw = float(texture_->width()), th = float(texture_->height());
  if (autoSize_) return {0, 0, tw, th};
  float s = 1;
  switch (fill_) {
    case FillMode::kNone: break;
    // The smaller ratio makes the whole picture fit: 200x100 in a 100x100 loader gives 0.5, so
    // 100x50, centred at y = 25. Matching the height instead gives scale 1 and x = -50, so the
    // picture hangs over both sides.
    case FillMode::kScale: s = std::min(width() / tw, height() / th); break;
    case FillMode::kScaleMatchWidth: s = width() / tw; break;
    case FillMode::kScaleMatchHeight: s = height() / th; break;
  }
  const float w = tw * s, h = th * s;
  const float x = align == TextAlign::kLeft ? 0 : align == TextAlign::kCenter ? (width() - w) / 2 : width() - w;
  const float y = verticalAlign == VerticalAlign::kTop      ? 0
                  : verticalAlign == VerticalAlign::kMiddle ? (height() - h) / 2
                                                            : height() - h;
  return {x, y, w, h};
}

void UILoader::Draw(UIDrawContext& context, const Affine2D& toRoot) {
  engine::Texture* picture = PictureFor(context, texture_, grey_);
  if (!picture || picture->width() == 0) return;
  context.DrawQuad(picture, toRoot, ContentRect(), {0, 0, 1, 1}, context.Tint(color_));
}

}  // namespace koma::toolkit
