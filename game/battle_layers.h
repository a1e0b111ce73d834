#pragma once
// The battle's physics layers as content (content/physics/layers.json): each
// layer by name, the two masks the battle manager hands out (what the
// player's weapons hit, what blasts and flying bombs react to), and the
// pairs of layers that never touch, which the battle scene applies to its
// physics world.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/physics_types.h"

namespace dm {
class ContentCheck;
class PhysicsWorld;
}  // namespace dm

namespace dunmarch {

struct BattleLayers {
  std::map<std::string, int> layers;
  dm::LayerMask playerGunMask = 0;
  dm::LayerMask enemyMask = 0;
  std::vector<std::pair<int, int>> noCollision;

  // The layer called `name`, or -1.
  int Layer(const std::string& name) const;
  // Switches off every pair of `noCollision`.
  void ApplyTo(dm::PhysicsWorld& world) const;

  // Every problem goes to `check`, naming the file and the field.
  static bool Load(const std::string& path, BattleLayers& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, BattleLayers& out,
                       dm::ContentCheck& check);
};

}  // namespace dunmarch
