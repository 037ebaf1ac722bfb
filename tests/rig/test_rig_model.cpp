// The rigged model runtime: parameters by id and their ranges, keyform interpolation, the part
// tree, opacity, mesh warps, batches in draw order, model file faults.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/rig/rig_test_support.h"

namespace koma::rig {
namespace {

using testing::RigTest;

// A 200 x 200 canvas centred on the object, 100 pixels a unit. The body's pivot is its bottom
// centre, canvas (100, 150), so model point (0, -50); the head sits on it.
constexpr const char* kTwoParts = R"({
  "canvas": {"width": 200, "height": 200, "pixelsPerUnit": 100},
  "parameters": [
    {"id": "Move", "min": -1, "max": 1, "default": 0},
    {"id": "Turn", "min": 0, "max": 90},
    {"id": "Fade", "min": 0, "max": 1, "default": 1},
    {"id": "Bend", "min": -40, "max": 40},
    {"id": "Squash", "min": -0.5, "max": 0.5}
  ],
  "parts": [
    {"id": "body", "texture": "tex/atlas", "rect": [50, 50, 100, 100], "pivot": [100, 150], "grid": [2, 2], "order": 1},
    {"id": "head", "texture": "tex/atlas", "rect": [75, 0, 50, 50], "pivot": [100, 50], "parent": "body",
     "opacity": 0.5, "uv": [0.5, 0, 0.5, 0.5], "order": 2}
  ],
  "bindings": [
    {"parameter": "Move", "part": "body", "property": "translation", "keys": [[-1, [-10, 0]], [0, [0, 0]], [1, [10, -20]]]},
    {"parameter": "Turn", "part": "body", "property": "rotation", "keys": [[0, 0], [90, 90]]},
    {"parameter": "Fade", "part": "body", "property": "opacity", "keys": [[0, 0], [1, 1]]},
    {"parameter": "Bend", "part": "body", "property": "bend", "keys": [[-40, -40], [40, 40]]},
    {"parameter": "Squash", "part": "body", "property": "squash", "keys": [[-0.5, -0.5], [0.5, 0.5]]}
  ]
})";

