#pragma once
// A battle on a bare engine for the robot tests: the real mech standing at
// the origin without gravity, a battle manager on a level row whose
// modifiers are all 1, and robots made by hand or from the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "tests/player/mech_fixture.h"
#include "tests/support/battle_probe.h"

namespace dunmarch {

class RobotFixture : public MechFixture {
 protected:
  void SetUp() override {
    MechFixture::SetUp();
    GlobalData::curLevel = 0;
    GlobalData::curMode = GlobalData::kKillMode;
    LevelDiffData row;
    row.killModeTotal = 1000;
    dm::GameObject& o = engine->CreateObject("manager");
    engine->BeginBatch();
    manager = &AddBattleManager(o);
    SetLevelRows(*manager, {row});
    engine->EndBatch();
    Build(manager);
    Enemy::manager = manager;
    Enemy::playerTF = mech;
    Enemy::player = player;
  }
  void TearDown() override {
    MechFixture::TearDown();
    Enemy::ClearShared();
  }

  // A robot of kind K: a 1 x 1 box body without gravity on the robots' layer.
  template <typename K>
  K& MakeRobot(const glm::vec3& at, float mass = 1.0f) {
    dm::GameObject& o = engine->CreateObject("robot");
    o.setTag("Enemy");
    o.setLayer(9);
    o.transform().setPosition(at);
    dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
    body.setMass(mass);
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    o.AddComponent<dm::BoxCollider>();
    K& k = o.AddComponent<K>();
    k.myTF = &o;
    k.myBody = &body;
    return k;
  }

  BattleServices* manager = nullptr;
};

}  // namespace dunmarch
