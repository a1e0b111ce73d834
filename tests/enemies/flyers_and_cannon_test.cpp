// The flying bomb, flying gunner and cannon as the catalogue makes them: the
// shipped entries build robots with their own fields, each of the three
// fights the standing mech and hurts it, and a broken field of theirs is
// reported with the file, the entry and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "enemies/canon.h"
#include "enemies/enemy_catalogue.h"
#include "enemies/fly_bomb.h"
#include "enemies/fly_gunner.h"
#include "enemies/robot_kinds.h"
#include "game/enemy_data.h"
#include "platform/content/json_fields.h"
#include "platform/render/mesh_renderer.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

using nlohmann::json;

// These numbers are both the "type" values in the shipped file and the indexes into the template
// list, so they must change together with the file.
constexpr int kBombType = 1;
constexpr int kCannonType = 3;
constexpr int kGunnerType = 4;
constexpr int kRocketType = 7;
// FromJson gets this path as the name of its source, and the broken-field test expects to read it
// back at the head of each report.
const char* const kShown = "content/enemies/catalogue.json";

// Runs the shipped catalogue through the same manager call that spawns robots, GenEnemy, so a test
// here can fail because of a changed number in the content file as well as changed code.
class FlyersAndCannon : public RobotArmsFixture {
 protected:
  void SetUp() override {
    RobotArmsFixture::SetUp();
    RegisterRobotKinds();
    ASSERT_TRUE(EnemyCatalogue::Load(ContentRoot(), catalogue, check)) << check.Report();
    EnemyData& data = engine.CreateObject("catalogue").AddComponent<EnemyData>();
    // The manager gets its templates through this component, so it has to be filled and handed
    // over before the first Spawn.
    data.enemyTemplate = catalogue.MakeTemplates();
    SetEnemyCatalogue(*manager, &data);
  }
  // The shipped entry of `type`, as the file has it.
  static json ShippedEntry(int type) {
    std::ifstream in(ContentPath("enemies/catalogue.json"));
    const json doc = json::parse(in);
    for (const json& e : doc["types"])
      if (e["type"] == type) return e;
    // An empty object means that the file has no such type; the caller checks for it before
    // breaking a field.
    return json::object();
  }
  // GenEnemy's result is not used: the new robot is taken to be the last one in the tag list, so
  // this depends on the list being in order of creation. With no robots the result is null.
  Enemy* Spawn(int type, float x) {
    manager->GenEnemy(type, {x, 0, 0});
    Enemy* newest = nullptr;
    for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) newest = o->GetComponent<Enemy>();
    return newest;
  }

  EnemyCatalogue catalogue;
  dm::ContentCheck check;
};

TEST_F(FlyersAndCannon, TheShippedEntriesBuildEachKindWithItsOwnFields) {
  const std::vector<dm::Template> templates = catalogue.MakeTemplates();
  for (int type : {kBombType, kCannonType, kGunnerType})
    ASSERT_TRUE(templates[static_cast<size_t>(type)].build) << type;

  // The cast gives null for a robot of another kind, so it also proves that the entry names the
  // right kind.
  FlyBomb* bomb = dynamic_cast<FlyBomb*>(Spawn(kBombType, 6));
  ASSERT_NE(bomb, nullptr);
  ASSERT_TRUE(bomb->animRenderer);
  EXPECT_FLOAT_EQ(bomb->animRenderer->material().mainTextureScale.x, 0.5f) << "one cell shows";
  EXPECT_FLOAT_EQ(bomb->animRenderer->material().mainTextureOffset.x, 0.0f) << "unarmed";
  EXPECT_GT(bomb->range, 0.3f);
  EXPECT_FALSE(bomb->myBody->useGravity());

  FlyGunner* gunner = dynamic_cast<FlyGunner*>(Spawn(kGunnerType, 8));
  ASSERT_NE(gunner, nullptr);
  ASSERT_EQ(gunner->myGunFirePoint.size(), 1u);
  EXPECT_TRUE(gunner->myGunFirePoint[0]);
  EXPECT_TRUE(gunner->haveDeathAnim);
  ASSERT_TRUE(gunner->shootFlare);

  Canon* cannon = dynamic_cast<Canon*>(Spawn(kCannonType, 10));
  ASSERT_NE(cannon, nullptr);
  EXPECT_TRUE(cannon->firePos && cannon->fireDir && cannon->shootFlare);
  Frames(1);
  EXPECT_FALSE(cannon->shootFlare->activeSelf()) << "the flash waits for a shot";
  EXPECT_FALSE(gunner->shootFlare->activeSelf());
}

