// The recording render device: counts, live textures and the kept call log.
#include "engine/backends/null/recording_render_device.h"

#include <utility>

namespace koma::engine::null {
namespace {

std::string DescribeVertex(const Vertex& v) {
  return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.u) + "," + std::to_string(v.v) +
         "," + std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b) + "," + std::to_string(v.a) +
         ")";
}

// Vertices come first, each in parentheses, then the bare index numbers, so the two lists stay
// apart without printed counts. A draw with neither reads just "draw 3" for texture 3.
std::string DescribeDraw(const DeviceCall& call) {
  std::string line = "draw " + std::to_string(call.texture);
  for (const Vertex& v : call.vertices) line += " " + DescribeVertex(v);
  for (int index : call.indices) line += " " + std::to_string(index);
  return line;
}

// Fields not set here keep their defaults; calls that name no texture carry handle 0, which
// CreateTexture never hands out.
DeviceCall Call(DeviceCall::Kind kind, GpuTexture texture = 0) {
  DeviceCall call;
  call.kind = kind;
  call.texture = texture;
  return call;
}

}  // namespace

std::string Describe(const DeviceCall& call) {
  using Kind = DeviceCall::Kind;
  switch (call.kind) {
    case Kind::kCreate:
      // The new handle is left out of the text, so two creates of the same size read alike;
      // compare call.texture to tell them apart.
      return "create " + std::to_string(call.size.width) + "x" + std::to_string(call.size.height) +
             (call.renderTarget ? " target" : "");
    case Kind::kUpload: return "upload " + std::to_string(call.texture);
    case Kind::kDestroy: return "destroy " + std::to_string(call.texture);
    case Kind::kTarget: return "target " + std::to_string(call.texture);
    case Kind::kViewport:
      return "viewport " + std::to_string(call.viewport.x) + " " + std::to_string(call.viewport.y) + " " +
             std::to_string(call.viewport.width) + " " + std::to_string(call.viewport.height);
    case Kind::kClear:
      return "clear " + std::to_string(call.color.r) + " " + std::to_string(call.color.g) + " " +
             std::to_string(call.color.b) + " " + std::to_string(call.color.a);
    case Kind::kDraw: return DescribeDraw(call);
    case Kind::kReadBack: return "read";
    case Kind::kPresent: return "present";
  }
  // Reached only when kind holds a value outside the enumerators, since each case above returns.
  return "unknown call";
}

void RecordingRenderDevice::Keep(DeviceCall call) {
  if (keepCalls_) calls_.push_back(std::move(call));
}

GpuTexture RecordingRenderDevice::CreateTexture(int width, int height, bool renderTarget) {
  ++counts_.creates;
  // Incrementing first makes the first handle 1. Neither DestroyTexture nor ClearCalls winds the
  // counter back, which is what keeps handles unique.
  const GpuTexture handle = ++lastHandle_;
  textures_[handle] = {{width, height}, renderTarget, {}};
  DeviceCall call = Call(DeviceCall::Kind::kCreate, handle);
  call.size = {width, height};
  call.renderTarget = renderTarget;
  Keep(std::move(call));
  return handle;
}

void RecordingRenderDevice::UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) {
  ++counts_.uploads;
  // Widening width first makes the whole product long long: 40000 x 20000 x 4 is 3.2 billion
  // bytes, too many for a 32-bit int. The bytes count even when the handle is not live.
  counts_.uploadBytes += static_cast<long long>(width) * height * 4;
  auto live = textures_.find(texture);
  if (keepCalls_ && live != textures_.end() && rgba && width > 0 && height > 0)
    live->second.pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  DeviceCall call = Call(DeviceCall::Kind::kUpload, texture);
  call.size = {width, height};
  Keep(std::move(call));
}

