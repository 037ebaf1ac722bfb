// The demo's backgrounds as the build drew them: each one the story shows is larger than the
// 1920 x 1080 frame by about 5 %, so that a camera move, a zoom or a shake never shows its edge,
// and the wide skies are dithered, so that their gradients show no bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;

fs::path BackgroundFolder() { return fs::path(KOMA_BINARY_DIR) / "content" / "pictures" / "bg" / "stage"; }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The background names the story's `bg image=NAME` lines show.
std::set<std::string> BackgroundsTheStoryShows() {
  std::set<std::string> names;
  const std::regex line(R"(^bg image=(\S+))");
  for (const auto& entry : fs::directory_iterator(fs::path(KOMA_SOURCE_DIR) / "content" / "demo" / "story")) {
    std::ifstream in(entry.path());
    for (std::string text; std::getline(in, text);)
      if (std::smatch m; std::regex_search(text, m, line)) names.insert(m[1]);
  }
  return names;
}

TEST(DemoBackgrounds, EveryBackgroundTheStoryShowsBleedsBeyondTheFrame) {
  const fs::path folder = BackgroundFolder();
  const std::set<std::string> shown = BackgroundsTheStoryShows();
  ASSERT_TRUE(shown.count("bg_dusk")) << "the story's backgrounds were not found";
  for (const std::string& name : shown) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadBytes(folder / (name + ".jpg"));
    engine::DecodedImage picture;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage(bytes.data(), bytes.size(), picture, &error)) << error;
    EXPECT_NEAR(picture.width / 1920.0, 1.05, 0.01);
    EXPECT_NEAR(picture.height / 1080.0, 1.05, 0.01);
  }
}

// A band is a run of rows that each hold one flat colour: a gradient quantised to 8 bits
// without dither is made of them. In a dithered sky no row is flat. The window is open sky in
// both pictures, above the sea and the headlands (a few stars aside).
TEST(DemoBackgrounds, TheSkiesOverTheSeaAreDitheredNotBanded) {
  for (const std::string name : {"bg_dusk", "bg_shrine_storm"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadBytes(BackgroundFolder() / (name + ".jpg"));
    engine::DecodedImage picture;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage(bytes.data(), bytes.size(), picture, &error)) << error;
    const int x0 = picture.width * 2 / 5, x1 = picture.width * 3 / 5;
    const int y0 = picture.height / 50, y1 = picture.height * 9 / 50;
    int flatRows = 0;
    for (int y = y0; y < y1; ++y) {
      std::array<int, 256> count{};
      for (int x = x0; x < x1; ++x) ++count[picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4 + 1]];
      if (*std::max_element(count.begin(), count.end()) * 10 >= (x1 - x0) * 9) ++flatRows;
    }
    EXPECT_LE(flatRows * 10, y1 - y0) << flatRows << " of " << (y1 - y0) << " sky rows are one flat colour";
  }
}

}  // namespace
}  // namespace koma::e2e