// The tolerance is in the units PlacePoint returns, not in pixels: at 100 pixels a unit, 1e-4 is a
// hundredth of a pixel, which leaves room for float rounding in rotations and divisions.
void ExpectPoint(engine::Vec2 actual, engine::Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A parameter starts at its default, so Fade reads 1 before anything sets it. An unknown or empty
// id gives null from FindParameter and false from Set, so a caller can try an id the model may not
// have.
TEST_F(RigTest, ParametersAreFoundByIdAndKeptWithinTheirRange) {
  Load(kTwoParts);
  RigParameter* move = model->FindParameter("Move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->id(), "Move");
  EXPECT_FLOAT_EQ(move->defaultValue(), 0.0f);
  EXPECT_FLOAT_EQ(model->FindParameter("Fade")->value(), 1.0f);
  EXPECT_EQ(model->FindParameter("Nothing"), nullptr);
  EXPECT_EQ(model->FindParameter(""), nullptr);
  struct Case {
    float set;
    float kept;
  };
  // One parameter runs through all the cases without a reset, so each starts from the value the
  // last one left. NAN compares false with both bounds, so a plain comparison would let it
  // through; the value kept must still be a number within the range.
  for (const Case& c : {Case{0.25f, 0.25f}, Case{5, 1}, Case{-3, -1}, Case{NAN, -1}}) {
    move->SetValue(c.set);
    EXPECT_FLOAT_EQ(move->value(), c.kept) << c.set;
  }
  EXPECT_TRUE(model->Set("Turn", 45));
  EXPECT_FLOAT_EQ(*model->Get("Turn"), 45.0f);
  EXPECT_FALSE(model->Set("Nothing", 1));
}

// The parameter's range, -10 to 10, is wider than its keys, -1 to 1, on purpose: 7 and -7 are kept
// as set, so it is the keyforms that hold their end values and not the parameter that clamps. At
// 0.25 the move is a quarter of [10, -20], which is (2.5, -5) in the file and (2.5, 5) in the
// pose.
TEST_F(RigTest, KeyformsInterpolateLinearlyAndHoldBeyondTheEnds) {
  Load(R"({"canvas": {"width": 100, "height": 100},
           "parameters": [{"id": "P", "min": -10, "max": 10}],
           "parts": [{"id": "a"}],
           "bindings": [{"parameter": "P", "part": "a", "property": "translation", "keys": [[-1, [-10, 0]], [0, [0, 0]], [1, [10, -20]]]}]})");
  struct Case {
    float p;
    float x;
    float y;
  };
  // The file's y runs down the canvas; the pose's y runs up.
  for (const Case& c : {Case{-1, -10, 0}, Case{-0.5f, -5, 0}, Case{0, 0, 0}, Case{0.25f, 2.5f, 5}, Case{1, 10, 20},
                        Case{7, 10, 20}, Case{-7, -10, 0}}) {
    model->Set("P", c.p);
    // Asked for again after each Set, since the pose has to reflect the new value. The translation
    // is still in canvas pixels here.
    const PartPose& pose = model->pose()->parts()[0];
    EXPECT_NEAR(pose.translation.x, c.x, 1e-5f) << c.p;
    EXPECT_NEAR(pose.translation.y, c.y, 1e-5f) << c.p;
  }
}

// With both parameters at 1 the rotations add, 10 + 5 = 15, and the scales multiply per axis: x is
// 2 * 3 = 6, y is 2 * 0.5 = 1. A scale key may be one number for both axes or a pair, and the two
// forms mix on one part.
TEST_F(RigTest, BindingsOnOnePropertyCombineAddingMovesAndMultiplyingScales) {
  Load(R"({"canvas": {"width": 100, "height": 100},
           "parameters": [{"id": "A"}, {"id": "B"}],
           "parts": [{"id": "a"}],
           "bindings": [{"parameter": "A", "part": "a", "property": "rotation", "keys": [[0, 0], [1, 10]]},
                        {"parameter": "B", "part": "a", "property": "rotation", "keys": [[0, 0], [1, 5]]},
                        {"parameter": "A", "part": "a", "property": "scale", "keys": [[0, 1], [1, 2]]},
                        {"parameter": "B", "part": "a", "property": "scale", "keys": [[0, [1, 1]], [1, [3, 0.5]]]}]})");
  model->Set("A", 1);
  model->Set("B", 1);
  const PartPose& pose = model->pose()->parts()[0];
  EXPECT_FLOAT_EQ(pose.rotation, 15.0f);
  EXPECT_FLOAT_EQ(pose.scale.x, 6.0f);
  EXPECT_FLOAT_EQ(pose.scale.y, 1.0f);
}

// PlacePoint takes a part's index and a point of the unposed model in pixels, y up from the canvas
// centre, and returns where it lands in units. The head has no bindings of its own, so any
// movement here comes from the body.
TEST_F(RigTest, ChildPartsFollowTheirParentsTransform) {
  Load(kTwoParts);
  const Vec2 headTop{0, 100};  // canvas (100, 0)
  ExpectPoint(model->pose()->PlacePoint(1, headTop), {0, 1});
  model->Set("Turn", 90);  // the body turns a quarter about its bottom centre, (0, -0.5)
  // The head's top lies 1.5 units straight above the body's pivot. A positive quarter turn is
  // anticlockwise and lays that offset to the left: (0, -0.5) + (-1.5, 0).
  ExpectPoint(model->pose()->PlacePoint(1, headTop), {-1.5f, -0.5f});
  // Back to rest, so that the move is measured without the turn.
  model->Set("Turn", 0);
  model->Set("Move", 1);  // the body moves right 10 pixels and up 20
  ExpectPoint(model->pose()->PlacePoint(1, headTop), {0.1f, 1.2f});
}

