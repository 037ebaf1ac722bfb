// FrameRecorder: a render device in front of another that sends a frame on only when it would
// show something new.
//
// Targets, viewports, clears and triangles (with copies of their vertices and indices) are
// kept in a reusable buffer instead of reaching the device at once. At Present the frame is
// compared with the last one presented: when both hold the same commands, no texture took new
// pixels in between and the window still shows what was presented (Invalidate says when it
// does not: an expose, a resize, a restore), neither the replay nor the present happens, and
// what is on the screen and in the render targets stays as it is.
//
// Whatever must happen in order with the drawing sends the kept commands first and lets the
// rest of the frame through as it comes: texture uploads and releases (a draw kept before them
// must see the old pixels or a live handle) and read-back (the pixels must be there). Such a
// frame is always presented. Texture creation also marks the frame new: a handle number may
// come back for a different texture. Main thread only, like the device behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"

namespace koma::engine {

class FrameRecorder : public RenderDevice {
 public:
  // `device` must outlive the recorder.
  explicit FrameRecorder(RenderDevice& device) : device_(device) {}

  GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override;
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

  // The window lost what was presented (exposed, resized, restored, moved to another
  // display, its render targets reset): the next frame is drawn and presented whatever it holds.
  void Invalidate() { changed_ = true; }

  RenderDevice& device() const { return device_; }
  uint64_t presentedFrames() const { return presented_; }
  uint64_t skippedFrames() const { return skipped_; }
  bool lastFrameSkipped() const { return lastSkipped_; }

 private:
  enum class Op : uint8_t { kTarget, kViewport, kClear, kDraw };
  struct Command {
    Op op = Op::kTarget;
    GpuTexture texture = 0;                                                     // kTarget's target, kDraw's texture
    IntRect rect{};                                                             // kViewport
    Color color{};                                                              // kClear
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // kDraw
    friend bool operator==(const Command&, const Command&) = default;
  };
  struct Frame {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool operator==(const Frame& other) const;
    void Clear();
  };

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
  uint64_t presented_ = 0, skipped_ = 0;
  bool lastSkipped_ = false;
  GpuTexture target_ = 0;  // the last target set, whether sent yet or kept
};

}  // namespace koma::engine
