/*
 * Puts static fields of the game's classes back to fixed starting values, by assigning them here
 * or by calling a class's own reset function. Its text matters as much as its effect, since the
 * scan in class_wide_state_test.cpp reads this source. A field counts as reset when its qualified
 * name is followed by one space and an equals sign. Otherwise the scan follows the argument-free
 * reset calls of the field's class into the .cpp beside its header and looks for the assignment
 * there.
 */
#include "tests/support/class_wide_state.h"

#include "audio/sound_manager.h"
#include "autoplay/demo_battle.h"
#include "battle/bonus.h"
#include "battle_ui/gui_manager.h"
#include "battle_ui/stupid_flying_weapon_but.h"
#include "controls/control_bindings.h"
#include "controls/menu_steps.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/enemy_weapon.h"
#include "enemies/fly_bomb.h"
#include "game/common.h"
#include "game/global_data.h"
#include "platform/core/log.h"
#include "screens/level_select_manager.h"
#include "screens/menu_manager.h"
#include "screens/option_manager.h"
#include "screens/upgrade_manager.h"
#include "services/game_center_manager.h"
#include "spawning/enemy_random_creater.h"
#include "spawning/enemy_trigger.h"
#include "weapons/gun.h"
#include "weapons/missile.h"
#include "weapons/player_bullet.h"
#include "world/slider.h"

namespace dunmarch {

void ResetClassWideState() {
  GlobalData::ResetAll();  // GlobalData::sound2D and the settings
  Gun::ClearShared();      // Gun::manager, Gun::player, Gun::playerGunMask, Gun::playerWeaponAnchor
  Enemy::ClearShared();    // Enemy::playerTF, Enemy::player, Enemy::manager, Enemy::hitSoundFrame
  // A direct assignment needs the class name spelled out, because the scan matches class and field
  // together.
  EnemyBullet::player = nullptr;
  EnemyBullet::manager = nullptr;
  EnemyWeapon::manager = nullptr;
  EnemyWeapon::playerTF = nullptr;
  FlyBomb::enemyMask = 0;
  PlayerBullet::manager = nullptr;
  Missile::manager = nullptr;
  Missile::enemyMask = 0;
  stupidFlyingWeaponBut::manager = nullptr;
  GuiManager::weaponButFlyRate = 0.0f;
  GuiManager::controlphase = Common::FIGHT_STATS;
  ControlBindings::Reset();
  // A fresh value-initialized object replaces the whole tuning, so a member added to
  // MenuStepTuning is covered without another line here.
  MenuSteps::tuning = MenuStepTuning{};
  MenuManager::controlphase = 0;
  OptionManager::controlphase = 0;
  LevelSelectManager::curLevel = 0;
  LevelSelectManager::controlphase = 0;
  UpgradeManager::iconpos = 0.0f;
  UpgradeManager::iconCount = 0.0f;
  UpgradeManager::controlphase = 0;
  SoundManager::control = nullptr;
  GameCenterManager::instance = nullptr;
  Slider::ClearShared();
  DemoStore::Reset();                 // DemoStore::parked_
  Bonus::ClearShared();               // Bonus::player, Bonus::manager
  EnemyRandomCreater::ClearShared();  // EnemyRandomCreater::manager
  // The Slider names trailing this line belong to the Slider reset call further up.
  EnemyTrigger::ClearShared();        // EnemyTrigger::gameManager  // Slider::playerControler,
                                      // Slider::tempRB, Slider::tempEnemy
  dm::log::SetQuiet(false);
}

}  // namespace dunmarch