// The head's own 0.5 times the body's 0.5 gives 0.25. The head draws after the body in their
// shared batch, so the batch's last vertex is the head's. At Fade 0 the product is 0 for both
// parts, and no batch is left at all.
TEST_F(RigTest, OpacityMultipliesDownThePartTreeAndHiddenPartsAreLeftOut) {
  Load(kTwoParts);
  model->Set("Fade", 0.5f);
  const RigPose* pose = model->pose();
  EXPECT_FLOAT_EQ(pose->parts()[0].worldOpacity, 0.5f);
  EXPECT_FLOAT_EQ(pose->parts()[1].worldOpacity, 0.25f);
  ASSERT_EQ(pose->batches().size(), 1u);
  EXPECT_FLOAT_EQ(pose->batches()[0].vertices.back().color.a, 0.25f);
  model->Set("Fade", 0);
  EXPECT_TRUE(model->pose()->batches().empty());
}

TEST_F(RigTest, BendCurvesAPartsOwnMeshWithTheSquareOfTheHeightAndLeavesChildren) {
  Load(kTwoParts);
  model->Set("Bend", 40);
  const RigPose* pose = model->pose();
  // The body's pivot is its bottom edge: the top, one height up, moves the full 40 pixels, the
  // middle row a quarter of it.
  ExpectPoint(pose->PlacePoint(0, {-50, 50}), {-0.1f, 0.5f});
  // Half a height above the pivot the shift is 40 * 0.5 * 0.5 = 10 pixels, so x goes from 50 to 60
  // while y stays.
  ExpectPoint(pose->PlacePoint(0, {50, 0}), {0.6f, 0});
  ExpectPoint(pose->PlacePoint(0, {50, -50}), {0.5f, -0.5f});
  // A bend warps the body's mesh and not its transform, so the head keeps its place although the
  // edge beneath it has moved.
  ExpectPoint(pose->PlacePoint(1, {0, 100}), {0, 1});
  const auto& top = pose->batches()[0].vertices[0];  // the body's top-left grid vertex
  ExpectPoint(top.position, {-0.1f, 0.5f});
}

TEST_F(RigTest, SquashStretchesAlongTheHeightAndNarrowsToKeepTheArea) {
  Load(kTwoParts);
  struct Case {
    float squash;
    float topY;
    float halfWidth;
  };
  // The body is one unit high and wide, standing on y = -0.5. At 0.25 its height becomes 1.25 and
  // its half width 0.5 / 1.25 = 0.4; at -0.5 it is half as high and twice as wide. The area stays
  // 1 in both.
  for (const Case& c : {Case{0.25f, -0.5f + 1.25f, 0.5f / 1.25f}, Case{-0.5f, -0.5f + 0.5f, 0.5f / 0.5f}}) {
    SCOPED_TRACE(c.squash);
    model->Set("Squash", c.squash);
    ExpectPoint(model->pose()->PlacePoint(0, {50, 50}), {c.halfWidth, c.topY});
    ExpectPoint(model->pose()->PlacePoint(1, {0, 100}), {0, 1});
  }
}

// Vertices run row by row from the top left. A 2 x 2 grid has 3 x 3 vertices and 4 cells of 6
// indices; the head, without a grid, is a single cell whose vertices follow from index 9.
TEST_F(RigTest, MeshesFollowTheGridAndTheTextureRegion) {
  Load(kTwoParts);
  const DrawBatch& batch = model->pose()->batches()[0];
  ASSERT_EQ(batch.vertices.size(), 9u + 4u);  // a 2 x 2 grid, then the head's quad
  ASSERT_EQ(batch.indices.size(), 24u + 6u);
  ExpectPoint(batch.vertices[4].position, {0, 0});  // the body's centre
  ExpectPoint(batch.vertices[4].uv, {0.5f, 0.5f});
  ExpectPoint(batch.vertices[9].position, {-0.25f, 1});
  // The head's "uv" is a corner and a size, so [0.5, 0, 0.5, 0.5] runs from (0.5, 0) to (1, 0.5),
  // its last vertex. The body gives none and spans the whole texture.
  ExpectPoint(batch.vertices[9].uv, {0.5f, 0});
  ExpectPoint(batch.vertices[12].uv, {1, 0.5f});
  for (int index : batch.indices) EXPECT_LT(index, 13);
}

