// The demo's backgrounds as the build drew them: each one the story shows is larger than the
// 1920 x 1080 frame by about 5 %, so that a camera move, a zoom or a shake never shows its edge.
#include <gtest/gtest.h>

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
  const fs::path folder = fs::path(KOMA_BINARY_DIR) / "content" / "pictures" / "bg" / "stage";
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

}  // namespace
}  // namespace koma::e2e
