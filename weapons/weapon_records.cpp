/*
 * Reads the weapon records from JSON, checks them, and turns a checked record into a game object
 * the shop can use. Loading goes from the file to the whole document, then record by record into
 * the nested gun and projectile objects, with problems gathered in one shared check. The caller's
 * records are replaced only if that pass added no problem. Building an object is a separate, later
 * step: it copies the record's values and attaches the two components that fill the per-level
 * tables.
 */
#include "weapons/weapon_records.h"

#include <cstdio>

#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/textures.h"
#include "weapons/standard_weapon_data.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_price_change_lite.h"
#include "weapons/weapon_prop_change_lite.h"

namespace dunmarch {

namespace {

constexpr float kBig = 1e6f;
constexpr int kBigInt = 100000000;
// 2^24 is 16777216; a float cannot hold 16777217, so counting past this limit by ones would stall.
constexpr int kMostExactRounds = 1 << 24;

}  // namespace

namespace {

// Reads the gun values every kind shares, then lets the kind read its own. An unknown kind is
// reported at once, but the shared fields are still read so that their problems show in the same
// run.
void ReadGun(const nlohmann::json& j, const std::string& where, GunTuning& g,
             dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  f.String("kind", g.kind);
  const WeaponKind* kind = WeaponKinds().Find(g.kind);
  if (kind == nullptr) f.Fail("kind", "\"" + g.kind + "\" is not a weapon kind");
  int type = g.extendPropType;
  // The wide range lets a near miss such as 5 through to the message below, which spells out the
  // four choices.
  if (f.Int("extendPropType", type, -1000, 1000) && (type < 0 || type > 3)) {
    f.Fail("extendPropType", "must be 0 (shootSpeed), 1 (cirtRate), 2 (radius) or 3 (power), not " +
                                 std::to_string(type));
  }
  g.extendPropType = type;
  f.Bool("singleShot", g.singleShot);
  f.Float("shootSpeed", g.shootSpeed, 0.02f, 10.0f);
  f.Float("maxDis", g.maxDis, 0.1f, 100.0f);
  f.Float("cirtRate", g.cirtRate, 0.0f, 1.0f);
  f.Float("mindamage", g.mindamage, 0.0f, 10.0f);
  f.Float("maxdamage", g.maxdamage, 0.0f, 10.0f);
  // Checked after both are read; equal values are allowed and give a fixed damage.
  if (g.maxdamage < g.mindamage) f.Fail("maxdamage", "must not be below mindamage");
  f.Float("power", g.power, 0.0f, 1000.0f);
  f.Float("radius", g.radius, 0.0f, 20.0f);
  f.Float("spread", g.spread, 0.0f, 1.0f);
  f.Float("shakePower", g.shakePower, 0.0f, 1.0f);
  f.Ref("sound", "sound", g.sound);
  f.Vec2("shellAt", g.shellAt, -5.0f, 5.0f);
  f.Int("recoilAnim", g.recoilAnim, -1, 31);
  // The fields of an unknown kind cannot be told apart from misspellings.
  if (kind == nullptr) return;
  // Must come before NoOthers, or the kind's own fields would be reported as unknown. A kind
  // without a reader has none to take.
  if (kind->readOwn) kind->readOwn(f, g.own);
  f.NoOthers();
}

void ReadProjectile(const nlohmann::json& j, const std::string& where, ProjectileTuning& p,
                    dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  f.Float("flySpeed", p.flySpeed, 0.0f, 90.0f);
  f.Float("power", p.power, 0.0f, 1000.0f);
  f.Float("size", p.size, 0.02f, 2.0f);
  f.Float("mass", p.mass, 0.001f, 100.0f);
  // Optional, unlike the four fields above: a projectile without turbo or homing leaves them out
  // and keeps the defaults.
  if (f.Has("turboSpeed")) f.Float("turboSpeed", p.turboSpeed, 0.0f, 1000.0f);
  if (f.Has("homingSpeed")) f.Float("homingSpeed", p.homingSpeed, 0.0f, 3600.0f);
  f.NoOthers();
}

void ReadRecord(const nlohmann::json& j, const std::string& where, WeaponRecordContent& r,
                dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  // Read into a copy, so a wrong number is reported without disturbing r.index, which FromJson set
  // from the list position. The record in place 3 must say 3.
  int index = r.index;
  if (f.Int("index", index, 0, WeaponRecords::kRecordCount - 1) && index != r.index)
    f.Fail("index", "must be " + std::to_string(r.index) + ", its place in the list");
  f.StringPair("weaponName", r.weaponName);
  f.StringPair("firstUpgradeName", r.firstUpgradeName);
  f.StringPair("secondUpgradeName", r.secondUpgradeName);
  f.StringPair("weaponInfo", r.weaponInfo);
  // As with the index, the range given to Int is wide so that 0 or too many levels gets the fuller
  // message.
  int levels = r.levels;
  if (f.Int("levels", levels, -kBigInt, kBigInt) &&
      (levels < 1 || levels > WeaponRecords::kMaxLevels)) {
    // No price table would leave the record without a starting level.
    f.Fail("levels", "the price tables must hold 1 to " +
                         std::to_string(WeaponRecords::kMaxLevels) + " levels (got " +
                         std::to_string(levels) + ")");
  }
  r.levels = levels;
  f.Vec2("startPrice", r.startPrice, -1.0f, kBig);
  // The step may be negative: start 500 and step -20 make level 3 cost 440.
  f.Vec2("addPrice", r.addPrice, -kBig, kBig);
  f.Int("fromThisLevelCantUseMoney", r.fromThisLevelCantUseMoney, 1, 1000);
  f.Float("startProp1", r.startProp1, -kBig, kBig);
  f.Float("addProp1", r.addProp1, -kBig, kBig);
  f.Float("startProp2", r.startProp2, -kBig, kBig);
  f.Float("addProp2", r.addProp2, -kBig, kBig);
  f.Text("str11", r.str11);
  f.Text("str12", r.str12);
  f.Text("str21", r.str21);
  f.Text("str22", r.str22);
  f.Int("ammoPrice", r.ammoPrice, 0, kBigInt);
  f.Int("ammoAmount", r.ammoAmount, 0, kBigInt);
  // A weapon counts its rounds in a float in battle: up to 2^24 every count is exact.
  f.Int("maxAmmo", r.maxAmmo, 0, kMostExactRounds);
  f.Vec2("unlockNeed", r.unlockNeed, -1.0f, kBig);
  f.Ref("icon", "picture", r.icon);
  // The pair is read as plain strings, so its two names are then passed on as pictures one by one.
  if (f.StringPair("lockIcon", r.lockIcon)) {
    for (const std::string& picture : r.lockIcon) f.Use("lockIcon", "picture", picture);
  }
  // The presence of the "gun" object alone makes the record a gun. The three extra icons are asked
  // for only then, so the mech's record can omit them.
  r.isGun = f.Has("gun");
  if (r.isGun) {
    f.Ref("noHaveIcon", "picture", r.noHaveIcon);
    f.Ref("hameIcon", "picture", r.hameIcon);
    f.Ref("selectIcon", "picture", r.selectIcon);
    if (const nlohmann::json* gun = f.Child("gun", false))
      ReadGun(*gun, where + ", gun", r.gun, check);
  }
  r.hasProjectile = f.Has("projectile");
  if (r.hasProjectile) {
    if (const nlohmann::json* p = f.Child("projectile", false))
      ReadProjectile(*p, where + ", projectile", r.projectile, check);
  }
  f.NoOthers();
}

}  // namespace

bool WeaponRecords::FromJson(const nlohmann::json& doc, const std::string& shownName,
                             WeaponRecords& out, dm::ContentCheck& check) {
  // The check may already hold problems from other content, so success means that the count has
  // not grown: 2 before and 2 after passes, 3 after fails.
  const size_t problemsBefore = check.problems().size();
  WeaponRecords c;
  c.records.resize(kRecordCount);
  // Set before reading, because ReadRecord compares the file's index with this one.
  for (int i = 0; i < kRecordCount; ++i) c.records[static_cast<size_t>(i)].index = i;
  dm::JsonFields top(doc, shownName, check);
  const nlohmann::json* list = top.List("records", kRecordCount, kRecordCount);
  // The file's own fields: the records and a note for designers.
  std::string comment;
  if (top.Has("comment")) top.Text("comment", comment);
  top.NoOthers();
  // Without a list of exactly kRecordCount entries there is nothing to match to the places, so no
  // record is read.
  if (list == nullptr || !top.ok()) return false;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& j = (*list)[i];
    std::string where = shownName + ": record " + std::to_string(i);
    // Adds the English name to messages when there is one. Nothing about j has been checked yet,
    // so each test guards the next: the JSON library throws when a value is used as the wrong
    // type.
    if (j.is_object() && j.contains("weaponName") && j["weaponName"].is_array() &&
        !j["weaponName"].empty() && j["weaponName"][0].is_string())
      where += " (\"" + j["weaponName"][0].get<std::string>() + "\")";
    // A bad record does not end the loop, so one run reports the problems of the later records
    // too.
    ReadRecord(j, where, c.records[i], check);
  }
  // The gun and projectile objects report on their own fields.
  if (check.problems().size() != problemsBefore) return false;
  // The first write to out: a failed read leaves the caller's earlier records as they were.
  out = std::move(c);
  return true;
}

