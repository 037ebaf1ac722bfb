// Keeping a frame's commands, comparing them with the last frame presented, and replaying them
// (whole, or within the rectangles that changed) only when they differ and are due.
#include "engine/render/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace koma::engine {

static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "vertices are compared byte for byte: no padding");

namespace {

// Beyond this many separate rectangles a frame's changes are drawn as the one that bounds them.
constexpr size_t kMostRectangles = 8;

bool Intersect(const IntRect& a, const IntRect& b, IntRect& out) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return false;
  out = {left, top, right - left, bottom - top};
  return true;
}

IntRect Bounding(const IntRect& a, const IntRect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// The whole pixels the vertices may touch, with a pixel more on each side for filtering.
IntRect VertexBounds(const Vertex* v, uint32_t count) {
  float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
  for (uint32_t i = 1; i < count; ++i) {
    left = std::min(left, v[i].x);
    right = std::max(right, v[i].x);
    top = std::min(top, v[i].y);
    bottom = std::max(bottom, v[i].y);
  }
  const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
}

long long Area(const IntRect& r) { return static_cast<long long>(r.width) * r.height; }

// Adds `rect` to a list of rectangles to redraw. Two that overlap become the one that bounds
// them when it is no larger than the two together; otherwise both stay (drawing their overlap
// twice gives the same pixels: each redraw starts from the frame's clear).
void AddRect(std::vector<IntRect>& rects, IntRect rect) {
  for (size_t i = 0; i < rects.size();) {
    IntRect common;
    const IntRect bounding = Bounding(rects[i], rect);
    if (Intersect(rects[i], rect, common) && Area(bounding) <= Area(rects[i]) + Area(rect)) {
      rect = bounding;
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects.push_back(rect);
  if (rects.size() > kMostRectangles) {
    for (const IntRect& r : rects) rect = Bounding(rect, r);
    rects.assign(1, rect);
  }
}

}  // namespace

const char* FramePathName(FramePath path) {
  switch (path) {
    case FramePath::kWhole: return "whole";
    case FramePath::kRegions: return "regions";
    case FramePath::kUnchanged: return "unchanged";
    case FramePath::kDeferred: return "deferred";
  }
  return "whole";
}

FrameRecorder::~FrameRecorder() {
  if (canvas_) device_.DestroyTexture(canvas_);
}

void FrameRecorder::Frame::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
}

GpuTexture FrameRecorder::CreateTexture(int width, int height, bool renderTarget) {
  changed_ = true;
  return device_.CreateTexture(width, height, renderTarget);
}

void FrameRecorder::UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) {
  SendKept();  // new pixels: this frame is presented, and draws kept so far use the old ones
  device_.UploadTexture(texture, rgba, width, height);
}

void FrameRecorder::UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) {
  SendKept();  // as for a whole upload
  device_.UploadTextureRows(texture, rgba, width, top, rows);
}

void FrameRecorder::DestroyTexture(GpuTexture texture) {
  if (!frame_.commands.empty()) SendKept();
  device_.DestroyTexture(texture);
}

void FrameRecorder::SetTarget(GpuTexture target) {
  target_ = target;
  Record({.op = Op::kTarget, .texture = target});
}

void FrameRecorder::SetViewport(IntRect pixels) { Record({.op = Op::kViewport, .rect = pixels}); }

void FrameRecorder::Clear(Color color) { Record({.op = Op::kClear, .color = color}); }

void FrameRecorder::DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;  // draws nothing on any device
  Command draw{.op = Op::kDraw, .texture = texture, .slowIdle = slowIdle_};
  draw.firstVertex = static_cast<uint32_t>(frame_.vertices.size());
  draw.vertexCount = static_cast<uint32_t>(vertexCount);
  draw.firstIndex = static_cast<uint32_t>(frame_.indices.size());
  draw.indexCount = static_cast<uint32_t>(indexCount);
  frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertexCount);
  frame_.indices.insert(frame_.indices.end(), indices, indices + indexCount);
  Record(draw);
}

bool FrameRecorder::ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) {
  if (!frame_.commands.empty()) SendKept();
  return device_.ReadPixels(rgba, size);
}

void FrameRecorder::BeginFrame(double seconds) {
  previousFrameStart_ = frameStart_;
  frameStart_ = seconds;
}

