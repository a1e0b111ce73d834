#pragma once
// A mech built from its content on a bare engine, with a switched-off battle
// interface whose control states the tests set by hand, and a camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "player/jump_checker.h"
#include "player/mech_template.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"
#include "world/camera_controler.h"

namespace dunmarch {

constexpr float kFrame = 1.0f / 60.0f;

class MechFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    GlobalData::enemyAttackModifer = 1.0f;  // as every battle start sets it
    dm::log::SetQuiet(true);                // pictures missing from a bare test tree are logged
    ASSERT_NE(TestContent(), nullptr);
    content = TestContent()->mech;
  }
  void TearDown() override {
    engine.reset();
    Gun::ClearShared();
    GlobalData::ResetAll();
    dm::log::SetQuiet(false);
  }

  // Builds the mech; `manager` may be null when a test needs no battle.
  void Build(BattleServices* manager = nullptr, PlayerStat* stat = nullptr) {
    dm::GameObject& camObject = engine->CreateObject("camera");
    camera = &camObject.AddComponent<CameraControler>();
    camera->followX = false;
    camera->followY = false;
    mech = &engine->Instantiate(MakeMechTemplate(content), {0, 0, 0});
    player = mech->GetComponent<Player>();
    controler = mech->GetComponent<PlayerControler>();
    foot = mech->GetComponentInChildren<JumpChecker>();
    body = mech->GetComponent<dm::RigidBody>();
    body->setUseGravity(false);
    gui = &engine->CreateObject("gui").AddComponent<GuiManager>();
    gui->setEnabled(false);  // the tests set the control states themselves
    JoinBattle(*player, manager, stat, gui, camera, content->startSlot);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  float X() const { return mech->transform().position().x; }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  std::shared_ptr<const MechContent> content;
  dm::GameObject* mech = nullptr;
  Player* player = nullptr;
  PlayerControler* controler = nullptr;
  JumpChecker* foot = nullptr;
  dm::RigidBody* body = nullptr;
  GuiManager* gui = nullptr;
  CameraControler* camera = nullptr;
};

}  // namespace dunmarch
