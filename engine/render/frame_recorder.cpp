// Keeping a frame's commands, comparing them with the last frame presented, and replaying them
// only when they differ.
#include "engine/render/frame_recorder.h"

#include <cstring>
#include <utility>

namespace koma::engine {

static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "vertices are compared byte for byte: no padding");

bool FrameRecorder::Frame::operator==(const Frame& other) const {
  return commands == other.commands && indices == other.indices && vertices.size() == other.vertices.size() &&
         (vertices.empty() ||
          std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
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
  Command draw{.op = Op::kDraw, .texture = texture};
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

void FrameRecorder::Present() {
  lastSkipped_ = !streaming_ && !changed_ && frame_ == shown_;
  if (lastSkipped_) {
    ++skipped_;
  } else {
    SendKept();
    device_.Present();
    ++presented_;
    std::swap(frame_, shown_);
  }
  frame_.Clear();
  streaming_ = false;
  changed_ = false;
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