void FrameRecorder::Present() {
  const Change change = streaming_ || changed_ ? Change{true, true, true, {}} : Compare();
  const bool forced = std::exchange(presentNext_, false);
  const double frameTime = frameStart_ - previousFrameStart_;
  const int frameRate = previousFrameStart_ >= 0 && frameTime > 0 ? static_cast<int>(std::lround(1 / frameTime)) : 0;
  if (change.any) {
    const bool idlePace = !change.fast && idleRate_ > 0 && (frameRate == 0 || idleRate_ < frameRate);
    presentationRate_ = idlePace ? idleRate_ : frameRate;
  }
  if (!change.any && !forced) {
    lastPath_ = FramePath::kUnchanged;
  } else if (!change.fast && !forced && !IdleMotionDue()) {
    lastPath_ = FramePath::kDeferred;
  } else if (partialRedraw_ && !change.whole && RegionsPay(change.rects) && !streaming_ && PrepareCanvas()) {
    // An unchanged frame that must be presented again is the canvas as it is.
    DrawRegions(canvasCurrent_ ? change.rects : std::vector<IntRect>{{0, 0, canvasSize_.width, canvasSize_.height}});
    canvasCurrent_ = true;
    lastPath_ = FramePath::kRegions;
  } else {
    SendKept();
    canvasCurrent_ = false;
    lastPath_ = FramePath::kWhole;
  }
  if (lastFrameSkipped()) {
    ++skipped_;
  } else {
    device_.Present();
    ++presented_;
    lastPresentStart_ = frameStart_;
    std::swap(frame_, shown_);
  }
  frame_.Clear();
  streaming_ = false;
  changed_ = false;
}

bool FrameRecorder::RegionsPay(const std::vector<IntRect>& rects) const {
  long long area = 0;
  for (const IntRect& r : rects) area += Area(r);
  const IntSize screen = device_.OutputSize();
  return static_cast<double>(area) <= mostRegionShare_ * Area({0, 0, screen.width, screen.height});
}

bool FrameRecorder::IdleMotionDue() const {
  if (idleRate_ <= 0 || lastPresentStart_ < 0) return true;
  // Half a frame of slack: frames begin a little early or late, and a period of the idle rate
  // is due at the frame nearest to it.
  const double slack = std::max(frameStart_ - previousFrameStart_, 0.0) / 2;
  return frameStart_ - lastPresentStart_ + slack >= 1.0 / idleRate_;
}

FrameRecorder::Change FrameRecorder::Compare() const {
  const Change whole{true, true, true, {}};
  const std::vector<Command>& now = frame_.commands;
  const std::vector<Command>& was = shown_.commands;
  if (now.size() != was.size()) return whole;
  Change change;
  // Render targets whose drawing changed this frame, and whether that was more than idle motion.
  std::vector<std::pair<GpuTexture, bool>> changedTargets;
  const auto targetChange = [&](GpuTexture texture) {
    return std::find_if(changedTargets.begin(), changedTargets.end(),
                        [texture](const auto& t) { return t.first == texture; });
  };
  const auto markTarget = [&](GpuTexture target, bool fast) {
    auto it = targetChange(target);
    if (it == changedTargets.end()) changedTargets.emplace_back(target, fast);
    else it->second = it->second || fast;
  };
  GpuTexture target = 0;
  bool screenBegun = false;
  const IntRect screen{0, 0, device_.OutputSize().width, device_.OutputSize().height};
  for (size_t i = 0; i < now.size(); ++i) {
    const Command& a = now[i];
    const Command& b = was[i];
    if (a.op != b.op) return whole;
    if (a.op == Op::kTarget) {
      if (a.texture != b.texture) return whole;
      target = a.texture;
      // A target drawn after the screen began may be read by the screen draws before it: such
      // a frame is drawn whole, though its changes may still be only slow idle motion.
      if (target != 0 && screenBegun) change.whole = true;
      continue;
    }
    screenBegun = screenBegun || target == 0;
    bool same = true, fast = true;
    if (a.op == Op::kViewport) same = a.rect == b.rect;
    else if (a.op == Op::kClear) same = a.color == b.color;
    else {
      same = a.texture == b.texture && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
             std::memcmp(&frame_.vertices[a.firstVertex], &shown_.vertices[b.firstVertex],
                         a.vertexCount * sizeof(Vertex)) == 0 &&
             std::equal(&frame_.indices[a.firstIndex], &frame_.indices[a.firstIndex] + a.indexCount,
                        &shown_.indices[b.firstIndex]);
      fast = !(a.slowIdle && b.slowIdle);
      if (auto sampled = targetChange(a.texture); same && sampled != changedTargets.end()) {
        same = false;
        fast = sampled->second;
      }
    }
    if (same) continue;
    change.any = true;
    change.fast = change.fast || fast;
    if (target != 0) {
      markTarget(target, fast);
    } else if (a.op != Op::kDraw) {
      change.whole = true;  // a viewport or clear of the screen: not a matter of rectangles
    } else {
      IntRect clipped;
      for (const IntRect& r : {VertexBounds(&frame_.vertices[a.firstVertex], a.vertexCount),
                               VertexBounds(&shown_.vertices[b.firstVertex], b.vertexCount)})
        if (Intersect(r, screen, clipped)) AddRect(change.rects, clipped);
    }
  }
  return change;
}

