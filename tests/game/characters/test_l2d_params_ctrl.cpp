// The parameter helper: a value set once after the frame's animation, a request pending while
// the model lacks the parameter.
#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

// Shows a character, lets it run 60 frames, then checks when a parameter request reaches the
// model. SetSymParm only records the request; a later Step applies it after that frame's animation
// and clears ctrlSymParmEn, or leaves it set while no parameter matches.
class ParamsTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    ctrl->SetL2DData(Show());
    Step(60);
    // Fetched only after the character is shown and stepped, because it comes from models[0].
    params = models[0]->GetComponent<L2DParamsCtrl>();
  }
  L2DParamsCtrl* params = nullptr;
};

TEST_F(ParamsTest, SetsTheValueOnceAfterTheAnimation) {
  params->SetSymParm("ParamSweat", 0.75f);
  EXPECT_EQ(Value(0, "ParamSweat"), 0) << "not before the frame's animation";
  Step();
  EXPECT_EQ(Value(0, "ParamSweat"), 0.75f);
  EXPECT_FALSE(params->ctrlSymParmEn);
  ASSERT_TRUE(params->ctrlSymParm);
  EXPECT_EQ(params->ctrlSymParm->id(), "ParamSweat");
  Step(10);
  EXPECT_EQ(Value(0, "ParamSweat"), 0.75f) << "no animation drives it";
}

TEST_F(ParamsTest, ValueOfAnAnimatedParameterWinsOnlyItsFrame) {
  // The 7 overrides the animation for one frame; the next frame's animation puts 0 back.
  params->SetSymParm("ParamFace", 7);
  Step();
  EXPECT_EQ(Value(0, "ParamFace"), 7);
  Step();
  EXPECT_EQ(Value(0, "ParamFace"), 0) << "the face layer writes it again";
}

class PendingParameter : public ParamsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PendingParameter, StaysPendingAndChangesNothing) {
  params->SetSymParm(GetParam(), 3);
  Step(30);
  EXPECT_TRUE(params->ctrlSymParmEn);
  EXPECT_FALSE(params->ctrlSymParm);
  for (const char* id : {"ParamSweat", "ParamMotion"}) EXPECT_EQ(Value(0, id), 0) << id;
}

// An unknown id, an empty one and one differing from "ParamSweat" only in case: matching is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(Ids, PendingParameter, ::testing::Values("ParamNoSuch", "", "paramsweat"));

}  // namespace
}  // namespace koma::game::testing
