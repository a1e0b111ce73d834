// The guide's walk-through of adding a weapon kind and a robot kind, done:
// this program is built with the two kinds of this folder (step 1) and with
// the registration files given the guide's own line for each (step 2, see
// add_kind.cmake); the tests give them content (step 3) and show each kind
// read, set up and at work in a battle.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kinds.h"
#include "enemies/walker.h"
#include "game/content_paths.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "game/level_diff_data.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/battle_probe.h"
#include "weapons/flamer.h"
#include "weapons/gun_kinds.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_records.h"

namespace dunmarch {
namespace {

using json = nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kWeapons = "content/weapons/weapons.json";
const char* const kCatalogue = "content/enemies/catalogue.json";
// The laser's record becomes the flamer's; the walker is a new type.
constexpr size_t kFlamerRecord = 4;
constexpr int kWalkerType = 8;

json Shipped(const std::string& relative) {
  std::ifstream in(ContentPath(relative));
  return json::parse(in);
}

class Walkthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);  // pictures and level rows a bare battle lacks are logged
    engine->BeginBatch();
    manager = &AddBattleManager(engine->CreateObject("GameManager"));
    SetLevelRows(*manager, {LevelDiffData()});
    engine->EndBatch();
  }
  void TearDown() override {
    engine.reset();
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  BattleServices* manager = nullptr;
  dm::ContentCheck check;
};

TEST_F(Walkthrough, TheFlamerIsReadSetUpFromItsRecordAndFires) {
  ASSERT_NE(WeaponKinds().Find("Flamer"), nullptr) << "registered by its one line";
  json doc = Shipped("weapons/weapons.json");
  json& gun = doc["records"][kFlamerRecord]["gun"];
  ASSERT_EQ(gun["kind"], "Laser");
  gun["kind"] = "Flamer";
  gun["flameReach"] = 2.5;
  gun["shootSpeed"] = 0.25;
  WeaponRecords records;
  ASSERT_TRUE(WeaponRecords::FromJson(doc, kWeapons, records, check)) << check.Report();

  dm::GameObject& slot = engine->CreateObject("slot");
  Gun& built = BuildGun(*engine, slot, records.records[kFlamerRecord].gun, {0.8f, 0.1f});
  auto* flamer = dynamic_cast<Flamer*>(&built);
  ASSERT_NE(flamer, nullptr);
  EXPECT_FLOAT_EQ(flamer->flameReach, 2.5f) << "its own field, from its record";
  EXPECT_FLOAT_EQ(flamer->shootSpeed, 0.25f) << "a shared value, from its record";
  EXPECT_TRUE(flamer->nozzle) << "its set-up ran";

  Gun::manager = manager;
  flamer->ammo = 3.0f;
  Frames(1);
  flamer->FireGun();
  Frames(1);
  EXPECT_EQ(flamer->jets, 1);
  EXPECT_FLOAT_EQ(flamer->ammo, 2.0f) << "a jet spends a round";
}

TEST_F(Walkthrough, TheFlamersFieldInAnotherKindsRecordIsRefused) {
  json doc = Shipped("weapons/weapons.json");
  doc["records"][kFlamerRecord]["gun"]["flameReach"] = 2.5;  // still the laser's record
  WeaponRecords records;
  EXPECT_FALSE(WeaponRecords::FromJson(doc, kWeapons, records, check));
  ASSERT_EQ(check.problems().size(), 1u) << check.Report();
  EXPECT_NE(check.problems()[0].find("field \"flameReach\": is not a known field"),
            std::string::npos)
      << check.problems()[0];
}

TEST_F(Walkthrough, TheWalkerIsReadFromItsEntryAndSpawnsAndWalksInABattle) {
  RegisterRobotKinds();
  json doc = Shipped("enemies/catalogue.json");
  json walker;
  for (const json& e : doc["types"])
    if (e["kind"] == "Zombie") walker = e;  // a ground robot with no fields of its own
  ASSERT_FALSE(walker.is_null());
  walker["type"] = kWalkerType;
  walker["name"] = "Walker";
  walker["kind"] = "Walker";
  walker["fields"] = {{"stride", 1.5}};
  doc["types"].push_back(walker);
  EnemyCatalogue catalogue;
  ASSERT_TRUE(EnemyCatalogue::FromJson(doc, kCatalogue, ContentRoot(), catalogue, check))
      << check.Report();

  EnemyData& data = engine->CreateObject("catalogue").AddComponent<EnemyData>();
  data.enemyTemplate = catalogue.MakeTemplates();
  SetEnemyCatalogue(*manager, &data);
  dm::GameObject& mech = engine->CreateObject("mech");
  Enemy::manager = manager;
  Enemy::playerTF = &mech;
  manager->GenEnemy(kWalkerType, {6.0f, 0.0f, 0.0f});
  Walker* spawned = nullptr;
  for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy"))
    if (Walker* w = o->GetComponent<Walker>()) spawned = w;
  ASSERT_NE(spawned, nullptr) << "the battle spawns its type";
  EXPECT_FLOAT_EQ(spawned->stride, 1.5f) << "its own field, from its entry";

  const float startX = spawned->transform().position().x;
  Frames(30);
  EXPECT_GT(spawned->steps, 0);
  EXPECT_LT(spawned->transform().position().x, startX) << "it walks at the mech";
}

}  // namespace
}  // namespace dunmarch