bool WeaponRecords::Load(const std::string& path, const std::string& shownName, WeaponRecords& out,
                         dm::ContentCheck& check) {
  nlohmann::json doc;
  // A file that fails to load stops here, and its empty document is never read as records.
  return dm::LoadJsonFile(path, shownName, doc, check) && FromJson(doc, shownName, out, check);
}

const WeaponRecordContent* WeaponRecords::Find(int index) const {
  // Also covers a set that was never loaded, where every index gives null. The pointer leads into
  // the vector and is valid only until the records are replaced.
  if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<size_t>(index)];
}

// Expects a record that passed FromJson: levels becomes a table size here without another check.
StandardWeaponData& AddWeaponRecord(dm::Engine& engine, dm::GameObject& parent,
                                    const WeaponRecordContent& r) {
  dm::GameObject& o = engine.CreateObject("record" + std::to_string(r.index), &parent);
  StandardWeaponData& d = o.AddComponent<StandardWeaponData>();
  d.index = r.index;
  d.weaponName = r.weaponName;
  d.firstUpgradeName = r.firstUpgradeName;
  d.secondUpgradeName = r.secondUpgradeName;
  d.weaponInfo = r.weaponInfo;
  // Without a gun the mode keeps its default 0.
  if (r.isGun) d.fireMode = r.gun.singleShot ? 2 : 1;
  // Both tables get their length now because the components below take the number of levels from
  // it. Entry 0 stays (0, 0), as the price fill starts at 1.
  d.firstUpgradePrice.assign(static_cast<size_t>(r.levels), glm::vec2(0.0f));
  d.secondUpgradePrice.assign(static_cast<size_t>(r.levels), glm::vec2(0.0f));
  d.ammoPrice = r.ammoPrice;
  d.ammoAmount = r.ammoAmount;
  d.maxAmmo = r.maxAmmo;
  d.unlockNeed = r.unlockNeed;
  dm::Textures& art = engine.Get<dm::Textures>();
  // Records name pictures without the extension.
  d.icon = art.Get(r.icon + ".png");
  for (size_t i = 0; i < 2; ++i) d.lockIcon[i] = art.Get(r.lockIcon[i] + ".png");

  WeaponPriceChangeLite& prices = o.AddComponent<WeaponPriceChangeLite>();
  // The target and values are set after the component is added, so its Awake has to run later than
  // this; with an empty target it would fill nothing.
  prices.changeTarget = &d;
  prices.startPrice = r.startPrice;
  prices.addPrice = r.addPrice;
  prices.fromThisLevelCantUseMoney = r.fromThisLevelCantUseMoney;
  WeaponPropChangeLite& values = o.AddComponent<WeaponPropChangeLite>();
  values.changeTarget = &d;
  values.startProp1 = r.startProp1;
  values.addProp1 = r.addProp1;
  values.startProp2 = r.startProp2;
  values.addProp2 = r.addProp2;
  values.str11 = r.str11;
  values.str12 = r.str12;
  values.str21 = r.str21;
  values.str22 = r.str22;
  return d;
}

}  // namespace dunmarch