TEST_F(FlyersAndCannon, EachKindFightsTheStandingMechAndHurtsIt) {
  struct Case {
    int type;
    float x;
    int seconds;
  };
  for (Case c : {Case{kBombType, 8, 10}, Case{kCannonType, 9, 10}, Case{kGunnerType, 9, 12},
                 Case{kRocketType, 10, 10}}) {
    // Shield and armour are refilled for each robot, so every case starts from the total of 200
    // that lowest is compared with.
    player->shield = 100.0f;
    player->HP = 100.0f;

    Enemy* robot = Spawn(c.type, c.x);
    ASSERT_NE(robot, nullptr) << c.type;
    const dm::ObjectRef ref = &robot->gameObject();
    float lowest = 200.0f;
    for (int frame = 0; frame < c.seconds * 60; ++frame) {
      // The mech stands its ground: hits would push it away, floating.
      mech->transform().setPosition({0, 0, 0});
      mechBody->setVelocity({0, 0, 0});
      Frames(1);
      // The lowest total is kept because the shield grows back: a reading taken only at the end
      // could miss an early hit.
      lowest = std::min(lowest, player->shield + player->HP);
    }
    EXPECT_LT(lowest, 200.0f) << "type " << c.type << " never hurt the mech";
    // A bomb that burst on the mech is already gone, so the robot is reached through its reference
    // and not through the pointer.
    if (dm::GameObject* left = ref.get()) engine.Destroy(*left);
    // Shots still in the air are burst now, or they could hit the mech in the next case and be
    // counted for the wrong robot.
    for (dm::GameObject* o : engine.FindObjectsWithTag("EnemyBullet"))
      if (EnemyBullet* b = o->GetComponent<EnemyBullet>(); !b->exploded()) b->Explo();
    Frames(1);
  }
}

TEST_F(FlyersAndCannon, TheRocketBatteryFiresBothTubesAtOnceWithRocketsThatSteer) {
  Canon* battery = dynamic_cast<Canon*>(Spawn(kRocketType, 8.0f));
  ASSERT_NE(battery, nullptr);
  EXPECT_TRUE(battery->mulitBullet);
  ASSERT_EQ(battery->firePoss.size(), 2u);
  std::vector<EnemyBullet*> rockets;
  // The search stops at the first frame that shows a live rocket, so finding two proves that they
  // left together. The limit is 120 frames, or two seconds.
  for (int frame = 0; frame < 120 && rockets.empty(); ++frame) {
    Frames(1);
    for (dm::GameObject* o : engine.FindObjectsWithTag("EnemyBullet")) {
      EnemyBullet* b = o->GetComponent<EnemyBullet>();
      if (!b->exploded()) rockets.push_back(b);
    }
  }
  ASSERT_EQ(rockets.size(), 2u) << "one rocket from each tube in the same frame";
  for (EnemyBullet* r : rockets) {
    EXPECT_EQ(r->templateIndex, 2);
    EXPECT_TRUE(r->cluster);
    EXPECT_GT(r->transform().forward().y, 0.0f) << "they leave the tilted pod climbing";
  }
  // The mech is below their path: within half a second both noses dip toward it.
  Frames(30);
  for (EnemyBullet* r : rockets) {
    // This stops the test before the flight is checked if a rocket has already burst.
    ASSERT_FALSE(r->exploded());
    EXPECT_LT(r->transform().forward().y, -0.2f);
    EXPECT_LT(r->myBody->velocity().x, 0.0f);
  }
}

