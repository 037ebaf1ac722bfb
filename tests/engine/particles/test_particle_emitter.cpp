// ParticleEmitter: births at the rate up to the cap, flight along the angle, Stop letting the
// particles in flight finish, Clear, repeatable runs from a seed, scene-file fields, and one
// draw call for every streak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/null/recording_render_device.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

// Drives a ParticleEmitter frame by frame in a bare scene and checks how many particles live,
// where they are and what gets drawn. Most tests share the fixture, which hands out borrowed
// pointers: the engine owns the scene, and the scene its objects. Tests set the emitter's public
// fields, call Play, advance time through Frames and then read the particles back. Frames last
// 1/60 s, so a rate divided by 60 is the births per frame. Seeding and scene loading build their
// own engines.
class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "rain"));
    emitter = scene->CreateObject("EffRain")->AddComponent<ParticleEmitter>();
  }
  void Frames(int count, double dt = 1 / 60.0) {
    for (int i = 0; i < count; ++i) engine->Frame(dt);
  }

  // Declared before the engine, so it is destroyed after it and the folder outlasts the engine.
  TempDir dir;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, BirthsFollowTheRateAndNeverPassTheCap) {
  const struct {
    float rate, lifetime;
    int maxParticles;
    int frames;
    int expected;
  } cases[] = {
      {60, 10, 1000, 60, 60},     // one a frame
      {90, 10, 1000, 60, 90},     // three every two frames
      {600, 10, 50, 60, 50},      // capped
      {60, 0.5f, 1000, 120, 30},  // births and deaths balance: rate × lifetime alive
      {0, 10, 1000, 60, 0},      {60, 10, 0, 60, 0}, {60, 0, 1000, 60, 0},  // nothing lives
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " lifetime " << c.lifetime << " cap " << c.maxParticles);
    // All cases share one emitter, so particles left from the previous case would count towards
    // this one.
    emitter->Clear();
    emitter->rate = c.rate;
    emitter->lifetime = c.lifetime;
    emitter->maxParticles = c.maxParticles;
    emitter->Play();
    int most = 0;
    for (int i = 0; i < c.frames; ++i) {
      Frames(1);
      // The peak is taken after every frame, because a count that passed the cap and fell back
      // would not show at the end.
      most = std::max(most, emitter->particleCount());
    }
    // One particle of slack covers rounding when fractional births add up, such as 1.5 a frame at
    // rate 90.
    EXPECT_NEAR(emitter->particleCount(), c.expected, 1);
    EXPECT_LE(most, std::max(c.maxParticles, 0));
  }
}

TEST_F(ParticleEmitterTest, ACappedEmitterDoesNotBurstWhenRoomComesBack) {
  emitter->rate = 600;
  emitter->lifetime = 10;
  emitter->maxParticles = 20;
  emitter->Play();
  // At 10 births a frame the cap of 20 is reached in two frames. The other 58 frames could have
  // saved up 580 births, which would all appear once the cap is raised.
  Frames(60);
  emitter->maxParticles = 1000;
  Frames(1);
  EXPECT_EQ(emitter->particleCount(), 30);  // 10 more: one frame's worth, nothing saved up
}

TEST_F(ParticleEmitterTest, StopLetsTheParticlesInFlightFinish) {
  emitter->rate = 120;
  emitter->lifetime = 0.5f;
  emitter->Play();
  Frames(30);
  const int inFlight = emitter->particleCount();
  // About 60 are born in these 0.5 s, but the oldest are just reaching their lifetime, so the
  // bound leaves room for a few deaths.
  ASSERT_GT(inFlight, 50);
  emitter->Stop();
  EXPECT_FALSE(emitter->isEmitting());
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_EQ(emitter->particleCount(), inFlight);
  const auto before = emitter->particles();
  Frames(6);  // 0.1 s: no births, the young ones still fly
  EXPECT_LT(emitter->particleCount(), inFlight);
  EXPECT_GT(emitter->particleCount(), 0);
  EXPECT_TRUE(emitter->isPlaying());
  // Every survivor has aged at least the 0.1 s since Stop; a younger one would mean a birth after
  // it. The bound of 0.09 allows for rounding.
  for (const auto& p : emitter->particles()) EXPECT_GT(p.age, 0.09f);
  // With the 6 frames before, 31 have passed since Stop, one more than the 30 that make up a
  // lifetime of 0.5 s.
  Frames(25);  // past every lifetime
  EXPECT_EQ(emitter->particleCount(), 0);
  EXPECT_FALSE(emitter->isPlaying());
  emitter->Play();
  Frames(6);
  EXPECT_NEAR(emitter->particleCount(), 12, 1);
}

