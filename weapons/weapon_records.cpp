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
constexpr int kMostExactRounds = 1 << 24;

std::string Shown(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

}  // namespace

WeaponFields::WeaponFields(const nlohmann::json& object, std::string where,
                           std::vector<std::string>& problems, std::vector<ContentName>& names)
    : fields_(object, std::move(where), check_), problems_(problems), names_(names) {}

void WeaponFields::Int(const char* name, int& out, int lo, int hi) {
  if (!fields_.Int(name, out, lo, hi)) Report(std::to_string(out));
}
void WeaponFields::Float(const char* name, float& out, float lo, float hi) {
  if (!fields_.Float(name, out, lo, hi)) Report(Shown(out));
}
void WeaponFields::Bool(const char* name, bool& out) {
  if (!fields_.Bool(name, out)) Report(out ? "true" : "false");
}
void WeaponFields::Text(const char* name, std::string& out) {
  if (!fields_.Text(name, out)) Report("\"" + out + "\"");
}
void WeaponFields::Name(const char* name, std::string& out) {
  if (!fields_.String(name, out)) Report("\"" + out + "\"");
}
void WeaponFields::Pair(const char* name, std::array<std::string, 2>& out) {
  if (!fields_.StringPair(name, out)) Report("\"" + out[0] + "\" / \"" + out[1] + "\"");
}
void WeaponFields::Ref(const char* name, std::string_view kind, std::string& out) {
  if (!fields_.String(name, out)) {
    Report("\"" + out + "\"");
    return;
  }
  names_.push_back({std::string(kind), out, fields_.At(name)});
}
void WeaponFields::RefPair(const char* name, std::string_view kind,
                           std::array<std::string, 2>& out) {
  if (!fields_.StringPair(name, out)) {
    Report("\"" + out[0] + "\" / \"" + out[1] + "\"");
    return;
  }
  for (const std::string& n : out) names_.push_back({std::string(kind), n, fields_.At(name)});
}
void WeaponFields::Vec2(const char* name, glm::vec2& out, float lo, float hi) {
  if (!fields_.Vec2(name, out, lo, hi)) Report("[" + Shown(out.x) + ", " + Shown(out.y) + "]");
}
const nlohmann::json* WeaponFields::Child(const char* name) {
  const nlohmann::json* v = fields_.Child(name, false);
  if (v == nullptr) Report("defaults");
  return v;
}
bool WeaponFields::Has(const char* name) const {
  return fields_.Has(name);
}
void WeaponFields::Known(const char* name) {
  fields_.Raw(name);
}
void WeaponFields::NoOthers() {
  if (!fields_.NoOthers()) Report("nothing; the field is ignored");
}
void WeaponFields::Problem(const char* name, const std::string& problem,
                           const std::string& instead) {
  fields_.Fail(name, problem);
  Report(instead);
}

void WeaponFields::Report(const std::string& instead) {
  const std::vector<std::string>& found = check_.problems();
  for (; reported_ < found.size(); ++reported_) {
    const std::string message = found[reported_] + "; using " + instead;
    dm::log::Warn(message);
    problems_.push_back(message);
  }
}

