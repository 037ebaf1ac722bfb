// Image codec costs: the save-slot screenshot (1458 x 1080 JPEG at quality 20), a full-screen
// background decode, the scaled decode the save menu's previews use, and PNG for headless
// screenshots. Pictures are made in code with gradients, edges and grain, like a scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/render/texture.h"

namespace koma::engine {
namespace {

// Builds the same picture on every call for a given size, because the noise seed is fixed at 7;
// runs therefore compress and decode identical input.
std::vector<uint8_t> ScenePixels(int width, int height) {
  // The cast comes first so that the whole product is computed in size_t rather than int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  uint32_t noise = 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the grain runs from -8 to 7.
      const int grain = static_cast<int>(noise >> 28) - 8;
      // Integer division cuts the picture into 240 x 180 blocks, and every third diagonal of
      // blocks is a window: x 250, y 400 gives 1 + 2 = 3, so it is one.
      const bool window = (x / 240 + y / 180) % 3 == 0;  // hard edges
      const double wave = 40 * std::sin(x * 0.013) * std::cos(y * 0.021);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Red can pass 255: near the right edge 60 + 149 + 40 + 7 + 50 is 306. Converting an
      // out-of-range double to uint8_t is undefined, hence the clamp before the cast.
      p[0] = static_cast<uint8_t>(std::clamp(60 + x * 150 / width + wave + grain + (window ? 50 : 0), 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(80 + y * 120 / height - wave + grain, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(120 + wave * 0.5 + grain - (window ? 60 : 0), 0.0, 255.0));
      p[3] = 255;
    }
  return rgba;
}

std::vector<uint8_t> EncodedJpeg(int width, int height, int quality) {
  std::vector<uint8_t> bytes;
  // The temporary pixel vector lives until the end of this statement, so its pointer stays valid
  // throughout the call.
  EncodeJpeg(ScenePixels(width, height).data(), width, height, quality, bytes, nullptr);
  return bytes;
}

void BM_EncodeJpegScreenshot(benchmark::State& state) {
  const int width = 1458, height = 1080;
  // Made before the loop, so that only the encoding is timed.
  const auto pixels = ScenePixels(width, height);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    EncodeJpeg(pixels.data(), width, height, 20, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeJpegScreenshot)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
  // The benchmark argument is the scale's denominator: 4 asks for 480 x 270 from the 1920 x 1080
  // source.
  const int denominator = static_cast<int>(state.range(0));
  const auto jpeg = EncodedJpeg(1920, 1080, 85);
  DecodedImage image;
  for (auto _ : state) {
    DecodeJpeg(jpeg.data(), jpeg.size(), denominator, image, nullptr);
    benchmark::DoNotOptimize(image.rgba.data());
  }
  state.SetLabel("1920x1080 q85 at 1/" + std::to_string(denominator));
  state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodeJpeg)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// Decoding the screenshot file into a reused texture, as the save menu does for each slot.
void BM_LoadScreenshotPreview(benchmark::State& state) {
  const auto jpeg = EncodedJpeg(1458, 1080, 20);
  // One texture serves all iterations, starting at 1 x 1.
  Texture preview(1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(preview.LoadImage(jpeg, nullptr, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadScreenshotPreview)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_EncodePngFrame(benchmark::State& state) {
  const auto pixels = ScenePixels(1920, 1080);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    EncodePng(pixels.data(), 1920, 1080, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodePngFrame)->Unit(benchmark::kMillisecond);

void BM_DecodePngFrame(benchmark::State& state) {
  std::vector<uint8_t> png;
  // The PNG is encoded once, outside the timed loop.
  EncodePng(ScenePixels(1920, 1080).data(), 1920, 1080, png, nullptr);
  DecodedImage image;
  for (auto _ : state) {
    DecodePng(png.data(), png.size(), image, nullptr);
    benchmark::DoNotOptimize(image.rgba.data());
  }
}
BENCHMARK(BM_DecodePngFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::engine

BENCHMARK_MAIN();
