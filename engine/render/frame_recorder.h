// FrameRecorder: a render device in front of another that sends a frame on only when it would
// show something new, and only as much of it as changed.
//
// Targets, viewports, clears and triangles (with copies of their vertices and indices) are
// kept in a reusable buffer instead of reaching the device at once. At Present the frame is
// compared command by command with the last one presented: when both hold the same commands, no
// texture took new pixels in between and the window still shows what was presented (Invalidate
// says when it does not: an expose, a resize, a restore), neither the replay nor the present
// happens, and what is on the screen and in the render targets stays as it is.
//
// With partial redraws on, a frame that differs from the last one only in some draws (the same
// sequence of targets, viewports and clears, the same number of draws) is drawn on a kept copy
// of the screen (the canvas, a render target of the screen's size) within the rectangles those
// draws covered before and cover now: render targets are drawn whole, screen commands are
// clipped to each rectangle and those outside it are left out, and the canvas is then copied to
// the screen. The pixels are those of the whole frame: the same commands in the same order
// write every pixel of the rectangles, and the rest holds what they held. Any other change is
// drawn whole, straight on the screen.
//
// With an idle rate set, a frame whose changes all come from draws marked as slow idle motion
// (SetSlowIdleMotion) is presented only once a period of that rate has passed since the last
// present; until then it is neither sent nor presented, and the next frame is compared with
// what the screen still shows. Any other change is presented at once. BeginFrame gives the time.
//
// Whatever must happen in order with the drawing sends the kept commands first and lets the
// rest of the frame through as it comes: texture uploads and releases (a draw kept before them
// must see the old pixels or a live handle) and read-back (the pixels must be there). Such a
// frame is always presented whole. Texture creation also marks the frame new: a handle number
// may come back for a different texture. Main thread only, like the device behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/platform.h"
#include "engine/render/render_device.h"

namespace koma::engine {

// How the last frame reached the screen.
enum class FramePath : uint8_t {
  kWhole,      // every command sent as drawn
  kRegions,    // drawn on the canvas within the rectangles that changed, then copied
  kUnchanged,  // the same as the frame shown: neither sent nor presented
  kDeferred,   // only slow idle motion changed, before its turn: neither sent nor presented
};
const char* FramePathName(FramePath path);  // "whole", "regions", "unchanged", "deferred"

class FrameRecorder : public RenderDevice {
 public:
  // `device` must outlive the recorder.
  explicit FrameRecorder(RenderDevice& device) : device_(device) {}
  ~FrameRecorder() override;
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override;
  void UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) override;
  void DestroyTexture(GpuTexture texture) override;
  IntSize OutputSize() const override { return device_.OutputSize(); }
  void SetTarget(GpuTexture target) override;
  GpuTexture CurrentTarget() const override { return target_; }
  void SetViewport(IntRect pixels) override;
  void Clear(Color color) override;
  void DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) override;
  void Present() override;
  void SetSlowIdleMotion(bool slow) override { slowIdle_ = slow; }

  // Redraws only the rectangles that changed (on a canvas the recorder keeps) when together
  // they cover at most `mostShare` of the screen, or every frame whole (the default). The
  // canvas costs a copy of the whole screen per frame: on a software rasteriser redrawing more
  // than half the screen in places costs more than drawing it whole.
  void SetPartialRedraw(bool on, double mostShare = kPartialRedrawShare) {
    partialRedraw_ = on;
    mostRegionShare_ = mostShare;
  }
  static constexpr double kPartialRedrawShare = 0.5;
  // Frames per second at which changes of slow idle motion alone are presented; 0: at once.
  void SetIdleRate(int framesPerSecond) { idleRate_ = framesPerSecond; }
  // The frame about to be drawn begins at `seconds` (any steady clock; headless, game time).
  void BeginFrame(double seconds);
  // The next frame is presented even when it is unchanged or its idle motion not yet due (a
  // frame being captured).
  void PresentNextFrame() { presentNext_ = true; }

  // The window lost what was presented (exposed, resized, restored, moved to another
  // display, its render targets reset): the next frame is drawn and presented whatever it holds.
  void Invalidate() { changed_ = true; }

  RenderDevice& device() const { return device_; }
  uint64_t presentedFrames() const { return presented_; }
  uint64_t skippedFrames() const { return skipped_; }
  bool lastFrameSkipped() const { return lastPath_ == FramePath::kUnchanged || lastPath_ == FramePath::kDeferred; }
  FramePath lastPath() const { return lastPath_; }
  // Frames per second at which what changes is presented now: the frame rate while anything
  // but slow idle motion changes, the idle rate (at most the frame rate) while only that does;
  // as it was while nothing changes. 0 before the first change.
  int presentationRate() const { return presentationRate_; }
  PresentationState presentation() const { return {presentationRate_, FramePathName(lastPath_), presented_}; }

 private:
  enum class Op : uint8_t { kTarget, kViewport, kClear, kDraw };
  struct Command {
    Op op = Op::kTarget;
    GpuTexture texture = 0;                                                     // kTarget's target, kDraw's texture
    IntRect rect{};                                                             // kViewport
    Color color{};                                                              // kClear
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // kDraw
    bool slowIdle = false;                                                      // kDraw
  };
  struct Frame {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void Clear();
  };
  // What differs between the frame made and the frame shown.
  struct Change {
    bool any = false;
    bool fast = false;   // something other than slow idle motion changed
    bool whole = false;  // not a matter of rectangles: the frame is drawn whole
    std::vector<IntRect> rects;
  };

  Change Compare() const;
  bool IdleMotionDue() const;
  bool RegionsPay(const std::vector<IntRect>& rects) const;
  // Draws the kept frame on the canvas within `rects` (target pixels) and copies it to the screen.
  void DrawRegions(const std::vector<IntRect>& rects);
  bool PrepareCanvas();
  void CopyCanvasToScreen();

  // Keeps a command, and sends it at once when this frame is already going to the device.
  void Record(const Command& command);
  void Send(const Command& command) const;
  // Sends the commands kept so far; the rest of the frame then goes through as it comes.
  void SendKept();

  RenderDevice& device_;
  Frame frame_;             // the frame being made
  Frame shown_;             // the last frame presented
  bool streaming_ = false;  // frame_ goes to the device as it comes
  bool changed_ = true;     // something outside the commands changed since the last present
  bool slowIdle_ = false;   // draws now kept are slow idle motion
  uint64_t presented_ = 0, skipped_ = 0;
  GpuTexture target_ = 0;  // the last target set, whether sent yet or kept
  FramePath lastPath_ = FramePath::kWhole;

  bool partialRedraw_ = false;
  double mostRegionShare_ = kPartialRedrawShare;
  GpuTexture canvas_ = 0;
  IntSize canvasSize_{};
  bool canvasCurrent_ = false;  // the canvas holds shown_ as drawn

  int idleRate_ = 0;
  bool presentNext_ = false;
  double frameStart_ = 0, previousFrameStart_ = -1;
  double lastPresentStart_ = -1;  // when the frame last presented began; -1 before it
  int presentationRate_ = 0;
};

}  // namespace koma::engine