TEST_F(ParticleEmitterTest, ClearRemovesEveryParticleAtOnceAndEmittingGoesOn) {
  emitter->rate = 120;
  emitter->lifetime = 5;
  emitter->Play();
  Frames(30);
  emitter->Clear();
  EXPECT_EQ(emitter->particleCount(), 0);
  EXPECT_TRUE(emitter->isEmitting());
  Frames(1);
  // 120 a second is 2 a frame, so the count restarts from nothing with the rate unchanged.
  EXPECT_EQ(emitter->particleCount(), 2);
}

TEST_F(ParticleEmitterTest, ParticlesAreBornInTheAreaAndFlyAlongTheAngleAtTheSpeed) {
  emitter->rate = 600;
  emitter->lifetime = 10;
  // The area is x, y, width and height, with the far edges excluded: x runs from -100 up to -50
  // and y from 200 up to 220.
  emitter->area = {-100, 200, 50, 20};
  emitter->speed = 300;
  emitter->angle = -90;
  emitter->Play();
  Frames(1);
  ASSERT_EQ(emitter->particleCount(), 10);
  const auto born = emitter->particles();
  for (const auto& p : born) {
    EXPECT_GE(p.position.x, -100);
    EXPECT_LT(p.position.x, -50);
    EXPECT_GE(p.position.y, 200);
    EXPECT_LT(p.position.y, 220);
    EXPECT_NEAR(p.velocity.x, 0, 1e-3);
    EXPECT_NEAR(p.velocity.y, -300, 1e-3);
  }
  emitter->Stop();
  Frames(30);  // half a second
  // Matching by index works because no particle dies within the 10 s lifetime and the survivors
  // keep their order. Half a second at 300 units a second moves each one 150 down.
  for (size_t i = 0; i < born.size(); ++i) {
    EXPECT_NEAR(emitter->particles()[i].position.x, born[i].position.x, 1e-3);
    EXPECT_NEAR(emitter->particles()[i].position.y, born[i].position.y - 150, 1e-2);
  }
  // A new angle steers new particles only.
  emitter->angle = 0;
  // Playing again keeps the particles in flight. New ones join at the back, so back() has the new
  // angle and front() still the old one.
  emitter->Play();
  Frames(1);
  EXPECT_NEAR(emitter->particles().back().velocity.x, 300, 1e-3);
  EXPECT_NEAR(emitter->particles().front().velocity.y, -300, 1e-3);
}

// The positions of an emitter's particles after a second of rain from `seed`.
std::vector<Vec2> RainFrom(uint64_t seed) {
  TempDir dir;
  auto engine = testing::MakeEngine(dir);
  Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "rain"));
  auto* emitter = scene.CreateObject("EffRain")->AddComponent<ParticleEmitter>();
  // The emitter draws from the engine's random generator, so the seed must be set before the first
  // birth.
  engine->random.Seed(seed);
  emitter->Play();
  for (int i = 0; i < 60; ++i) engine->Frame(1 / 60.0);
  std::vector<Vec2> positions;
  for (const auto& p : emitter->particles()) positions.push_back(p.position);
  return positions;
}

TEST(ParticleEmitterRuns, TheSameSeedGivesTheSameRainAndAnotherSeedOtherRain) {
  const auto first = RainFrom(7);
  // Two empty lists would be equal too, and the comparison of seeds would prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(RainFrom(7), first);
  EXPECT_NE(RainFrom(8), first);
}