namespace {

void ReadGun(const nlohmann::json& j, const std::string& where, GunTuning& g, WeaponRecords& out) {
  WeaponFields f(j, where, out.problems, out.names);
  f.Name("kind", g.kind);
  const WeaponKind* kind = WeaponKinds().Find(g.kind);
  if (kind == nullptr) {
    f.Problem("kind", "\"" + g.kind + "\" is not a weapon kind", "\"Machinegun\"");
    g.kind = "Machinegun";
  }
  int type = g.extendPropType;
  f.Int("extendPropType", type, -1000, 1000);
  if (type < 0 || type > 3) {
    // The second line then changes nothing, as for a record without one.
    f.Problem("extendPropType",
              "must be 0 (shootSpeed), 1 (cirtRate), 2 (radius) or 3 (power), not " +
                  std::to_string(type),
              "none: the second upgrade line changes nothing");
    type = -1;
  }
  g.extendPropType = type;
  f.Bool("singleShot", g.singleShot);
  f.Float("shootSpeed", g.shootSpeed, 0.02f, 10.0f);
  f.Float("maxDis", g.maxDis, 0.1f, 100.0f);
  f.Float("cirtRate", g.cirtRate, 0.0f, 1.0f);
  f.Float("mindamage", g.mindamage, 0.0f, 10.0f);
  f.Float("maxdamage", g.maxdamage, 0.0f, 10.0f);
  if (g.maxdamage < g.mindamage) {
    f.Problem("maxdamage", "must not be below mindamage", Shown(g.mindamage));
    g.maxdamage = g.mindamage;
  }
  f.Float("power", g.power, 0.0f, 1000.0f);
  f.Float("radius", g.radius, 0.0f, 20.0f);
  f.Float("spread", g.spread, 0.0f, 1.0f);
  f.Float("shakePower", g.shakePower, 0.0f, 1.0f);
  f.Ref("sound", "sound", g.sound);
  f.Vec2("shellAt", g.shellAt, -5.0f, 5.0f);
  f.Int("recoilAnim", g.recoilAnim, -1, 31);
  // The fields of an unknown kind cannot be told apart from misspellings.
  if (kind == nullptr) return;
  if (kind->readOwn) kind->readOwn(f, g);
  f.NoOthers();
}

void ReadProjectile(const nlohmann::json& j, const std::string& where, ProjectileTuning& p,
                    WeaponRecords& out) {
  WeaponFields f(j, where, out.problems, out.names);
  f.Float("flySpeed", p.flySpeed, 0.0f, 90.0f);
  f.Float("power", p.power, 0.0f, 1000.0f);
  f.Float("size", p.size, 0.02f, 2.0f);
  f.Float("mass", p.mass, 0.001f, 100.0f);
  if (f.Has("turboSpeed")) f.Float("turboSpeed", p.turboSpeed, 0.0f, 1000.0f);
  if (f.Has("homingSpeed")) f.Float("homingSpeed", p.homingSpeed, 0.0f, 3600.0f);
  f.NoOthers();
}

void ReadRecord(const nlohmann::json& j, const std::string& where, WeaponRecordContent& r,
                WeaponRecords& out) {
  WeaponFields f(j, where, out.problems, out.names);
  int index = r.index;
  f.Int("index", index, 0, WeaponRecords::kRecordCount - 1);
  if (index != r.index) {
    f.Problem("index", "must be " + std::to_string(r.index) + ", its place in the list",
              std::to_string(r.index));
  }
  f.Pair("weaponName", r.weaponName);
  f.Pair("firstUpgradeName", r.firstUpgradeName);
  f.Pair("secondUpgradeName", r.secondUpgradeName);
  f.Pair("weaponInfo", r.weaponInfo);
  int levels = r.levels;
  f.Int("levels", levels, -kBigInt, kBigInt);
  if (levels < 1 || levels > WeaponRecords::kMaxLevels) {
    // No price table would leave the record without a starting level.
    f.Problem("levels",
              "the price tables must hold 1 to " + std::to_string(WeaponRecords::kMaxLevels) +
                  " levels (got " + std::to_string(levels) + ")",
              levels < 1 ? "1" : std::to_string(WeaponRecords::kMaxLevels));
    levels = levels < 1 ? 1 : WeaponRecords::kMaxLevels;
  }
  r.levels = levels;
  f.Vec2("startPrice", r.startPrice, -1.0f, kBig);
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
  f.RefPair("lockIcon", "picture", r.lockIcon);
  r.isGun = f.Has("gun");
  if (r.isGun) {
    f.Ref("noHaveIcon", "picture", r.noHaveIcon);
    f.Ref("hameIcon", "picture", r.hameIcon);
    f.Ref("selectIcon", "picture", r.selectIcon);
    if (const nlohmann::json* gun = f.Child("gun")) ReadGun(*gun, where + ", gun", r.gun, out);
  }
  r.hasProjectile = f.Has("projectile");
  if (r.hasProjectile) {
    if (const nlohmann::json* p = f.Child("projectile"))
      ReadProjectile(*p, where + ", projectile", r.projectile, out);
  }
  f.NoOthers();
}

}  // namespace

