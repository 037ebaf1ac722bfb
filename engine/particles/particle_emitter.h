// ParticleEmitter: falling streaks (rain, sparks) born at random points of an area, flying in a
// straight line at one speed and angle for a fixed lifetime, all drawn in one batch.
//
// Scene-file fields: rate (new particles per second while emitting), speed (local units per
// second), angle (direction of flight in degrees counter-clockwise from +x; -90 falls straight
// down), length and width of a streak (local units; its head is at the particle's position,
// its tail behind it along the flight), color (multiplied into the streak), area (x, y, width,
// height in local units: where particles are born), lifetime (seconds), maxParticles (no more
// are alive at once), playOnAwake (emits each time the component becomes active and enabled),
// texture (optional picture asset stretched over each streak, its top row at the tail; none:
// plain quads of the colour), sortingOrder.
//
// Play starts emitting; Stop only ends the emitting: particles in flight finish their lives;
// Clear removes them all at once. isPlaying() is true while emitting or while particles are
// left. The simulation steps once per frame on the frame's scaled time and draws its random
// numbers from engine.random, so a run with the same seed and frame times repeats exactly.
// A particle's speed and direction are fixed when it is born.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderable.h"

namespace koma::engine {

class Texture;

class ParticleEmitter : public Renderable {
  KOMA_COMPONENT(ParticleEmitter)

 public:
  struct Particle {
    Vec2 position;  // the streak's head, local units
    Vec2 velocity;  // local units per second
    float age = 0;  // seconds since birth
  };

  float rate = 300;
  float speed = 2400;
  float angle = -100;
  float length = 80;
  float width = 3;
  Color color{0.8f, 0.85f, 1.0f, 0.45f};
  Rect area{-1100, 560, 2200, 200};
  float lifetime = 0.8f;
  int maxParticles = 1000;
  bool playOnAwake = true;
  std::string texture;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;
  void Draw(DrawContext& context) override;

  void Play();
  void Stop();
  void Clear();
  bool isEmitting() const { return emitting_; }
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the particles by `seconds` and emits what is due (Update does it with the frame
  // time).
  void Simulate(double seconds);

 private:
  void Emit(double seconds);
  void BuildStreaks();

  bool emitting_ = false;
  double owed_ = 0;  // fraction of a particle due but not yet born
  std::vector<Particle> particles_;
  std::shared_ptr<Texture> streakTexture_;
  std::vector<MeshVertex> vertices_;  // reused from frame to frame
  std::vector<int> indices_;
};

}  // namespace koma::engine