TEST(ParticleEmitterScene, FieldsComeFromTheSceneFileAndItPlaysOnAwake) {
  TempDir dir;
  // The file must exist before the load, which finds it by the name "rain" under the engine's game
  // folder.
  dir.Write("game/scenes/rain.xml", R"(<scene>
  <object name="EffRain" tag="EffRain">
    <component type="ParticleEmitter" rate="30" speed="500" angle="-45" length="20" width="4"
               color="#80a0ffc0" area="0 0 10 10" lifetime="2" maxParticles="40" sortingOrder="3"/>
  </object>
  <object name="Dry"><component type="ParticleEmitter" playOnAwake="false"/></object>
</scene>)");
  auto engine = testing::MakeEngine(dir);
  ASSERT_TRUE(engine->LoadSceneNow("rain")) << engine->error();
  auto* rain = engine->scene()->FindWithTag("EffRain")->GetComponent<ParticleEmitter>();
  auto* dry = engine->scene()->Find("Dry")->GetComponent<ParticleEmitter>();
  ASSERT_TRUE(rain && dry);
  EXPECT_FLOAT_EQ(rain->rate, 30);
  EXPECT_FLOAT_EQ(rain->speed, 500);
  EXPECT_FLOAT_EQ(rain->angle, -45);
  EXPECT_FLOAT_EQ(rain->length, 20);
  EXPECT_FLOAT_EQ(rain->width, 4);
  EXPECT_NEAR(rain->color.b, 1, 1e-6);
  // The last two hex digits are the alpha: 0xc0 is 192, about 0.753 of 255.
  EXPECT_NEAR(rain->color.a, 0xc0 / 255.0, 1e-6);
  EXPECT_EQ(rain->area, (Rect{0, 0, 10, 10}));
  EXPECT_FLOAT_EQ(rain->lifetime, 2);
  EXPECT_EQ(rain->maxParticles, 40);
  EXPECT_EQ(rain->sortingOrder, 3);
  EXPECT_TRUE(rain->isEmitting());
  EXPECT_FALSE(dry->isEmitting());
}

TEST_F(ParticleEmitterTest, EveryStreakIsDrawnInOneCallAlongItsFlight) {
  auto* camera = scene->CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 540;  // one unit per pixel, origin at the screen's centre
  null::RecordingRenderDevice device;
  // 6000 a second gives 100 births in the single frame that emits.
  emitter->rate = 6000;
  emitter->lifetime = 10;
  emitter->area = {0, 0, 0, 0};  // every particle born at the origin
  emitter->speed = 600;
  emitter->angle = -90;
  emitter->length = 40;
  emitter->width = 4;
  emitter->color = {1, 1, 1, 0.5f};
  RenderCamera(device, *camera);
  EXPECT_TRUE(device.draws().empty());  // no particles yet: nothing drawn

  emitter->Play();
  Frames(1);
  emitter->Stop();
  // Six frames are 0.1 s, at 600 units a second 60 units. The frame of birth adds no movement.
  Frames(6);  // they fell 60 units
  ASSERT_EQ(emitter->particleCount(), 100);
  RenderCamera(device, *camera);
  ASSERT_EQ(device.draws().size(), 1u);
  const auto& draw = device.draws()[0];
  EXPECT_EQ(draw.texture, 0u);  // plain quads of the colour
  // Each streak is a quad of 4 vertices and 6 indices, so 100 streaks give 400 and 600.
  EXPECT_EQ(draw.vertices.size(), 400u);
  EXPECT_EQ(draw.indices.size(), 600u);
  // Head at 60 units below the centre (y grows downwards in pixels), tail 40 above it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // The first four vertices are one streak. It can stand for the rest, as they share birthplace,
  // velocity and age.
  for (const Vertex& v : std::vector<Vertex>(draw.vertices.begin(), draw.vertices.begin() + 4)) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    // Alpha 0.5 becomes 127.5 of 255 and is rounded up.
    EXPECT_EQ(v.a, 128);
  }
  // The width of 4 is centred on the flight line, 2 pixels to each side of x = 960.
  EXPECT_NEAR(minX, 958, 0.1);
  EXPECT_NEAR(maxX, 962, 0.1);
  EXPECT_NEAR(minY, 540 + 60 - 40, 0.1);
  EXPECT_NEAR(maxY, 540 + 60, 0.1);

  emitter->color.a = 0;
  // The device keeps recorded calls, so the earlier draw would otherwise still be listed.
  device.ClearCalls();
  RenderCamera(device, *camera);
  EXPECT_TRUE(device.draws().empty());  // invisible: not drawn
}

}  // namespace
}  // namespace koma::engine