WeaponRecords WeaponRecords::FromJson(const nlohmann::json& doc, const std::string& shownName) {
  WeaponRecords out;
  out.records.resize(kRecordCount);
  for (int i = 0; i < kRecordCount; ++i) out.records[static_cast<size_t>(i)].index = i;
  const nlohmann::json* list = nullptr;
  if (doc.is_object() && doc.contains("records") && doc["records"].is_array()) {
    list = &doc["records"];
  } else {
    const std::string message =
        shownName + ", field \"records\": missing or not a list; " + "every weapon uses defaults";
    dm::log::Warn(message);
    out.problems.push_back(message);
    return out;
  }
  if (list->size() != kRecordCount) {
    const std::string message = shownName + ", field \"records\": must hold " +
                                std::to_string(kRecordCount) + " records (got " +
                                std::to_string(list->size()) + "); the missing ones use defaults";
    dm::log::Warn(message);
    out.problems.push_back(message);
  }
  {
    // The file's own fields: the records and a note for designers.
    WeaponFields top(doc, shownName, out.problems, out.names);
    top.Known("records");
    std::string comment;
    if (top.Has("comment")) top.Text("comment", comment);
    top.NoOthers();
  }
  for (size_t i = 0; i < list->size() && i < static_cast<size_t>(kRecordCount); ++i) {
    const nlohmann::json& j = (*list)[i];
    std::string where = shownName + ": record " + std::to_string(i);
    if (j.is_object() && j.contains("weaponName") && j["weaponName"].is_array() &&
        !j["weaponName"].empty() && j["weaponName"][0].is_string())
      where += " (\"" + j["weaponName"][0].get<std::string>() + "\")";
    ReadRecord(j, where, out.records[i], out);
  }
  return out;
}

WeaponRecords WeaponRecords::Load(const std::string& path, const std::string& shownName) {
  nlohmann::json doc;
  dm::ContentCheck check;
  if (!dm::LoadJsonFile(path, shownName, doc, check)) {
    const std::string message = check.problems().front() + "; every weapon uses defaults";
    dm::log::Warn(message);
    WeaponRecords out = FromJson(nlohmann::json::object(), shownName);
    out.problems.insert(out.problems.begin(), message);
    return out;
  }
  return FromJson(doc, shownName);
}

const WeaponRecordContent* WeaponRecords::Find(int index) const {
  if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<size_t>(index)];
}

StandardWeaponData& AddWeaponRecord(dm::Engine& engine, dm::GameObject& parent,
                                    const WeaponRecordContent& r) {
  dm::GameObject& o = engine.CreateObject("record" + std::to_string(r.index), &parent);
  StandardWeaponData& d = o.AddComponent<StandardWeaponData>();
  d.index = r.index;
  d.weaponName = r.weaponName;
  d.firstUpgradeName = r.firstUpgradeName;
  d.secondUpgradeName = r.secondUpgradeName;
  d.weaponInfo = r.weaponInfo;
  if (r.isGun) d.fireMode = r.gun.singleShot ? 2 : 1;
  d.firstUpgradePrice.assign(static_cast<size_t>(r.levels), glm::vec2(0.0f));
  d.secondUpgradePrice.assign(static_cast<size_t>(r.levels), glm::vec2(0.0f));
  d.ammoPrice = r.ammoPrice;
  d.ammoAmount = r.ammoAmount;
  d.maxAmmo = r.maxAmmo;
  d.unlockNeed = r.unlockNeed;
  dm::Textures& art = engine.Get<dm::Textures>();
  d.icon = art.Get(r.icon + ".png");
  for (size_t i = 0; i < 2; ++i) d.lockIcon[i] = art.Get(r.lockIcon[i] + ".png");

  WeaponPriceChangeLite& prices = o.AddComponent<WeaponPriceChangeLite>();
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
