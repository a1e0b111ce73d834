#pragma once
// The weapon records as content (content/weapons/weapons.json): for the mech
// (record 0) and each weapon, its names and texts in both languages, the
// start and step of its price and value tables, its ammunition, how it is
// unlocked, its pictures, and for a weapon its kind and scene values.
//
// A bad field is reported once in the log, naming the file, the record and
// the field, and takes a safe value, so a damaged file never stops a battle:
//   content/weapons/weapons.json: record 3 ("SNIPER"), field "maxAmmo":
//   must be from 0 to 100000 (got -5); using 0
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/weapon_count.h"
#include "platform/content/json_fields.h"

namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class StandardWeaponData;

// A name of another content file's thing (a picture, a sound) that a record
// uses, checked once all content is read (`dm::ContentCheck::Use`).
struct ContentName {
  std::string kind;
  std::string name;
  std::string where;  // file, record and field
};

// One object of a weapon record, read leniently: a field that is missing or
// out of range is reported (file, record, field) with what is used instead,
// logged once and kept in `problems`, and keeps its default. A weapon kind
// reads the fields only it has through one (`WeaponKind::readOwn`).
class WeaponFields {
 public:
  WeaponFields(const nlohmann::json& object, std::string where, std::vector<std::string>& problems,
               std::vector<ContentName>& names);

  void Int(const char* name, int& out, int lo, int hi);
  void Float(const char* name, float& out, float lo, float hi);
  void Bool(const char* name, bool& out);
  // Any text; "" is allowed (a value text with nothing before or after it).
  void Text(const char* name, std::string& out);
  void Name(const char* name, std::string& out);
  void Pair(const char* name, std::array<std::string, 2>& out);
  // A name of a thing of `kind` another file defines ("picture", "sound").
  void Ref(const char* name, std::string_view kind, std::string& out);
  void RefPair(const char* name, std::string_view kind, std::array<std::string, 2>& out);
  void Vec2(const char* name, glm::vec2& out, float lo, float hi);
  const nlohmann::json* Child(const char* name);
  bool Has(const char* name) const;
  // A field read by the caller itself.
  void Known(const char* name);
  void NoOthers();
  // A problem the caller found about a field it read.
  void Problem(const char* name, const std::string& problem, const std::string& instead);

 private:
  // Each new problem of the loader, with what is used instead, logged once.
  void Report(const std::string& instead);

  dm::ContentCheck check_;
  dm::JsonFields fields_;
  std::vector<std::string>& problems_;
  std::vector<ContentName>& names_;
  size_t reported_ = 0;
};

// The scene values of a weapon kind; each kind reads the ones it uses.
struct GunTuning {
  std::string
      kind;  // "Machinegun", "Shotgun", "Sniper", "Laser", "Gauss", "MissileLauncher", "Saw"
  int extendPropType = -1;  // -1: the second line sets nothing
  bool singleShot = false;
  float shootSpeed = 0.5f;
  float maxDis = 5.0f;
  float cirtRate = 0.0f;
  float mindamage = 0.8f;
  float maxdamage = 1.2f;
  float power = 1.0f;
  float radius = 0.5f;
  float spread = 0.0f;
  float shakePower = 0.1f;
  std::string sound;              // the shot's sound (a "sound" name of the game's)
  glm::vec2 shellAt{0.5f, 0.1f};  // where shells leave, along the arm
  // Arm motions (indexes into the mech's special arm clips) and effect types.
  int recoilAnim = 0;
  // The fields below belong to one kind each, read by that kind's reader
  // (weapon_kinds.cpp); a record of another kind naming one is refused.
  int reloadAnim = 1;  // shotgun
  int gunfire = 0;     // machine gun
  int gunshell = 0;
  // Missile launcher.
  float lockTime = 0.5f;
  float lockDis = 2.0f;
  float lockAngle = 30.0f;
  float targetTagSizeMax = 0.5f;
  float targetTagSizeMin = 0.2f;
  // Saw.
  float bladeRadius = 0.15f;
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
  std::vector<std::string> problems;         // every problem found, already logged
  std::vector<ContentName> names;            // pictures and sounds the records name

  // Reads the file; never fails: a missing file or record gives safe
  // defaults, and every problem is logged once and kept in `problems`.
  static WeaponRecords Load(const std::string& path, const std::string& shownName);
  static WeaponRecords FromJson(const nlohmann::json& doc, const std::string& shownName);

  // Record `index`, or null when there is none.
  const WeaponRecordContent* Find(int index) const;
};

// A record on its own object under `parent`: the StandardWeaponData with the
// shop's two table components, which fill its tables as the object wakes.
StandardWeaponData& AddWeaponRecord(dm::Engine& engine, dm::GameObject& parent,
                                    const WeaponRecordContent& record);

}  // namespace dunmarch
