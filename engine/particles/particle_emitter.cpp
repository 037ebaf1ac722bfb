// ParticleEmitter: birth, flight and death of the streaks, and the one mesh they are drawn as.
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/particles/particle_components.h"
#include "engine/render/texture.h"

namespace koma::engine {

// Simulates short-lived streaks and draws them as a single mesh. Update passes the frame time to
// Simulate, which ages and moves the living particles, removes the expired ones and, while
// emitting, lets Emit add new ones. Draw turns the same particle list into quads through
// BuildStreaks, which refills its buffers on each call. Play, Stop and Clear work on the emitting
// flag, the list and the owed fraction that Emit carries from step to step.
void ParticleEmitter::Awake() {
  if (!texture.empty() && !streakTexture_) streakTexture_ = LoadPictureFor(*this, texture);
}

void ParticleEmitter::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Reflect(FieldVisitor& v) {
  Renderable::Reflect(v);
  v.Field("rate", rate);
  v.Field("speed", speed);
  v.Field("angle", angle);
  v.Field("length", length);
  v.Field("width", width);
  v.Field("color", color);
  v.Field("area", area);
  v.Field("lifetime", lifetime);
  v.Field("maxParticles", maxParticles);
  v.Field("playOnAwake", playOnAwake);
  v.Field("texture", texture);
}

void ParticleEmitter::ReportState(FieldVisitor& v) {
  bool playing = isPlaying(), emitting = emitting_;
  int count = particleCount();
  v.Field("playing", playing);
  v.Field("emitting", emitting);
  v.Field("particleCount", count);
}

void ParticleEmitter::Play() { emitting_ = true; }

void ParticleEmitter::Stop() {
  emitting_ = false;
  // Forgets the fraction, so a later Play counts from zero.
  owed_ = 0;
}

// Leaves the emitting flag alone: an emitter that is running goes on with new births at the next
// step.
void ParticleEmitter::Clear() {
  particles_.clear();
  owed_ = 0;
}

void ParticleEmitter::Update() { Simulate(engine().time.deltaTime); }

void ParticleEmitter::Simulate(double seconds) {
  if (seconds <= 0) return;
  const float dt = static_cast<float>(seconds);
  for (Particle& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  // Expired particles go before Emit measures the room under the cap, so their places can be
  // filled in the same step. Newborns arrive after the motion pass and first move in the next
  // step.
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (emitting_) Emit(seconds);
}

void ParticleEmitter::Emit(double seconds) {
  owed_ += std::max(0.0f, rate) * seconds;
  // At a rate of 100 and steps of 1/60 s, about 1.67 are owed: 1 is due and 0.67 stays, so the
  // next step owes 2.33 and 2 are due.
  const double due = std::floor(owed_);
  owed_ -= due;
  if (lifetime <= 0) return;
  // Births beyond the cap are dropped, not saved up: a full emitter never bursts later.
  const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
  // Compared before subtracting because sizes are unsigned: with maxParticles lowered below the
  // living count, the difference would wrap to a huge number.
  const size_t room = cap > particles_.size() ? cap - particles_.size() : 0;
  const size_t births = std::min(room, static_cast<size_t>(due));
  const float radians = angle * 3.14159265358979f / 180.0f;
  const Vec2 velocity{std::cos(radians) * speed, std::sin(radians) * speed};
  Random& random = engine().random;
  for (size_t i = 0; i < births; ++i) {
    const float x = random.Range(area.x, area.x + area.width);
    const float y = random.Range(area.y, area.y + area.height);
    particles_.push_back({{x, y}, velocity, 0});
  }
}

void ParticleEmitter::BuildStreaks() {
  vertices_.clear();
  indices_.clear();
  const float halfWidth = width * 0.5f;
  for (const Particle& p : particles_) {
    const float s = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
    // A particle at rest has no direction of flight: it stands upright.
    const Vec2 along = s > 0 ? p.velocity * (1 / s) : Vec2{0, -1};
    // For a streak falling straight down, along is (0, -1): a width of 3 gives across (1.5, 0),
    // and the tail lies above the head.
    const Vec2 across{-along.y * halfWidth, along.x * halfWidth};
    const Vec2 tail = p.position - along * length;
    // Indices count through the whole mesh, so each quad adds its own start: the third particle
    // uses vertices 8 to 11.
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back({tail - across, {0, 0}});
    vertices_.push_back({tail + across, {1, 0}});
    vertices_.push_back({p.position + across, {1, 1}});
    vertices_.push_back({p.position - across, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
  }
}

void ParticleEmitter::Draw(DrawContext& context) {
  if (particles_.empty() || IsInvisible(color) || width <= 0 || length <= 0) return;
  if (streakTexture_ && (streakTexture_->width() == 0 || streakTexture_->height() == 0)) return;
  BuildStreaks();
  context.DrawMesh(streakTexture_.get(), gameObject().LocalToWorld(), vertices_, indices_, color);
}

void RegisterParticleComponents(Registry& registry) {
  registry.Register<ParticleEmitter>(
      "Falling streaks (rain, sparks) born at random points of an area and drawn in one batch.");
}

}  // namespace koma::engine
