// Golden pictures of the drawing tests: a picture drawn is compared with tests/AREA/golden/
// NAME.png within a tolerance (GPU and software rasterisers differ a little at edges): the
// mean difference over all channels at most 1.5 levels of 255, and at most 0.5% of the pixels
// differing by more than 24 levels in a channel. A missing or different picture fails the test
// and leaves the picture drawn as NAME.actual.png in the build's test folder;
// KOMA_UPDATE_GOLDEN=1 writes it as the new golden picture instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"

namespace koma::game::testing {

inline void ExpectLikeGolden(const std::vector<uint8_t>& rgba, int width, int height, const std::string& area,
                             const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(KOMA_SOURCE_DIR) / "tests" / area / "golden" / (name + ".png");
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_TRUE(engine::EncodePng(rgba.data(), width, height, png, &error)) << error;
  if (std::getenv("KOMA_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return;
  }
  const fs::path actual = fs::path(KOMA_BINARY_DIR) / "tests" / (name + ".actual.png");
  std::ofstream(actual, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden picture " << golden << "; the picture drawn is " << actual;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  engine::DecodedImage expected;
  ASSERT_TRUE(engine::DecodePng(bytes.data(), bytes.size(), expected, &error)) << error;
  ASSERT_EQ(expected.width, width);
  ASSERT_EQ(expected.height, height);
  double total = 0;
  long far = 0;
  for (size_t p = 0; p < rgba.size(); p += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) {
      const int d = std::abs(int(rgba[p + c]) - int(expected.rgba[p + c]));
      total += d;
      worst = std::max(worst, d);
    }
    far += worst > 24;
  }
  const double pixels = double(width) * height;
  EXPECT_LE(total / (pixels * 4), 1.5) << "mean difference; the picture drawn is " << actual;
  EXPECT_LE(far / pixels, 0.005) << "pixels far off; the picture drawn is " << actual;
}

}  // namespace koma::game::testing
