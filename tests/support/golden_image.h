// Golden pictures of the drawing tests: a picture drawn is compared with tests/AREA/golden/
// NAME.png within a tolerance (GPU and software rasterisers differ a little at edges). By
// default the mean difference over all channels is at most 1.5 levels of 255, and at most
// 0.5% of the pixels differ by more than 24 levels in a channel; a test whose drawing differs
// more between machines (font rasterisers) states its own. A missing or different picture
// fails the test and leaves the picture drawn as NAME.actual.png in the build's test folder;
// KOMA_UPDATE_GOLDEN=1 writes it as the new golden picture instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"
#include "tests/support/png_file.h"

namespace koma::game::testing {

struct GoldenTolerance {
  std::optional<double> meanLevels = 1.5;  // the mean difference over all channels; none: any
  int farLevels = 24;                      // a pixel is far off when a channel differs by more
  double farShare = 0.005;                 // the share of the pixels that may be far off
};

inline void ExpectLikeGolden(const std::vector<uint8_t>& rgba, int width, int height, const std::string& area,
                             const std::string& name, const GoldenTolerance& tolerance = {}) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(KOMA_SOURCE_DIR) / "tests" / area / "golden" / (name + ".png");
  std::string error;
  if (std::getenv("KOMA_UPDATE_GOLDEN")) {
    ASSERT_TRUE(koma::testing::WritePng(golden, rgba, width, height, &error)) << error;
    return;
  }
  const fs::path actual = fs::path(KOMA_BINARY_DIR) / "tests" / (name + ".actual.png");
  ASSERT_TRUE(koma::testing::WritePng(actual, rgba, width, height, &error)) << error;
  const auto bytes = engine::ReadFileBytes(golden);
  ASSERT_TRUE(bytes) << "no golden picture " << golden << "; the picture drawn is " << actual;
  engine::DecodedImage expected;
  ASSERT_TRUE(engine::DecodePng(bytes->data(), bytes->size(), expected, &error)) << error;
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
    far += worst > tolerance.farLevels;
  }
  const double pixels = double(width) * height;
  if (tolerance.meanLevels) {
    EXPECT_LE(total / (pixels * 4), *tolerance.meanLevels) << "mean difference; the picture drawn is " << actual;
  }
  EXPECT_LE(far / pixels, tolerance.farShare) << "pixels far off; the picture drawn is " << actual;
}

}  // namespace koma::game::testing
