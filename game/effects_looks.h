#pragma once
// How each battle effect looks, read from content/effects/emitters.json: the
// picture, blending, drawing mode, particle sizes, lives, speeds, colours over
// life and texture frames of every emitter the battle manager moves around.
// The file is checked at start; a broken entry stops the game with a message
// naming the emitter and the field.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.h"
#include "platform/render/material.h"

namespace dm {
class ParticleEmitter;
class Textures;
}  // namespace dm

namespace dunmarch {

struct EffectLook {
  std::string texture;  // relative to the art root, e.g. "effects/spark.png"
  dm::BlendMode blend = dm::BlendMode::kAdditive;
  bool stretched = false;
  bool stretchAhead = false;
  float lengthScale = 1.0f;
  float velocityScale = 0.0f;
  glm::vec2 size{0.1f};  // smallest and largest
  glm::vec2 life{0.5f};  // seconds, shortest and longest
  glm::vec3 localVelocity{0.0f};
  glm::vec3 worldVelocity{0.0f};
  glm::vec3 rndVelocity{0.0f};
  glm::vec3 ellipsoid{0.0f};
  glm::vec3 force{0.0f};
  float damping = 1.0f;
  float sizeGrow = 0.0f;
  bool rndRotation = false;
  float angularVelocity = 0.0f;
  float rndAngularVelocity = 0.0f;
  bool useWorldSpace = true;
  int maxParticles = 64;
  std::array<glm::vec4, 5> colors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f),
                                  glm::vec4(1.0f), glm::vec4(1.0f)};
  glm::vec2 tiling{1.0f};
  glm::ivec2 uvTiles{0};  // a sheet played over each particle's life; 0 keeps the tiling
  float uvCycles = 1.0f;
  int frames = 0;      // muzzle flashes: frames in the strip, one picked per shot
  float depth = 0.0f;  // z where the emitter waits; events move it to their own z
  int sortingOrder = 0;

  // Sets the emitter's look and its own material.
  void ApplyTo(dm::ParticleEmitter& emitter, dm::Textures& textures) const;
};

struct EffectLooks {
  // The fewest variants the callers rely on (flash 7 is the saw, explosion
  // 5 the flying bomb, shell 4 the sniper rifle).
  static constexpr size_t kFlashKinds = 8;
  static constexpr size_t kExplosionKinds = 6;
  static constexpr size_t kShellKinds = 5;

  EffectLook gunLinePat;
  std::vector<EffectLook> gunFirePat;
  EffectLook gunHitSparkPat;
  EffectLook missileSmokePat;
  EffectLook missileExploPat;
  EffectLook missileTagPat;
  std::vector<EffectLook> gunShellPat;
  std::vector<EffectLook> scrapPat;
  EffectLook damageSparkPat;
  std::vector<EffectLook> exploPat;
  EffectLook sawPat;
  EffectLook laserPat;
  EffectLook gaussPat;
  std::vector<EffectLook> butPat;
  EffectLook enemyMissilePat;
  EffectLook enemyFlame;
  EffectLook bonusPat;

  // False after reporting every problem (file, entry, field) to `check`.
  static bool Load(const std::string& path, EffectLooks& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, EffectLooks& out,
                       dm::ContentCheck& check);
};

}  // namespace dunmarch
