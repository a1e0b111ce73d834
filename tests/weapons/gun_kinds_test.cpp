// A weapon built from its record, as the mech's slots are built: the gun of
// the record's kind, holding the values every gun shares and the fields of
// its kind alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/content_paths.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "weapons/gauss.h"
#include "weapons/gun_kinds.h"
#include "weapons/laser.h"
#include "weapons/machinegun.h"
#include "weapons/missile_launcher.h"
#include "weapons/saw.h"
#include "weapons/shotgun.h"
#include "weapons/sniper.h"
#include "weapons/weapon_records.h"

namespace dunmarch {
namespace {

const char* const kFile = "content/weapons/weapons.json";

// Shared values unlike the defaults and unlike each other's, record by
// record, so a value left at its default or taken from a neighbour shows.
float Shared(int record, float base) {
  // Base 0.3 gives 0.31 for record 1 and 0.32 for record 2, a gap far wider than EXPECT_FLOAT_EQ
  // tolerates.
  return base + 0.01f * static_cast<float>(record);
}

// Edits one record's gun in the parsed JSON, before it is read. ExpectShared and ExpectOwn repeat
// these formulas and constants, so a change here needs the same change there.
void Retune(nlohmann::json& gun, int record) {
  // Cycles through 0 to 3, so neighbouring records differ: record 3 gets 3, record 4 gets 0 and
  // record 5 gets 1.
  gun["extendPropType"] = record % 4;
  gun["singleShot"] = record % 2 == 0;
  gun["shootSpeed"] = Shared(record, 0.3f);
  gun["maxDis"] = Shared(record, 6.0f);
  gun["cirtRate"] = Shared(record, 0.2f);
  gun["mindamage"] = Shared(record, 0.5f);
  gun["maxdamage"] = Shared(record, 1.5f);
  gun["power"] = Shared(record, 2.0f);
  gun["radius"] = Shared(record, 0.7f);
  gun["spread"] = Shared(record, 0.05f);
  gun["shakePower"] = Shared(record, 0.3f);
  gun["recoilAnim"] = 10 + record;
  // Own fields go only into records of their kind, since a field the kind does not know makes the
  // reader refuse the record. Kinds not listed below get the shared values alone.
  const std::string kind = gun["kind"];
  if (kind == "Machinegun") {
    gun["gunfire"] = 5;
    gun["gunshell"] = 6;
  } else if (kind == "Shotgun") {
    gun["reloadAnim"] = 9;
  } else if (kind == "MissileLauncher") {
    gun["lockTime"] = 0.7f;
    gun["lockDis"] = 3.5f;
    gun["lockAngle"] = 45.0f;
    gun["targetTagSizeMax"] = 0.9f;
    gun["targetTagSizeMin"] = 0.35f;
  } else if (kind == "Saw") {
    gun["bladeRadius"] = 0.4f;
  }
}

// Works the expected values out again from the record number, which must be the one Retune was
// given. The checks are non-fatal, so one run shows every value that differs.
void ExpectShared(const Gun& gun, int record) {
  EXPECT_EQ(gun.extendPropType, record % 4);
  EXPECT_EQ(gun.singleShot, record % 2 == 0);
  EXPECT_FLOAT_EQ(gun.shootSpeed, Shared(record, 0.3f));
  EXPECT_FLOAT_EQ(gun.maxDis, Shared(record, 6.0f));
  EXPECT_FLOAT_EQ(gun.cirtRate, Shared(record, 0.2f));
  EXPECT_FLOAT_EQ(gun.mindamage, Shared(record, 0.5f));
  EXPECT_FLOAT_EQ(gun.maxdamage, Shared(record, 1.5f));
  EXPECT_FLOAT_EQ(gun.power, Shared(record, 2.0f));
  EXPECT_FLOAT_EQ(gun.radius, Shared(record, 0.7f));
  EXPECT_FLOAT_EQ(gun.spread, Shared(record, 0.05f));
  EXPECT_FLOAT_EQ(gun.shakePower, Shared(record, 0.3f));
  EXPECT_EQ(gun.recoilAnim, 10 + record);
}

// The kind's own fields, and that the gun is of the kind its record names.
void ExpectOwn(Gun& gun, const std::string& kind) {
  if (kind == "Machinegun") {
    // A gun of another kind casts to null. The ASSERT then leaves this helper before the pointer
    // is used, while the caller's loop goes on to the next record.
    auto* g = dynamic_cast<Machinegun*>(&gun);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gunfire, 5);
    EXPECT_EQ(g->gunshell, 6);
  } else if (kind == "Shotgun") {
    auto* g = dynamic_cast<Shotgun*>(&gun);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->reloadAnim, 9);
  } else if (kind == "MissileLauncher") {
    auto* g = dynamic_cast<MissileLauncher*>(&gun);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->lockTime, 0.7f);
    EXPECT_FLOAT_EQ(g->lockDis, 3.5f);
    EXPECT_FLOAT_EQ(g->lockAngle, 45.0f);
    EXPECT_FLOAT_EQ(g->targetTagSizeMax, 0.9f);
    EXPECT_FLOAT_EQ(g->targetTagSizeMin, 0.35f);
  } else if (kind == "Saw") {
    auto* g = dynamic_cast<Saw*>(&gun);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->bladeRadius, 0.4f);
  } else if (kind == "Sniper") {
    // Retune gives this kind no fields of its own, so its type is all there is to check.
    EXPECT_NE(dynamic_cast<Sniper*>(&gun), nullptr);
  } else if (kind == "Laser") {
    EXPECT_NE(dynamic_cast<Laser*>(&gun), nullptr);
  } else if (kind == "Gauss") {
    EXPECT_NE(dynamic_cast<Gauss*>(&gun), nullptr);
  } else {
    // A kind missing from this chain fails here instead of passing unchecked, so a new kind in the
    // weapons file needs a branch of its own.
    ADD_FAILURE() << "no such kind " << kind;
  }
}

TEST(GunKinds, EachGunBuiltFromItsRecordHoldsTheSharedValuesAndItsKindsOwn) {
  nlohmann::json doc;
  dm::ContentCheck check;
  ASSERT_TRUE(dm::LoadJsonFile(ContentPath("weapons/weapons.json"), kFile, doc, check));
  nlohmann::json& list = doc["records"];
  // `list` refers into `doc`, so these edits are what FromJson reads below. Record 0 keeps its
  // file values and is not built either.
  for (size_t i = 1; i < list.size(); ++i) Retune(list[i]["gun"], static_cast<int>(i));
  WeaponRecords records;
  ASSERT_TRUE(WeaponRecords::FromJson(doc, kFile, records, check)) << check.Report();

  dm::log::SetQuiet(true);  // pictures a bare engine lacks are logged
  auto engine = std::make_unique<dm::Engine>();
  for (size_t i = 1; i < records.records.size(); ++i) {
    const GunTuning& tuning = records.records[i].gun;
    SCOPED_TRACE(tuning.kind);
    dm::GameObject& slot = engine->CreateObject("slot" + std::to_string(i));
    Gun& gun = BuildGun(*engine, slot, tuning, {0.8f, 0.1f});
    // The index links a built gun to its edited JSON, which holds only while the parsed records
    // keep the file's order. Record 5, for example, must show extendPropType 1, singleShot false
    // and shootSpeed 0.35.
    ExpectShared(gun, static_cast<int>(i));
    ExpectOwn(gun, tuning.kind);
  }
  // The engine goes first, so whatever its teardown logs is still silenced; the quiet setting
  // outlives this test unless it is put back.
  engine.reset();
  dm::log::SetQuiet(false);
}

}  // namespace
}  // namespace dunmarch
