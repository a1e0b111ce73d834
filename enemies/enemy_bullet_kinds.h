#pragma once
// The robots' projectile templates, read from content/enemies/projectiles.json
// in the order the battle manager numbers them (the flying gunner and the
// turret fire number 0, the cannon its own `bulletType`). Each entry names
// its picture, body and the flags of `EnemyBullet`; an entry that can be shot
// down carries a "CannonBall" part on `ballLayer`.
//
// A broken entry is reported with the file, the entry and the field (the
// start-up check lists it) and is left out: its number stays, empty, so the
// others keep theirs, and a shot asked of it is skipped with a log line.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/content_check.h"
#include "platform/core/template.h"

namespace dm {
class PhysicsWorld;
}

namespace dunmarch {

struct EnemyBulletKind {
  bool valid = false;
  std::string name;
  std::string art;  // relative to the art root, nose along +x
  bool additive = false;
  glm::vec2 size{0.3f, 0.15f};  // picture, world units
  float radius = 0.08f;         // body
  float mass = 0.05f;
  int layer = 10;
  int ballLayer = -1;  // -1: cannot be shot down
  float life = 3.0f;
  int explotype = -1;
  bool useG = false;
  glm::vec3 dirG{0.0f};
  bool isLigthBut = false;
  int lightNum = 0;
  bool cluster = false;
  float clustPower = 90.0f;
  float torquePower = 10.0f;
  bool haveSomke = false;
};

struct EnemyBulletKinds {
  std::vector<EnemyBulletKind> kinds;

  // False when anything was wrong; a file that cannot be read leaves `out`
  // as it was. Explosion and light kinds are checked against the counts the
  // battle's effects have.
  static bool Load(const std::string& path, EnemyBulletKinds& out, dm::ContentCheck& check,
                   int explosionKinds, int lightKinds);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName,
                       EnemyBulletKinds& out, dm::ContentCheck& check, int explosionKinds,
                       int lightKinds);

  // One template per entry; a broken entry gives a template without a build.
  static std::vector<dm::Template> MakeTemplates(std::shared_ptr<const EnemyBulletKinds> kinds);
};

// Robot shots pass through each other (a volley does not burst in its own
// barrels) and through the shootable parts of other shots.
void SetUpRobotShotLayers(dm::PhysicsWorld& world, const EnemyBulletKinds& kinds);

}  // namespace dunmarch
