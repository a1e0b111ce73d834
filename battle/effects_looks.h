#pragma once
// How each battle effect looks, read from content/effects/emitters.json: the
// picture, blending, drawing mode, particle sizes, lives, speeds, colours over
// life and texture frames of every emitter the battle manager moves around,
// one entry for each effect of `EffectKinds()` (effect_kinds.h).
// The file is checked at start; a broken entry stops the game with a message
// naming the emitter and the field.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "battle/effect_kinds.h"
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

// The looks of every effect of `EffectKinds()`, by its name: one look for a
// single emitter, one per variant otherwise.
struct EffectLooks {
  std::map<std::string, std::vector<EffectLook>, std::less<>> byName;

  // The looks of the effect called `name`; empty when there is none.
  const std::vector<EffectLook>& Of(std::string_view name) const;
  // How many variants the effect whose emitters go to `emitters` has.
  size_t Count(EffectKind::ManyEmitters emitters) const;

  // False after reporting every problem (file, entry, field) to `check`.
  static bool Load(const std::string& path, EffectLooks& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, EffectLooks& out,
                       dm::ContentCheck& check);
};

}  // namespace dunmarch
