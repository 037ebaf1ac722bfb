// The viewer's pages decoded ahead: a page expected is read once and decoded on a worker, and
// showing it takes that decode (the same pixels); a page no longer expected gives its decode
// up, so nothing is left waiting in the process's table; a missing or damaged picture leaves
// the texture as it was.
#include <gtest/gtest.h>

#include <map>

#include "engine/render/decode_ahead.h"
#include "game/ui/gallery/cg_pages_ahead.h"
#include "tests/game/ui/gallery/gallery_test_support.h"

namespace koma::game {
namespace {

using testing::PageColor;
using testing::PlainPng;
using testing::Shows;

class PagesAheadTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::DecodeAhead::Process().Clear(); }
  void TearDown() override { engine::DecodeAhead::Process().Clear(); }

  CGPagesAhead ahead{[this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    ++reads[name];
    if (name == "ev_9a") return std::vector<uint8_t>{1, 2, 3};  // damaged
    if (name.rfind("ev_", 0) != 0) return std::nullopt;
    return PlainPng(PageColor(name), {64, 36});
  }};
  std::map<std::string, int> reads;
};

TEST_F(PagesAheadTest, AnExpectedPageIsDecodedAheadAndTakenWhenShown) {
  ahead.Expect({"ev_0b", "ev_1a"});
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 2u);
  EXPECT_TRUE(ahead.IsAhead("ev_0b"));
  engine::Texture texture(1, 1);
  ASSERT_TRUE(ahead.Show("ev_0b", texture));
  EXPECT_TRUE(Shows(&texture, "ev_0b"));
  EXPECT_EQ(texture.size(), (engine::IntSize{64, 36}));
  EXPECT_EQ(reads["ev_0b"], 1) << "the bytes read ahead serve the showing";
  EXPECT_FALSE(ahead.IsAhead("ev_0b"));
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 1u);
}

TEST_F(PagesAheadTest, PagesNoLongerExpectedGiveTheirDecodesUp) {
  ahead.Expect({"ev_0b", "ev_1a"});
  ahead.Expect({"ev_1a", "ev_2a"});
  EXPECT_FALSE(ahead.IsAhead("ev_0b"));
  EXPECT_EQ(reads["ev_1a"], 1) << "a page still expected is not read again";
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 2u);
  ahead.Forget();
  EXPECT_EQ(ahead.pagesAhead(), 0u);
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 0u);
}

TEST_F(PagesAheadTest, AMissingOrDamagedPictureLeavesTheTextureAsItWas) {
  engine::Texture texture(1, 1);
  ASSERT_TRUE(ahead.Show("ev_3c", texture));
  for (const char* bad : {"missing", "ev_9a"}) {
    ahead.Expect({bad});
    EXPECT_FALSE(ahead.Show(bad, texture)) << bad;
    EXPECT_TRUE(Shows(&texture, "ev_3c")) << bad;
  }
  ahead.Forget();
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 0u);
}

TEST_F(PagesAheadTest, DroppingTheSourceGivesEverythingUp) {
  {
    CGPagesAhead scoped([](const std::string& name) { return std::optional(PlainPng(PageColor(name), {32, 18})); });
    scoped.Expect({"ev_0a", "ev_0b"});
    EXPECT_EQ(engine::DecodeAhead::Process().pending(), 2u);
  }
  EXPECT_EQ(engine::DecodeAhead::Process().pending(), 0u);
}

}  // namespace
}  // namespace koma::game