TEST_F(RigTest, PartsDrawByOrderAndShareABatchOnlyWhenNeighboursShareATexture) {
  auto layout = [](int a, int b, int c) {
    return std::string(R"({"canvas": {"width": 10, "height": 10}, "parts": [)") +
           R"({"id": "a", "texture": "t1", "rect": [0, 0, 1, 1], "order": )" + std::to_string(a) + "}," +
           R"({"id": "b", "texture": "t2", "rect": [0, 0, 1, 1], "order": )" + std::to_string(b) + "}," +
           R"({"id": "c", "texture": "t1", "rect": [0, 0, 1, 1], "order": )" + std::to_string(c) + "}]}";
  };
  struct Case {
    int a, b, c;
    std::vector<int> textures;
  };
  // Textures are numbered as the file first names them: t1 is 0, t2 is 1. Order 1, 3, 2 brings a
  // and c together, so they merge; 1, 2, 3 puts b between them, and merging would draw c under b.
  // Equal orders keep the file's order.
  const Case cases[] = {{1, 2, 3, {0, 1, 0}}, {1, 3, 2, {0, 1}}, {3, 1, 2, {1, 0}}, {5, 5, 5, {0, 1, 0}}};
  for (const Case& c : cases) {
    Load(layout(c.a, c.b, c.c));
    std::vector<int> textures;
    for (const DrawBatch& batch : model->pose()->batches()) textures.push_back(batch.texture);
    EXPECT_EQ(textures, c.textures) << c.a << " " << c.b << " " << c.c;
  }
}

// Syntax and number faults are placed by line and column, faults of meaning by the path to the
// entry, such as bindings[0].keys[1]. The parser is called directly, as no scene is needed.
TEST(RigModelFileTest, FaultsNameTheFileAndThePlace) {
  // A valid canvas, so that the cases using it fail for the fault they are about and not for a
  // missing canvas.
  const std::string canvas = R"("canvas": {"width": 10, "height": 10})";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"{\n\"canvas\": {\"width\": 10,\n\"height\": }}", "m.json:3:"},
      {R"({"parts": []})", "m.json: missing \"canvas\""},
      {"{" + canvas + R"(, "parts": [{"id": "a", "parent": "b"}]})", "parts[0].parent: no part \"b\""},
      {"{" + canvas + R"(, "parts": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})", "its own ancestor"},
      {"{" + canvas + R"(, "parts": [{"id": "a", "texture": "t"}]})",
       "parts[0]: a part with a texture needs a \"rect\""},
      {"{" + canvas + R"(, "parts": [{"id": "a"}, {"id": "a"}]})", "a second part \"a\""},
      {"{" + canvas + R"(, "parameters": [{"id": "p", "min": 2, "max": 1}], "parts": []})",
       "parameters[0]: min lies above max"},
      {"{" + canvas +
           R"(, "parameters": [{"id": "p"}], "parts": [{"id": "a"}], "bindings": [{"parameter": "p", "part": "a", "property": "skew", "keys": [[0, 1]]}]})",
       "bindings[0].property: unknown property \"skew\""},
      {"{" + canvas +
           R"(, "parameters": [{"id": "p"}], "parts": [{"id": "a"}], "bindings": [{"parameter": "p", "part": "a", "property": "rotation", "keys": [[1, 0], [0, 1]]}]})",
       "bindings[0].keys[1]: keyform parameter values must increase"},
      {"{" + canvas +
           R"(, "parts": [{"id": "a"}], "bindings": [{"parameter": "q", "part": "a", "property": "rotation", "keys": [[0, 0]]}]})",
       "bindings[0].parameter: no parameter \"q\""},
      {"{" + canvas +
           R"(, "parameters": [{"id": "p"}], "parts": [{"id": "a"}], "bindings": [{"parameter": "p", "part": "a", "property": "translation", "keys": [[0, 1]]}]})",
       "bindings[0].keys[0]: expected an array"},
      {"{" + canvas + R"(, "parts": [{"id": "a", "grid": [0, 2]}]})", "parts[0].grid: columns and rows"},
      // Found by fuzzing: a number beyond a double's range ended the player.
      {"{\n\"parts\": [],\n\"canvas\": 0.0490e9607843137254}",
       "m.json:3:11: the number 0.0490e9607843137254 is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseRigModel(c.text, "m.json", &error), nullptr);
    // The expected text is matched as a part of the message, so the wording around it may change
    // without touching the table.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace koma::rig
