// Render components made from a scene file: registry names, fields, pictures loaded from the
// game folder when they wake, and warnings instead of failures for pictures that are missing.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"

namespace koma::engine {
namespace {

using testing::NoisePixels;
using testing::TempDir;

// Gives each test a temporary game folder holding one good and one damaged picture, and an engine
// made on that folder. A test writes its scene through Load, then looks up the components that
// came out of it with Find.
class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sides differ so that a swapped width and height would show. A failed ASSERT here also
    // keeps the test body from running.
    ASSERT_TRUE(koma::testing::WritePng(dir.path() / "game/image/bg/room.png", NoisePixels(12, 8), 12, 8));
    // Only the first four bytes of the PNG signature are right, so the file is found but cannot be
    // decoded.
    dir.Write("game/image/bg/broken.png", "\x89PNG broken");
    engine = testing::MakeEngine(dir);
  }
  // Overwrites the same scene file on each call. A false result leaves the reason in
  // engine->error(), which the tests print.
  bool Load(const std::string& body) {
    dir.Write("game/scenes/test.xml", "<scene>" + body + "</scene>");
    return engine->LoadSceneNow("test");
  }
  // Gives null when no object has that name, so a test should check the result before using it.
  template <class T>
  T* Find(const char* name) {
    GameObject* o = engine->scene()->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  TempDir dir;
  // Declared after `dir` so that it is destroyed first, while its folder still exists.
  std::unique_ptr<Engine> engine;
};

TEST_F(RenderComponentsTest, RegisteredByTypeName) {
  for (const char* type : {"Camera", "PictureLayer", "MeshRenderer"}) EXPECT_TRUE(engine->registry.Has(type)) << type;
}

TEST_F(RenderComponentsTest, CameraFieldsFromTheSceneFile) {
  ASSERT_TRUE(Load(R"(<object name="Cam" tag="MainCamera">
      <component type="Camera" orthographicSize="7.5" viewport="0 0.125 1 0.75" depth="3"
                 layers="Default, UI" clearMode="none" backgroundColor="#FF000080"/>
    </object>)"))
      << engine->error();
  auto* camera = Find<Camera>("Cam");
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);
  EXPECT_EQ(camera->viewport, (Rect{0, 0.125f, 1, 0.75f}));
  EXPECT_FLOAT_EQ(camera->depth, 3);
  // The blank after the comma in "Default, UI" is not part of the layer name.
  EXPECT_EQ(camera->layers, (std::vector<std::string>{"Default", "UI"}));
  EXPECT_EQ(camera->clear(), ClearMode::kNone);
  // Alpha is the last pair of the eight hex digits: 80 is 128, about 0.502.
  EXPECT_NEAR(camera->backgroundColor.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(camera->DrawsLayer("UI"));
  EXPECT_FALSE(camera->DrawsLayer("Stage"));
  EXPECT_EQ(MainCamera(*engine->scene()), camera);
  EXPECT_FALSE(camera->Render());  // no renderer without a platform: nothing drawn, no crash
}

TEST_F(RenderComponentsTest, PictureLayerLoadsItsImageWhenItWakes) {
  ASSERT_TRUE(Load(R"(<object name="Bg">
      <component type="PictureLayer" image="image/bg/room" pivot="0 1" tintColor="1 1 1 0.5"
                 fadeColor="#00FF00" sortingOrder="4"/>
    </object>)"))
      << engine->error();
  auto* layer = Find<PictureLayer>("Bg");
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->texture(), nullptr);
  // The scene names the picture without an extension, and room.png is what gets loaded.
  EXPECT_EQ(layer->texture()->size(), (IntSize{12, 8}));
  EXPECT_EQ(layer->texture()->GetPixels(), NoisePixels(12, 8));
  EXPECT_EQ(layer->pivot, (Vec2{0, 1}));
  // The green comes from fadeColor and the 0.5 from the alpha of the white tintColor.
  EXPECT_EQ(layer->color(), (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(layer->sortingOrder, 4);
  // The pivot is the point of the picture that lies at the origin, one unit to a pixel: x = -0 *
  // 12 = 0 and y = -1 * 8 = -8, so the picture hangs below the origin.
  EXPECT_EQ(layer->LocalRect(), (Rect{0, -8, 12, 8}));
}

TEST_F(RenderComponentsTest, MissingOrDamagedPicturesLeaveTheLayerEmpty) {
  // The load itself must succeed: a picture that cannot be had leaves its component without a
  // texture and the scene goes on. The third path climbs out of the game folder and must end the
  // same way.
  ASSERT_TRUE(Load(R"(<object name="Missing"><component type="PictureLayer" image="image/bg/none"/></object>
    <object name="Broken"><component type="PictureLayer" image="image/bg/broken"/></object>
    <object name="Escape"><component type="MeshRenderer" texture="../../etc/passwd"/></object>)"))
      << engine->error();
  for (const char* name : {"Missing", "Broken"}) {
    auto* layer = Find<PictureLayer>(name);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->texture(), nullptr) << name;
  }
  EXPECT_EQ(Find<MeshRenderer>("Escape")->mainTexture(), nullptr);
}

TEST_F(RenderComponentsTest, MeshRendererQuadFromTheSceneFile) {
  ASSERT_TRUE(Load(R"(<object name="Anim">
      <component type="MeshRenderer" texture="image/bg/room" quadSize="10 4" materialColor="1 1 1 0.25"/>
    </object>)"))
      << engine->error();
  auto* mesh = Find<MeshRenderer>("Anim");
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(mesh->mainTexture(), nullptr);
  ASSERT_EQ(mesh->mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh->mesh.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // The quad is centred on the origin with y upwards: 10 by 4 puts vertex 0 at the top left, (-5,
  // 2), and vertex 2 at the opposite corner, (5, -2), the diagonal both triangles share.
  EXPECT_EQ(mesh->mesh.vertices[0].position, (Vec2{-5, 2}));
  EXPECT_EQ(mesh->mesh.vertices[2].position, (Vec2{5, -2}));
  EXPECT_FLOAT_EQ(mesh->materialColor.a, 0.25f);
}

TEST_F(RenderComponentsTest, BadFieldValuesAreSceneErrors) {
  // A viewport takes four numbers and this has three. Unlike a missing picture, a field that
  // cannot be parsed fails the whole load, and the error names the field.
  EXPECT_FALSE(Load(R"(<object name="Cam"><component type="Camera" viewport="0 0 1"/></object>)"));
  EXPECT_NE(engine->error().find("viewport"), std::string::npos) << engine->error();
}

}  // namespace
}  // namespace koma::engine
