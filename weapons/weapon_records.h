#pragma once
// The weapon records as content (content/weapons/weapons.json): for the mech
// (record 0) and each weapon, its names and texts in both languages, the
// start and step of its price and value tables, its ammunition, how it is
// unlocked, its pictures, and for a weapon its kind and scene values.
//
// It is read like every content file (`dm::JsonFields` on the start-up's
// `dm::ContentCheck`): each problem names the file, the record and the
// field, and any problem stops the start, for example
//   content/weapons/weapons.json: record 3 ("SNIPER"), field "maxAmmo":
//   must be from 0 to 16777216 (got -5)
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/weapon_count.h"
#include "platform/content/json_fields.h"
#include "weapons/gun_stats.h"

namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class StandardWeaponData;

// A weapon's record "gun" object: the values every gun shares (the gun
// takes them over whole), what building the gun needs, and the fields of
// its kind alone.
struct GunTuning : GunStats {
  std::string
      kind;  // "Machinegun", "Shotgun", "Sniper", "Laser", "Gauss", "MissileLauncher", "Saw"
  std::string sound;              // the shot's sound (a "sound" name of the game's)
  glm::vec2 shellAt{0.5f, 0.1f};  // where shells leave, along the arm
  // The kind's own fields as its reader made them (a `ShotgunTuning`, ...;
  // empty for a kind with none); a record of another kind naming one is refused.
  std::any own;
};

// The projectile a weapon's template is built from (machine gun bullets,
// missiles).
struct ProjectileTuning {
  float flySpeed = 20.0f;
  float turboSpeed = 0.0f;
  float power = 1.0f;
  float homingSpeed = 720.0f;
  float size = 0.1f;
  float mass = 0.05f;
};

struct WeaponRecordContent {
  int index = 0;
  std::array<std::string, 2> weaponName{"WEAPON", "武器"};
  std::array<std::string, 2> firstUpgradeName{"Damage", "伤害"};
  std::array<std::string, 2> secondUpgradeName{"Rate", "射速"};
  std::array<std::string, 2> weaponInfo{"", ""};
  int levels = 10;
  glm::vec2 startPrice{0.0f};
  glm::vec2 addPrice{0.0f};
  int fromThisLevelCantUseMoney = 10;
  float startProp1 = 0.0f;
  float addProp1 = 0.0f;
  float startProp2 = 0.0f;
  float addProp2 = 0.0f;
  std::string str11, str12, str21, str22;
  int ammoPrice = 0;
  int ammoAmount = 0;
  int maxAmmo = 0;
  glm::vec2 unlockNeed{-1.0f, 0.0f};
  // Pictures under the art folder, without ".png".
  std::string icon;
  std::array<std::string, 2> lockIcon;
  std::string noHaveIcon, hameIcon, selectIcon;
  bool isGun = false;  // false for the mech's own record
  GunTuning gun;
  bool hasProjectile = false;
  ProjectileTuning projectile;
};

class WeaponRecords {
 public:
  static constexpr int kRecordCount = kWeaponCount + 1;  // the mech and its weapons
  static constexpr int kMaxLevels = 10;                  // stored levels run 0 to 9

  std::vector<WeaponRecordContent> records;  // entry i is record index i

  // Reads the file into `out`, every problem reported on `check` (and the
  // pictures and sounds the records name used there); false when it
  // reported anything.
  static bool Load(const std::string& path, const std::string& shownName, WeaponRecords& out,
                   dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, WeaponRecords& out,
                       dm::ContentCheck& check);

  // Record `index`, or null when there is none.
  const WeaponRecordContent* Find(int index) const;
};

// A record on its own object under `parent`: the StandardWeaponData with the
// shop's two table components, which fill its tables as the object wakes.
StandardWeaponData& AddWeaponRecord(dm::Engine& engine, dm::GameObject& parent,
                                    const WeaponRecordContent& record);

}  // namespace dunmarch
