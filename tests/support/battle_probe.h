#pragma once
// The battle manager as tests that build and drive a battle reach it: made,
// or found on the scene's "GameManager" object, as the `BattleServices` the
// battle's parts call, with what such a test hands it or reads back (level
// rows, templates, the score, the newest projectiles, the effect emitters).
// Only battle_probe.cpp includes the manager's header, so a change to the
// manager recompiles it and the manager's own tests, not every battle test.
#include <string>
#include <vector>

#include "game/battle_services.h"
#include "game/projectile_pool.h"
#include "platform/core/template.h"
#include "platform/physics/physics_types.h"

namespace dm {
class GameObject;
class ScreenText;
}  // namespace dm

namespace dunmarch {

struct BattleEffects;
class CameraControler;
class EnemyBulletBase;
class EnemyData;
class EnemySpawner;
class GuiManager;
class MissileBase;
class Player;
class PlayerBulletBase;
struct LevelDiffData;
class ammoBar;

// A new battle manager on `o`.
BattleServices& AddBattleManager(dm::GameObject& o);
// The battle manager on `o`, or null when it has none.
BattleServices* BattleManagerOn(dm::GameObject* o);

// What the scene assembly hands the manager.
void SetLevelRows(BattleServices& m, std::vector<LevelDiffData> rows);
// The level rows in place, for a test that changes one after the scene is built.
std::vector<LevelDiffData>& LevelRowsOf(BattleServices& m);
void SetEnemyCatalogue(BattleServices& m, EnemyData* data);
void SetMech(BattleServices& m, Player* mech, dm::GameObject* mechObject);
void SetMasks(BattleServices& m, dm::LayerMask playerGunMask, dm::LayerMask enemyMask);
void SetAmmoText(BattleServices& m, dm::ScreenText* text);
void SetSpawner(BattleServices& m, EnemySpawner* spawner);
void SetPlayerShotTemplates(BattleServices& m, std::vector<dm::Template> bullets,
                            dm::Template missile);
void SetRobotShotTemplates(BattleServices& m, std::vector<dm::Template> shots);

// What it was handed, or has made.
const std::vector<dm::Template>& PlayerBulletTemplates(const BattleServices& m);
const dm::Template& MissileTemplate(const BattleServices& m);
const std::vector<dm::Template>& RobotShotTemplates(const BattleServices& m);
const dm::Template& BonusTemplate(const BattleServices& m);
const EnemyData* EnemyCatalogueOf(const BattleServices& m);
EnemySpawner* SpawnerOf(const BattleServices& m);
Player* MechOf(const BattleServices& m);
GuiManager* HudOf(const BattleServices& m);
CameraControler* CameraOf(const BattleServices& m);
dm::ScreenText* AmmoTextOf(const BattleServices& m);
ammoBar* AmmoBarOf(const BattleServices& m);
const LevelDiffData& CurrentRowOf(const BattleServices& m);
dm::GameObject* ResultWindowOf(const BattleServices& m);

// The effect emitters.
BattleEffects& EffectsOf(BattleServices& m);

// The score.
int Kills(const BattleServices& m);
int KillGoal(const BattleServices& m);  // in the kill goal
int LevelMoney(const BattleServices& m);
bool Won(const BattleServices& m);
float Survived(const BattleServices& m);  // seconds, in the survival goal
float RunSoFar(const BattleServices& m);  // metres, in the distance goal
float TotalRun(const BattleServices& m);
const std::string& ResultTitle(const BattleServices& m);
const std::string& ResultText(const BattleServices& m);

// The projectile each service made last, and the robot shots' rack.
FlightRef<PlayerBulletBase>& NewestPlayerBullet(BattleServices& m);
FlightRef<MissileBase>& NewestMissile(BattleServices& m);
FlightRef<EnemyBulletBase>& NewestRobotShot(BattleServices& m);
ProjectilePool& RobotShotPool(BattleServices& m);

}  // namespace dunmarch
