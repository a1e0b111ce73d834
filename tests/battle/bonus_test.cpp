// Pickups in the battle scene: each kind reaches the mech with a sparkle and
// the pickup sound and is gone; an untouched pickup vanishes after its life
// time (which stands still while time is frozen) without effect; a new
// pickup pops up and shows the picture of the kind it picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/bonus.h"
#include "battle/game_manager.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/recording_sound.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs the pickups in the real battle scene on level 0. SetUp prepares the battle, loads the scene
// and only then fetches the manager and the mech, since both are found by name among the scene's
// objects. The pointers belong to engine_ and hold only while that scene stays loaded.
class BonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Class-wide state outlives a single engine, so it is reset here as well as in TearDown;
    // otherwise one test's leftovers could reach the next.
    ResetClassWideState();
    dm::log::SetQuiet(true);
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    engine_.store().SetInt("RetardLookPlayTut", 1);
    engine_.LoadSceneNow("maingame");
    engine_.FindObject("EnemyCreater")->SetActive(false);  // the mech and its pickups alone
    Frames(30);                                            // the mech lands on the start piece
    manager_ = engine_.FindObject("GameManager")->GetComponent<GameManager>();
    mech_ = engine_.FindObject("Player")->GetComponent<Player>();
    // The recorder goes in after the scene has loaded and settled, so it notes only sounds played
    // from here on.
    sound_ = &engine_.CreateObject("sound").AddComponent<RecordingSound>();
    GlobalData::sound2D = sound_;
  }
  void TearDown() override { ResetClassWideState(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }
  // A pickup of the given kind where the manager drops them.
  Bonus& Drop(glm::vec3 at, int kind) {
    Bonus& b = *engine_.Instantiate(manager_->bonusTemplate, at).GetComponent<Bonus>();
    // A pickup has already picked a kind by the time Instantiate returns, so the wanted kind is
    // written over it before the next frame runs.
    b.myType = kind;
    return b;
  }
  glm::vec3 AboveMech() const { return mech_->transform().position() + glm::vec3(0, 3, 0); }
  int Sparkles() const {
    const dm::ParticleEmitter* e = manager_->bonusPatEmitter.get();
    return e == nullptr ? 0 : e->particleCount();
  }

  dm::Engine engine_;
  GameManager* manager_ = nullptr;
  Player* mech_ = nullptr;
  RecordingSound* sound_ = nullptr;
};

TEST_F(BonusTest, EachKindReachesTheMechWithASparkleAndTheSoundAndIsGone) {
  Gun* gun = mech_->gunSpt[static_cast<size_t>(mech_->curGunIndex)].get();
  ASSERT_NE(gun, nullptr);
  struct Case {
    int kind;
    const char* what;
  };
  // Health appears twice: at 20 HP it must heal, at 0 HP it must leave the mech at 0.
  for (Case c : {Case{0, "small money"}, Case{1, "large money"}, Case{2, "ammunition"},
                 Case{3, "health"}, Case{4, "shield"}, Case{3, "health at zero"}}) {
    const bool dead = std::string(c.what) == "health at zero";
    // Money adds up from case to case, so each case measures the difference.
    const int money = manager_->thisLevelMoney;
    gun->maxAmmo = 100.0f;
    gun->ammo = 10.0f;
    mech_->HP = dead ? 0.0f : 20.0f;
    mech_->shield = 5.0f;
    sound_->played.clear();
    // Clears the sparkles of the case before, so that a count above zero can only come from this
    // pickup.
    if (manager_->bonusPatEmitter) manager_->bonusPatEmitter->ClearParticles();
    Drop(AboveMech(), c.kind);
    // Waits at most 120 frames (two seconds) and stops on the first frame without a pickup, so
    // sparkles are counted before they have time to fade.
    for (int i = 0; i < 120 && !engine_.FindObjectsWithTag("Bonus").empty(); ++i) Frames(1);
    EXPECT_TRUE(engine_.FindObjectsWithTag("Bonus").empty()) << c.what << ": not collected";
    EXPECT_EQ(sound_->played, std::vector<std::string>{sounds::kPickup}) << c.what;
    EXPECT_GT(Sparkles(), 0) << c.what;
    const int paid = manager_->thisLevelMoney - money;
    EXPECT_EQ(paid, c.kind == 0   ? manager_->bonusMoney
                    : c.kind == 1 ? 2 * manager_->bonusMoney
                                  : 0)
        << c.what;
    EXPECT_FLOAT_EQ(gun->ammo, c.kind == 2 ? 30.0f : 10.0f) << c.what;
    EXPECT_FLOAT_EQ(mech_->HP, c.kind == 3 && !dead ? 20.0f + 0.3f * mech_->maxHP
                               : dead               ? 0.0f
                                                    : 20.0f)
        << c.what;
    if (c.kind == 4) {
      EXPECT_FLOAT_EQ(mech_->shield, mech_->maxShield) << c.what;
    } else {
      // The shield regrows by itself while the pickup falls, so it can't be compared with its
      // starting 5; staying clear of the maximum is enough.
      EXPECT_LT(mech_->shield, mech_->maxShield - 1.0f) << c.what << ": only its own regrowth";
    }
  }
}

TEST_F(BonusTest, AnUntouchedPickupRestsThenVanishesAfterItsLifeWhichFrozenTimeDoesNotSpend) {
  const int money = manager_->thisLevelMoney;
  // Eight units to the side keeps it out of the mech's reach, and kind 0 would show up as money if
  // it were collected.
  Bonus& b = Drop(mech_->transform().position() + glm::vec3(-8, 2, 0), 0);
  dm::GameObject& object = b.gameObject();
  Frames(120);
  EXPECT_LT(glm::length(object.GetComponent<dm::RigidBody>()->velocity()), 0.05f)
      << "it rests on the ground";
  engine_.time().setTimeScale(0.0f);
  // 900 frames are 15 seconds, longer than the pickup's life, so it would be gone if frozen frames
  // counted.
  Frames(900);
  EXPECT_EQ(engine_.FindObjectsWithTag("Bonus").size(), 1u) << "frozen time spends no life";
  engine_.time().setTimeScale(1.0f);
  // 2 seconds before the freeze plus 6 here make 8 of game time, still within its life; the 3 that
  // follow make 11.
  Frames(6 * 60);
  EXPECT_EQ(engine_.FindObjectsWithTag("Bonus").size(), 1u);
  Frames(3 * 60);  // past ten seconds of game time in all
  EXPECT_TRUE(engine_.FindObjectsWithTag("Bonus").empty());
  EXPECT_EQ(manager_->thisLevelMoney, money);
  EXPECT_EQ(sound_->Count(sounds::kPickup), 0);
}

TEST_F(BonusTest, ANewPickupPopsUpAndShowsThePictureOfTheKindItPicked) {
  std::set<int> kinds;
  // With five equally likely kinds, 60 pickups would miss one about 8 times in a million runs.
  for (int i = 0; i < 60; ++i) {
    dm::GameObject& o = engine_.Instantiate(manager_->bonusTemplate, {-30.0f - i, 5.0f, 0.0f});
    const Bonus& b = *o.GetComponent<Bonus>();
    kinds.insert(b.myType);
    ASSERT_EQ(b.myTexture.size(), 5u);
    EXPECT_EQ(b.myRenderer->material().mainTexture, b.myTexture[static_cast<size_t>(b.myType)]);
    // No frame has run since Instantiate, so gravity has not yet changed the upward speed and it
    // can be compared exactly.
    EXPECT_FLOAT_EQ(o.GetComponent<dm::RigidBody>()->velocity().y, Bonus::kPopSpeed);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace dunmarch
