#pragma once
// The enemy catalogue as content: content/enemies/catalogue.json holds one
// entry per enemy type number (the numbers the level rows use), with the
// robot's tuning, and names its rig under content/enemies/rigs/ (the shaded
// parts, the named points and the animation clips). Every entry is checked
// at start-up: a missing or out-of-range field, parallel tables whose lengths
// disagree, a trigger index or a part that does not exist are reported with
// the file, the entry and the field.
//
// Each kind adds its component to the robot through `RobotKinds`; a type
// whose kind has not registered a builder has no template, and a spawn
// request for it is logged and skipped.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/content/content_check.h"
#include "platform/content/json_fields.h"
#include "platform/content/kind_registry.h"
#include "platform/core/template.h"

namespace dm {
class GameObject;
class PhysicsWorld;
}  // namespace dm

namespace dunmarch {

class Enemy;
class LevelTable;

struct RobotPart {
  std::string path;  // "legs/hip": parent path and own name
  std::string art;   // picture under art/enemies, "" for a bare joint
  glm::vec2 pivot{0.5f};
  glm::vec3 position{0.0f};
  glm::vec2 scale{1.0f};
  bool glow = false;    // drawn additively (arcs, flames, lamps); never flashes
  bool hidden = false;  // starts transparent (the arc shows only while it strikes)
};

struct RobotRig {
  float pixelsPerUnit = 128.0f;
  std::vector<RobotPart> parts;  // parents before children
  std::vector<std::shared_ptr<const dm::AnimationClip>> clips;
  std::string idle;
  bool Has(const std::string& path) const;
  bool HasClip(const std::string& name) const;
};

struct RobotVolume {
  std::string parent;
  glm::vec2 size{1.0f};
  glm::vec2 center{0.0f};
};

struct RobotGun {
  std::string root;       // the gun's pivot part
  std::string firePoint;  // its muzzle
  std::string aim;        // the sweep clip, straight up to straight down
};

struct EnemyEntry {
  int type = 0;
  std::string name;
  std::string kind;
  std::string rigName;
  std::shared_ptr<const RobotRig> rig;
  int layer = 9;
  float mass = 1.0f;
  float drag = 0.0f;
  glm::vec2 bodySize{1.0f};
  glm::vec2 bodyCenter{0.0f};

  float HPMax = 100.0f;
  float genHeight = 0.0f;
  float genHeightOffset = 0.0f;
  bool useGravity = true;
  std::string scrapPoint;
  float shakePower = 0.2f;
  std::string exploPoint;
  int myMoney = 50;
  float moveSpeed = 0.25f;
  std::vector<RobotVolume> meleeVolumes;
  std::vector<glm::ivec3> meleeTriggerGroup;
  std::vector<glm::vec2> meleeTriggerDelay;
  std::vector<float> meleeDamage;
  float meleePower = 3.0f;
  std::vector<RobotGun> guns;
  std::vector<float> rangeDamage;
  std::vector<float> coolDown;
  std::vector<float> coolDownTime;
  bool needCapMove = false;
  glm::vec2 capPower{0.0f};
  bool facingLeft = true;
  std::vector<glm::vec2> aiDisArray;
  std::vector<int> aiActionArray;
  float selfDestroyDis = 8.0f;
  std::string walk;
  std::vector<std::string> attacks;
  std::string death;
  std::string flinch;
  bool haveDamageSpark = false;
  float damageSparkTime = 2.0f;
  std::vector<std::string> sparkPoints;  // pairs: emission point, the point behind it
  std::vector<glm::vec2> exploType;
  // The kind's own fields, as its reader made them.
  std::any kindData;
};

// What each kind of robot brings: a reader for its own fields (the entry's
// "fields" object) and the step that adds its component to a built robot.
struct RobotKind {
  std::function<std::any(dm::JsonFields& fields, const EnemyEntry& entry)> read;
  std::function<Enemy&(dm::GameObject& root, const EnemyEntry& entry)> add;
};

class RobotKinds {
 public:
  // The registered kinds, sorted (`RegisterRobotKinds`); an entry naming
  // another is refused.
  static std::vector<std::string> Names();
  static void Register(const std::string& name, RobotKind kind);
  static const RobotKind* Find(const std::string& name);

 private:
  static dm::KindRegistry<RobotKind>& Table();
};

class EnemyCatalogue {
 public:
  // Reads the catalogue and the rigs and clips it names; every problem goes to `check`.
  static bool Load(const std::string& contentDir, EnemyCatalogue& out, dm::ContentCheck& check);
  // The same from a document in memory; rigs and clips still come from `contentDir`.
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName,
                       const std::string& contentDir, EnemyCatalogue& out, dm::ContentCheck& check);
  // Reports every enemy type number of `types` that no entry holds.
  bool CheckTypes(const std::vector<int>& types, const std::string& where,
                  dm::ContentCheck& check) const;
  // The same for every level row's normal and big-wave lists.
  bool CheckLevels(const LevelTable& levels, const std::string& shownName,
                   dm::ContentCheck& check) const;

  const std::vector<EnemyEntry>& entries() const { return entries_; }
  const EnemyEntry* Find(int type) const;
  // One template per type number 0..highest; a gap or a kind without a
  // builder leaves its template empty.
  std::vector<dm::Template> MakeTemplates() const;

 private:
  std::vector<EnemyEntry> entries_;
};

// Builds one robot: its rig with pictures, body, volumes and the kind's
// component configured from the entry. Returns the root (tag "Enemy").
dm::GameObject& BuildRobot(dm::Engine& engine, const EnemyEntry& entry);
// Loads the pictures of the robot's parts and puts them on the device, so
// its first arrival in a battle reads no file.
void PreloadRobotArt(dm::Engine& engine, const EnemyEntry& entry);

}  // namespace dunmarch
