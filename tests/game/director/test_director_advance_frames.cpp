// The frames of an advance on the real story scene at 60 frames a second and the default
// reading speed: whichever way the player asks for the next line (a click on the text board,
// Return, the wheel turned towards the player), the old line leaves the board in the frame of
// the request and the new line's first character shows on the frame after it.
#include <string>

#include "tests/game/director/director_loop_test_support.h"
#include "toolkit/core/ui_root.h"

namespace koma::game::testing {
namespace {

constexpr const char* kNextLine = "Second line, typed from its first character.";

class AdvanceFramesTest;

struct AdvanceRequest {
  const char* name;
  // Sends the request; the last frame it runs is the frame in which the director advances.
  void (AdvanceFramesTest::*send)();
};

class AdvanceFramesTest : public DirectorLoopTest, public ::testing::WithParamInterface<AdvanceRequest> {
 public:
  void SetUp() override {
    story = "*\nname: Mori\nall: First line.\n*\nname: Ruri\nall: " + std::string(kNextLine) + "\n";
    frameTime = 1.0 / 60;
  }

  // A press in one frame and the release in the next, at the centre of the board.
  void ClickTheBoard() {
    auto* root = toolkit::UIRoot::Of(*engine->scene());
    ASSERT_NE(root, nullptr);
    const auto at = root->Locate("BtnDirectorBtm/DirectorText");
    ASSERT_TRUE(at.has_value()) << "the text board is not shown";
    const engine::Vec2 p = *at;
    Frame([&](engine::Input& in) {
      in.Pointer(p);
      in.MouseDown(engine::MouseButton::kLeft);
    });
    ASSERT_EQ(cursor->GetCutNo(), 0) << "the press alone does not advance";
    Frame([&](engine::Input& in) {
      in.Pointer(p);
      in.MouseUp(engine::MouseButton::kLeft);
    });
  }
  void PressReturn() {
    Frame([](engine::Input& in) { in.KeyDown(engine::Key::kReturn); });
  }
  void TurnTheWheelTowardsThePlayer() {
    Frame([](engine::Input& in) { in.Wheel(-1); });
  }
};

TEST_P(AdvanceFramesTest, TheNewLinesFirstCharacterShowsOnTheFrameAfterTheRequest) {
  Start();
  UntilIdle();
  ASSERT_EQ(Text(), "First line.");
  (this->*GetParam().send)();
  ASSERT_EQ(cursor->GetCutNo(), 1) << "the request's frame advances";
  EXPECT_EQ(Text().find("First"), std::string::npos) << "the old line has left the board";
  EXPECT_TRUE(std::string(kNextLine).starts_with(Text())) << Text();
  Frame();
  ASSERT_FALSE(Text().empty()) << "nothing of the new line shows on the frame after the request";
  EXPECT_TRUE(std::string(kNextLine).starts_with(Text())) << "typed from the first character: " << Text();
  EXPECT_LT(Text().size(), std::string(kNextLine).size()) << "the line is typed, not shown whole";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AdvanceFramesTest,
    ::testing::Values(AdvanceRequest{"ClickOnTheBoard", &AdvanceFramesTest::ClickTheBoard},
                      AdvanceRequest{"Return", &AdvanceFramesTest::PressReturn},
                      AdvanceRequest{"WheelTowardsThePlayer", &AdvanceFramesTest::TurnTheWheelTowardsThePlayer}),
    [](const ::testing::TestParamInfo<AdvanceRequest>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace koma::game::testing