TEST_F(FlyersAndCannon, ABrokenFieldOfTheirsIsReportedWithFileEntryAndField) {
  struct Case {
    int type;
    // Each case spoils a fresh copy of a shipped entry, so the spoiled part is the only difference
    // from content that loads.
    std::function<void(json&)> breakIt;
    const char* field;
    const char* says;
  };
  const Case cases[] = {
      {kBombType, [](json& e) { e["fields"]["picture"] = "shell/lid"; }, "\"picture\"",
       "shell/lid"},
      {kBombType,
       [](json& e) {
         e["fields"]["allowHeight"] = {3, 2};
       },
       "\"allowHeight\"", "backwards"},
      {kBombType, [](json& e) { e["fields"].erase("turboForce"); }, "\"turboForce\"", "missing"},
      {kBombType, [](json& e) { e["fields"]["diving"] = "loop_the_loop"; }, "\"diving\"",
       "loop_the_loop"},
      {kGunnerType, [](json& e) { e["guns"] = json::array(); }, "\"fields\"", "guns needs entry 0"},
      {kGunnerType,
       [](json& e) {
         // Both tables are cut to one entry, while the gunner needs two. Such a fault between
         // tables is reported under "fields" as a whole, not under one field.
         e["coolDownTime"] = {1.2};
         e["coolDown"] = {0};
       },
       "\"fields\"", "coolDownTime needs 2 entries"},
      {kGunnerType,
       [](json& e) {
         e["fields"]["shootRange"] = {4, -500};
       },
       "\"shootRange\"", "-500"},
      {kCannonType, [](json& e) { e["fields"]["firePos"] = "turret/nose"; }, "\"firePos\"",
       "turret/nose"},
      {kCannonType, [](json& e) { e["fields"]["bulletSpeed"] = 0; }, "\"bulletSpeed\"", "got 0"},
      {kCannonType,
       [](json& e) {
         e["fields"]["mulitBullet"] = true;
         e["fields"]["firePoss"] = {"turret/barrel/muzzle", "turret/barrel/muzzle"};
         // Muzzles and directions are paired by index, so two muzzles with one direction leave the
         // second without a partner.
         e["fields"]["fireDirs"] = {"turret/barrel"};
       },
       "\"fireDirs\"", "holds 1 entries but \"firePoss\" holds 2"},
      {kCannonType,
       [](json& e) {
         // Both tables are shortened to two rows so that their lengths still agree, and the
         // missing rows are what gets reported.
         e["aiDisArray"] = {{7, 400}, {4, 7}};
         e["aiActionArray"] = {0, 1};
       },
       "\"fields\"", "rows 0 to 3"},
  };
  for (const Case& c : cases) {
    json entry = ShippedEntry(c.type);
    ASSERT_FALSE(entry.empty());
    const std::string name = entry["name"];
    c.breakIt(entry);
    dm::ContentCheck problems;
    EnemyCatalogue broken;
    // The list holds only the spoiled entry, which is why the report calls it entry 0 whatever its
    // type.
    EXPECT_FALSE(EnemyCatalogue::FromJson(json{{"about", "test"}, {"types", {entry}}}, kShown,
                                          ContentRoot(), broken, problems));
    const std::string report = problems.Report();
    SCOPED_TRACE(report);
    EXPECT_NE(report.find(std::string(kShown) + ": entry 0 (\"" + name + "\")"), std::string::npos);
    EXPECT_NE(report.find(c.field), std::string::npos);
    EXPECT_NE(report.find(c.says), std::string::npos);
  }
}

}  // namespace
}  // namespace dunmarch
