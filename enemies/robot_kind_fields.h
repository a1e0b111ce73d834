#pragma once
// What the robot kinds' readers and set-ups share: the checks on a kind's
// own fields against the entry and its rig, and the look layers their clips
// play on. Each kind keeps its reader and set-up beside its class.
#include <string>

#include <glm/glm.hpp>

#include "platform/content/json_fields.h"

namespace dm {
class GameObject;
}

namespace dunmarch {

struct EnemyEntry;

// Field ranges: the farthest a robot looks, the strongest thrust it may have.
inline constexpr float kFar = 400.0f;
inline constexpr float kStrongest = 1e5f;

// Animation layers of the looks: the idle or hover at the bottom, aiming and
// arming above it, one-off jolts (a recoil, a flinch) above those, the
// death on top.
inline constexpr int kMoodLayer = 1;
inline constexpr int kJoltLayer = 2;
inline constexpr int kDeathLayer = 3;

// `path` must name a part of the entry's rig; `whenEmpty` says why an empty one is refused.
void NeedPart(dm::JsonFields& f, const char* field, const std::string& path, const EnemyEntry& e,
              const char* whenEmpty = "must name a part of the rig");
// An optional clip name, which must be one of the rig's clips.
void MaybeClip(dm::JsonFields& f, const char* field, std::string& out, const EnemyEntry& e);
// A [low, high] pair within [lo, hi] whose bounds do not run backwards.
void Band(dm::JsonFields& f, const char* field, glm::vec2& out, float lo, float hi);

// The kinds rely on these entries of the shared tables.
void NeedRows(dm::JsonFields& f, const EnemyEntry& e, size_t rows, const char* what);
void NeedTimers(dm::JsonFields& f, const EnemyEntry& e, size_t timers, const char* what);
void NeedDamage(dm::JsonFields& f, const EnemyEntry& e);

// The part at `path` below `root`; null for an empty path or a missing part.
dm::GameObject* Part(dm::GameObject& root, const std::string& path);
// Puts the clip `clip` of the robot's animation player on `layer`.
void Layer(dm::GameObject& root, const std::string& clip, int layer);
// Clips other than the idle and the aims: jolts and the death above them.
void LayerLooks(dm::GameObject& root, const EnemyEntry& e);

}  // namespace dunmarch
