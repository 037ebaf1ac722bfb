// The null backend's render device: it draws nothing and records every call made on it, so
// tests, benchmarks and makers' tools can check what the engine asks of a GPU without one.
//
// Contract: texture handles are handed out from 1 upwards and never reused; the textures
// created and not yet destroyed are kept with their size and the pixels last uploaded to them;
// every call is counted (triangles too). Keeping::kCalls (the default) also keeps each call in
// order with its arguments and copies the uploaded pixels; benchmarks keep counts only, so
// that the device costs nothing but the counting. Read-back returns the picture set with
// SetReadBack, and fails while none is set. Includes no SDL header; main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace koma::engine::null {

// One call made on the device, with the arguments that matter for its kind.
struct DeviceCall {
  enum class Kind { kCreate, kUpload, kDestroy, kTarget, kViewport, kClear, kDraw, kReadBack, kPresent };
  Kind kind = Kind::kPresent;
  GpuTexture texture = 0;        // the handle made, uploaded, destroyed, set as target or drawn
  IntSize size;                  // create, upload (of rows: width × rows)
  bool renderTarget = false;     // create
  IntRect viewport;              // viewport
  Color color;                   // clear
  std::vector<Vertex> vertices;  // draw
  std::vector<int> indices;      // draw
};

// The call as one line of text ("create 4x2", "upload 3", "target 0", "viewport 0 0 320 180",
// "clear R G B A", "draw T (x,y,u,v,r,g,b,a)... i0 i1 ...", "read", "present"), for
// comparing call sequences with readable failures.
std::string Describe(const DeviceCall& call);

struct DeviceCounts {
  int creates = 0, uploads = 0, destroys = 0, targets = 0, viewports = 0, clears = 0, draws = 0, readBacks = 0,
      presents = 0;
  long triangles = 0;         // index count / 3, over all draws
  long long uploadBytes = 0;  // pixel bytes sent by all uploads
};

// A texture created on the device and not yet destroyed.
struct RecordedTexture {
  IntSize size;
  bool renderTarget = false;
  std::vector<uint8_t> pixels;  // the last upload's (kept only with Keeping::kCalls); empty before one
};

// Whether each call is kept with its arguments, or only counted.
enum class Keeping { kCalls, kCountsOnly };

class RecordingRenderDevice : public RenderDevice {
 public:
  // `output` is what OutputSize reports.
  explicit RecordingRenderDevice(IntSize output = {1920, 1080}, Keeping keeping = Keeping::kCalls)
      : output_(output), keepCalls_(keeping == Keeping::kCalls) {}
  RecordingRenderDevice(const RecordingRenderDevice&) = delete;  // one lifetime per device
  RecordingRenderDevice& operator=(const RecordingRenderDevice&) = delete;

  GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override;
  void UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) override;
  void DestroyTexture(GpuTexture texture) override;
  IntSize OutputSize() const override { return output_; }
  void SetTarget(GpuTexture target) override;
  GpuTexture CurrentTarget() const override { return target_; }
  void SetViewport(IntRect pixels) override;
  void Clear(Color color) override;
  void DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) override;
  void Present() override;

  // What ReadPixels returns from now on.
  void SetReadBack(std::vector<uint8_t> rgba, IntSize size);

  const DeviceCounts& counts() const { return counts_; }
  void ResetCounts() { counts_ = {}; }
  const std::vector<DeviceCall>& calls() const { return calls_; }
  std::vector<std::string> CallLines() const;  // calls() described, one line each
  // The draws among the calls, in order.
  const std::vector<DeviceCall>& draws() const { return draws_; }
  void ClearCalls();  // forgets the calls and draws kept so far

  const std::map<GpuTexture, RecordedTexture>& textures() const { return textures_; }
  // The pixels last uploaded to a live texture; empty for one never uploaded or destroyed.
  const std::vector<uint8_t>& UploadedPixels(GpuTexture texture) const;

 private:
  void Keep(DeviceCall call);

  IntSize output_;
  bool keepCalls_;
  DeviceCounts counts_;
  std::vector<DeviceCall> calls_;
  std::vector<DeviceCall> draws_;
  std::map<GpuTexture, RecordedTexture> textures_;
  GpuTexture lastHandle_ = 0;
  GpuTexture target_ = 0;
  bool readBackSet_ = false;
  std::vector<uint8_t> readBack_;
  IntSize readBackSize_;
};

}  // namespace koma::engine::null
