#pragma once
// A particle emitter: sparks, smoke, shells, flashes. Emit(n) releases n
// particles at once from the emitter's position (within its spawn ellipsoid),
// moving with the emitter's local velocity turned by its rotation, plus world
// velocity and a random part. Each lives between minEnergy and maxEnergy
// seconds of game time, falls with `force`, slows with `damping`, grows with
// `sizeGrow`, and takes its colour from five keys over its life.
//
// One emitter serves many events: move it, then Emit. Particles live in a
// pool sized by maxParticles, so emitting allocates nothing; when the pool is
// full further particles are dropped. Drawn as sprites facing the camera or
// as lines stretched along their motion, with the material's texture offset
// and tiling (a strip of frames can be picked by offset, or played over the
// particle's life with setUvAnimation).
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/particles/turned_frames.h"
#include "platform/render/drawable.h"
#include "platform/render/material.h"

namespace dm {

enum class ParticleRenderMode { kBillboard, kStretched };

struct Particle {
  glm::vec3 position{0.0f};  // world space, or emitter space when not useWorldSpace
  glm::vec3 velocity{0.0f};
  float size = 1.0f;
  float rotation = 0.0f;  // degrees about the view axis
  float angularVelocity = 0.0f;
  float energy = 0.0f;  // seconds left
  float startEnergy = 1.0f;
};

class ParticleEmitter : public Component, public Drawable {
 public:
  ParticleEmitter();

  void Emit(int count);
  void ClearParticles() { particles_.clear(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // --- emission ---
  bool emit = false;  // emit continuously at minEmission..maxEmission per second
  float minEmission = 0.0f;
  float maxEmission = 0.0f;
  float minSize = 0.1f;
  float maxSize = 0.1f;
  float minEnergy = 1.0f;
  float maxEnergy = 1.0f;
  glm::vec3 worldVelocity{0.0f};
  glm::vec3 localVelocity{0.0f};
  glm::vec3 rndVelocity{0.0f};  // each axis adds a random value in [-v, v]
  glm::vec3 ellipsoid{0.0f};    // spawn area half-extents, in emitter space
  bool useWorldSpace = true;    // false: particles follow later moves of the emitter
  bool rndRotation = false;
  float angularVelocity = 0.0f;
  float rndAngularVelocity = 0.0f;

  // --- over life ---
  glm::vec4 colorAnimation[5];  // keys at 0, 1/4, 1/2, 3/4, 1 of the life
  bool doesAnimateColor = true;
  glm::vec3 force{0.0f};  // world acceleration, gravity included
  float damping = 1.0f;   // velocity kept per second (1 keeps it all)
  float sizeGrow = 0.0f;  // size change per second, as a fraction of the size

  // --- drawing ---
  ParticleRenderMode renderMode = ParticleRenderMode::kBillboard;
  float lengthScale = 1.0f;    // stretched: length in sizes
  float velocityScale = 0.0f;  // stretched: extra length per unit of speed
  // Stretched: the streak runs ahead of the particle along its motion instead
  // of trailing it, so beams and flashes start at the muzzle.
  bool stretchAhead = false;
  MaterialPtr material;  // this emitter's own material
  int sortingOrder = 0;
  // Plays a sheet of x by y frames over each particle's life, `cycles` times;
  // 0 frames keeps the material's own offset and tiling.
  void setUvAnimation(int xTiles, int yTiles, float cycles) {
    uvTiles_ = glm::ivec2(xTiles, yTiles);
    uvCycles_ = cycles;
  }

  // Advances every particle by `dt` seconds and emits what continuous
  // emission owes (LateUpdate does this with the frame's game time; a scene
  // can call it ahead of time to start with the effect in full swing).
  void Step(float dt);

  int maxParticles() const { return capacity_; }
  // Sizes the pool (allocates once, here).
  void setMaxParticles(int capacity);

  void Awake() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  float DrawDepth() const override;
  int DrawOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;

 private:
  void Spawn(const glm::mat4& toWorld, const glm::mat3& turn);
  void Simulate(float dt);
  glm::vec4 ColorAt(float age01) const;
  float Random01();
  float RandomRange(float a, float b) { return a + (b - a) * Random01(); }
  // Particles that turn are drawn upright from pictures turned ahead of
  // time; made on the first frame the emitter is drawn, not at its first
  // burst. Null when its particles never turn (or the picture cannot be).
  const TurnedFrames* Turned();
  bool Turns() const;
  void DrawTurned(DrawContext& context, const TurnedFrames& turned);

  std::vector<Particle> particles_;
  int capacity_ = 500;
  float emissionDebt_ = 0.0f;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  glm::ivec2 uvTiles_{0};
  float uvCycles_ = 1.0f;
  std::vector<DrawVertex> scratch_;
  std::shared_ptr<const TurnedFrames> turned_;
  // What turned_ was made from: picture, its revision, cell or strip.
  uint64_t turnedTexture_ = 0;
  uint32_t turnedRevision_ = 0;
  glm::vec4 turnedCell_{0.0f};
  glm::ivec2 turnedTiles_{0};
};

}  // namespace dm