void RecordingRenderDevice::UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) {
  ++counts_.uploads;
  counts_.uploadBytes += static_cast<long long>(width) * rows * 4;
  auto live = textures_.find(texture);
  // The kept pixels are those of the whole texture, so rows are written into a whole upload.
  if (keepCalls_ && live != textures_.end() && rgba && rows > 0) {
    std::vector<uint8_t>& kept = live->second.pixels;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Rows land only in a buffer already large enough. With width 4, top 2 and rows 3, rowBytes is
    // 16, so 80 bytes must be there and the copy starts at byte 32. Before a whole upload the
    // buffer is empty and the rows are counted and logged, but not stored.
    if (kept.size() >= (static_cast<size_t>(top) + rows) * rowBytes)
      std::copy(rgba, rgba + rows * rowBytes, kept.begin() + static_cast<std::ptrdiff_t>(top * rowBytes));
  }
  DeviceCall call = Call(DeviceCall::Kind::kUpload, texture);
  // The call keeps the number of rows but not top, so the log does not show where they went.
  call.size = {width, rows};
  Keep(std::move(call));
}

void RecordingRenderDevice::DestroyTexture(GpuTexture texture) {
  ++counts_.destroys;
  // Erasing drops the kept pixels too; an unknown handle erases nothing, yet is still counted and
  // logged.
  textures_.erase(texture);
  Keep(Call(DeviceCall::Kind::kDestroy, texture));
}

void RecordingRenderDevice::SetTarget(GpuTexture target) {
  ++counts_.targets;
  // Remembered in both keeping modes, because CurrentTarget answers from it and not from the log.
  target_ = target;
  Keep(Call(DeviceCall::Kind::kTarget, target));
}

void RecordingRenderDevice::SetViewport(IntRect pixels) {
  ++counts_.viewports;
  DeviceCall call = Call(DeviceCall::Kind::kViewport);
  call.viewport = pixels;
  Keep(std::move(call));
}

void RecordingRenderDevice::Clear(Color color) {
  ++counts_.clears;
  DeviceCall call = Call(DeviceCall::Kind::kClear);
  call.color = color;
  Keep(std::move(call));
}

void RecordingRenderDevice::DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount,
                                          const int* indices, int indexCount) {
  ++counts_.draws;
  counts_.triangles += indexCount / 3;
  // The counters above must come before this return, which spares counts-only runs the copying of
  // vertices and indices. Triangles use whole division: 7 indices add 2.
  if (!keepCalls_) return;
  DeviceCall call = Call(DeviceCall::Kind::kDraw, texture);
  if (vertices && vertexCount > 0) call.vertices.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) call.indices.assign(indices, indices + indexCount);
  // Copied before the move below, which would leave the call's vectors without dependable
  // contents.
  draws_.push_back(call);
  Keep(std::move(call));
}

bool RecordingRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) {
  ++counts_.readBacks;
  Keep(Call(DeviceCall::Kind::kReadBack));
  // A failed read is still counted and logged, and leaves the caller's rgba and size untouched.
  if (!readBackSet_) return false;
  rgba = readBack_;
  size = readBackSize_;
  return true;
}

void RecordingRenderDevice::Present() {
  ++counts_.presents;
  Keep(Call(DeviceCall::Kind::kPresent));
}

void RecordingRenderDevice::SetReadBack(std::vector<uint8_t> rgba, IntSize size) {
  // A separate flag, so that even an empty picture counts as set.
  readBackSet_ = true;
  readBack_ = std::move(rgba);
  readBackSize_ = size;
}

std::vector<std::string> RecordingRenderDevice::CallLines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const DeviceCall& call : calls_) lines.push_back(Describe(call));
  return lines;
}

void RecordingRenderDevice::ClearCalls() {
  // Both lists go together, as draws_ repeats the draws in calls_. Counts, live textures and the
  // current target stay.
  calls_.clear();
  draws_.clear();
}

const std::vector<uint8_t>& RecordingRenderDevice::UploadedPixels(GpuTexture texture) const {
  // Gives the returned reference something lasting to point at when the handle is not live. For a
  // live texture the reference follows later uploads and dies with DestroyTexture.
  static const std::vector<uint8_t> kNone;
  const auto live = textures_.find(texture);
  return live == textures_.end() ? kNone : live->second.pixels;
}

}  // namespace koma::engine::null
