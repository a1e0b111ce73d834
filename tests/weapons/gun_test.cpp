// The weapon base: firing rhythm, rounds spent and refused, stored counts and
// levels, pick-ups and the second upgrade line.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/global_data.h"
#include "game/sound_names.h"
#include "game/sound_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_text.h"
#include "tests/support/battle_probe.h"
#include "tests/support/recording_sound.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

// One step of the simulated clock: 60 frames make a second whatever the real speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the shots that the base class lets through, without bullets or sounds of its own.
class CountingGun : public Gun {
 public:
  void FireLogic() override { ++shots; }
  int shots = 0;
};

// Holds the trigger: asks for a shot in every Update while `holding`.
class Trigger : public dm::Component {
 public:
  dm::Ref<Gun> gun;
  bool holding = false;
  void Update() override {
    if (holding && gun) gun->FireGun();
  }
};

// A weapon of record 3 with ten levels, the battle manager's ammo readout
// and a sound player that records what it is asked to play.
class GunBase : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);  // a manager without level rows says so
    engine->BeginBatch();
    manager = &AddBattleManager(engine->CreateObject("manager"));
    text = &engine->CreateObject("ammo text").AddComponent<dm::ScreenText>();
    SetAmmoText(*manager, text);
    sound = &engine->CreateObject("sound").AddComponent<RecordingSound>();
    GlobalData::sound2D = sound;
    dm::GameObject& o = engine->CreateObject("gun");
    record = &o.AddComponent<StandardWeaponData>();
    record->index = 3;
    record->maxAmmo = 100;
    for (int l = 0; l < 10; ++l) {
      record->newFirstProp.push_back(10.0f + static_cast<float>(l));
      record->newSecondProp.push_back(0.5f + 0.1f * static_cast<float>(l));
    }
    gun = &o.AddComponent<CountingGun>();
    gun->myStandardData = record;
    gun->extendPropType = -1;
    trigger = &o.AddComponent<Trigger>();
    trigger->gun = gun;
    engine->EndBatch();
    Gun::manager = manager;
  }
  void TearDown() override {
    engine.reset();
    Gun::ClearShared();
    GlobalData::ResetAll();
    dm::log::SetQuiet(false);
  }
  void Store(int ammo, int level1 = 0, int level2 = 0) {
    engine->store().SetInt("gunAmmo3", ammo);
    engine->store().SetInt("gunUpgrade1Level3", level1);
    engine->store().SetInt("gunUpgrade2Level3", level2);
    gun->LoadGunData();
  }
  int Hold(int frames) {
    const int before = gun->shots;
    trigger->holding = true;
    for (int i = 0; i < frames; ++i) engine->RunFrame(kFrame);
    trigger->holding = false;
    return gun->shots - before;
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunFrame(kFrame);
  }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  BattleServices* manager = nullptr;
  dm::ScreenText* text = nullptr;
  RecordingSound* sound = nullptr;
  StandardWeaponData* record = nullptr;
  CountingGun* gun = nullptr;
  Trigger* trigger = nullptr;
};

TEST_F(GunBase, AutomaticFireShootsWheneverTheCooldownRunsOut) {
  Store(100);
  gun->shootSpeed = 0.1f;
  // About ten a second at 60 frames per second, the first at once.
  const int shots = Hold(60);
  // A cooldown of 0.1 s is six frames, which gives 10 shots in 60; the lower bound allows for one
  // that ends up to two frames late.
  EXPECT_GE(shots, 8);
  EXPECT_LE(shots, 10);
}

TEST_F(GunBase, AOneShotWeaponHeldDownFiresOnceUntilLetGoForAFrame) {
  Store(100);
  gun->singleShot = true;
  gun->shootSpeed = 0.1f;
  // Two seconds is twenty cooldowns, so the cooldown can't be what holds back a second shot.
  EXPECT_EQ(Hold(120), 1);
  // Gives the gun one frame without a request; without it the two Hold calls would look like one
  // long press.
  Idle(1);
  EXPECT_EQ(Hold(1), 1);
}

TEST_F(GunBase, SwitchingToAWeaponResetsItsCooldown) {
  Store(100);
  gun->shootSpeed = 5.0f;
  EXPECT_EQ(Hold(2), 1);
  EXPECT_EQ(Hold(2), 0);  // cooling down
  // Switching is played by turning the object off and on. Nearly all of the 5 s are still left
  // here, so the next shot proves the reset.
  gun->gameObject().SetActive(false);
  gun->gameObject().SetActive(true);
  EXPECT_EQ(Hold(1), 1);
}