bool FrameRecorder::PrepareCanvas() {
  const IntSize size = device_.OutputSize();
  if (canvas_ && size.width == canvasSize_.width && size.height == canvasSize_.height) return true;
  if (canvas_) device_.DestroyTexture(canvas_);
  canvasCurrent_ = false;
  canvasSize_ = size;
  canvas_ = size.width > 0 && size.height > 0 ? device_.CreateTexture(size.width, size.height, true) : 0;
  return canvas_ != 0;
}

void FrameRecorder::DrawRegions(const std::vector<IntRect>& rects) {
  // Render targets first, whole: Compare made sure they are all drawn before the screen.
  GpuTexture target = 0;
  for (const Command& c : frame_.commands) {
    if (c.op == Op::kTarget) target = c.texture;
    if (target != 0) Send(c);
  }
  // Then the screen's commands on the canvas, each rectangle redrawn whole in turn (rectangles
  // may overlap: each one starts again from the frame's clear), all on one target: a change of
  // target costs the rasteriser a flush.
  device_.SetTarget(canvas_);
  const IntRect whole{0, 0, canvasSize_.width, canvasSize_.height};
  IntRect clip{};
  for (const IntRect& rect : rects) {
    IntRect viewport = whole;
    target = 0;
    for (const Command& c : frame_.commands) {
      if (c.op == Op::kTarget) {
        target = c.texture;
        viewport = whole;
        continue;
      }
      if (target != 0) continue;
      if (c.op == Op::kViewport) {
        viewport = c.rect;
        continue;
      }
      IntRect part, overlap;
      if (!Intersect(viewport, rect, part)) continue;
      if (c.op == Op::kDraw && !Intersect(VertexBounds(&frame_.vertices[c.firstVertex], c.vertexCount), part, overlap))
        continue;
      if (!(part == clip)) {
        clip = part;
        device_.SetViewport(clip);
      }
      Send(c);
    }
  }
  CopyCanvasToScreen();
}

void FrameRecorder::CopyCanvasToScreen() {
  device_.SetTarget(0);
  const auto w = static_cast<float>(canvasSize_.width), h = static_cast<float>(canvasSize_.height);
  const Vertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                          {w, 0, 1, 0, 255, 255, 255, 255},
                          {w, h, 1, 1, 255, 255, 255, 255},
                          {0, h, 0, 1, 255, 255, 255, 255}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  device_.DrawTriangles(canvas_, quad, 4, kQuad, 6);
}

void FrameRecorder::Record(const Command& command) {
  frame_.commands.push_back(command);
  if (streaming_) Send(command);
}

void FrameRecorder::Send(const Command& c) const {
  switch (c.op) {
    case Op::kTarget: device_.SetTarget(c.texture); break;
    case Op::kViewport: device_.SetViewport(c.rect); break;
    case Op::kClear: device_.Clear(c.color); break;
    case Op::kDraw:
      device_.DrawTriangles(c.texture, &frame_.vertices[c.firstVertex], static_cast<int>(c.vertexCount),
                            &frame_.indices[c.firstIndex], static_cast<int>(c.indexCount));
      break;
  }
}

void FrameRecorder::SendKept() {
  if (streaming_) return;
  for (const Command& c : frame_.commands) Send(c);
  streaming_ = true;
}

}  // namespace koma::engine