TEST_F(GunBase, EveryShotSpendsARoundAndAnEmptyWeaponRefusesWithAClick) {
  Store(2);
  gun->singleShot = true;
  gun->shootSpeed = 0.01f;
  for (int i = 0; i < 3; ++i) {
    Hold(1);
    Idle(1);
  }
  EXPECT_EQ(gun->shots, 2);
  EXPECT_EQ(gun->ammo, 0.0f);
  EXPECT_EQ(text->text(), "0");
  EXPECT_EQ(sound->played, std::vector<std::string>{sounds::kClick});  // the dry click
  gun->SaveAmmo();
  EXPECT_EQ(engine->store().GetInt("gunAmmo3", -5), 0);
}

TEST_F(GunBase, TheUnlimitedMarkerFiresForeverAndShowsNoCount) {
  record->index = 1;  // the machine gun, the one weapon without a count
  // Written directly because Store only fills the keys of record 3.
  engine->store().SetInt("gunAmmo1", -1);
  gun->LoadGunData();
  gun->shootSpeed = 0.1f;
  EXPECT_GE(Hold(120), 16);
  EXPECT_EQ(gun->ammo, Gun::kUnlimited);
  gun->RefleshBulletCount();
  EXPECT_EQ(text->text(), "");
  EXPECT_TRUE(sound->played.empty());
}

TEST_F(GunBase, PickUpsAddAFifthOfTheCapacityUpToFull) {
  struct Case {
    float from, to;
  };
  // A pick-up adds 20 of 100: 95 would reach 115 and stops at 100, while the marker -1 stays as it
  // is instead of becoming 19.
  for (Case c : {Case{95, 100}, Case{50, 70}, Case{0, 20}, Case{-1, -1}}) {
    gun->maxAmmo = 100.0f;
    gun->ammo = c.from;
    gun->EatBullet();
    EXPECT_FLOAT_EQ(gun->ammo, c.to) << "from " << c.from;
  }
}

TEST_F(GunBase, StoredCountsAreTruncatedAndKeptWithinTheCapacity) {
  struct Case {
    float ammo;
    int stored;
  };
  // The fraction is dropped, not rounded (7.9 gives 7), and -1 passes through although it lies
  // below zero.
  for (Case c : {Case{7.9f, 7}, Case{0.4f, 0}, Case{-1.0f, -1}, Case{250.0f, 100}}) {
    gun->maxAmmo = 100.0f;
    gun->ammo = c.ammo;
    gun->SaveAmmo();
    EXPECT_EQ(engine->store().GetInt("gunAmmo3", -5), c.stored) << "ammo " << c.ammo;
  }
  // A damaged store is read back inside the capacity; the unlimited marker
  // older installs kept for a weapon that now has a count reads as full.
  for (Case c : {Case{100.0f, 500}, Case{0.0f, -7}, Case{100.0f, -1}, Case{30.0f, 30}}) {
    // The fields swap roles here: the stored number goes in and the ammo is what is expected.
    Store(c.stored);
    EXPECT_EQ(gun->ammo, c.ammo) << "stored " << c.stored;
  }
}

TEST_F(GunBase, StoredLevelsPickTheirTableEntriesWithinZeroToNine) {
  struct Case {
    int stored1, stored2;  // never the same, so a level read from the other key shows
    int used1, used2;
  };
  for (Case c : {Case{0, 4, 0, 4}, Case{4, 0, 4, 0}, Case{9, 2, 9, 2}, Case{11, 6, 9, 6},
                 Case{-3, 12, 0, 9}}) {
    Store(10, c.stored1, c.stored2);
    EXPECT_EQ(gun->level1, c.used1) << "stored " << c.stored1;
    EXPECT_EQ(gun->level2, c.used2) << "stored " << c.stored2;
    EXPECT_EQ(gun->damage, record->newFirstProp[static_cast<size_t>(c.used1)]);
  }
}

TEST_F(GunBase, TheSecondLineSetsThePropertyItsTypeNames) {
  // Level 1 of [0.5, 0.6, ...].
  struct Case {
    int type;
    float Gun::*field;
  };
  for (Case c : {Case{0, &Gun::shootSpeed}, Case{1, &Gun::cirtRate}, Case{2, &Gun::radius},
                 Case{3, &Gun::power}}) {
    // 7 is in neither table, so a property that loading touched by mistake stands out.
    gun->shootSpeed = gun->cirtRate = gun->radius = gun->power = 7.0f;
    gun->extendPropType = c.type;
    Store(10, 0, 1);
    EXPECT_FLOAT_EQ(gun->*c.field, 0.6f) << "type " << c.type;
    // Pointers to members let one loop check that the other three properties kept their value.
    for (float Gun::*other : {&Gun::shootSpeed, &Gun::cirtRate, &Gun::radius, &Gun::power}) {
      if (other != c.field) {
        EXPECT_EQ(gun->*other, 7.0f) << "type " << c.type;
      }
    }
  }
}

}  // namespace
}  // namespace dunmarch
