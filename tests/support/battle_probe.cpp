/*
 * Reaches into the concrete battle manager on behalf of tests that hold it only as BattleServices.
 * Nearly every function passes its argument through Of, which casts it to GameManager, and then
 * writes or reads one or two members. Nothing is cached here, so each call sees the manager's
 * present state.
 */
#include "tests/support/battle_probe.h"

#include <utility>

#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "player/player.h"
#include "world/camera_controler.h"

namespace dunmarch {

namespace {

// Casting to a reference throws std::bad_cast when `m` is another implementation of
// BattleServices, so a wrong object fails the test at once.
GameManager& Of(BattleServices& m) {
  return dynamic_cast<GameManager&>(m);
}

const GameManager& Of(const BattleServices& m) {
  return dynamic_cast<const GameManager&>(m);
}

}  // namespace

BattleServices& AddBattleManager(dm::GameObject& o) {
  return o.AddComponent<GameManager>();
}

// Accepts null so that the result of a FindObject call can be passed straight in.
BattleServices* BattleManagerOn(dm::GameObject* o) {
  return o == nullptr ? nullptr : o->GetComponent<GameManager>();
}

void SetLevelRows(BattleServices& m, std::vector<LevelDiffData> rows) {
  Of(m).levelDiffDatas = std::move(rows);
}

// Gives the manager's own vector, so edits take effect in place. References to its rows do not
// outlast a later SetLevelRows, which replaces the contents.
std::vector<LevelDiffData>& LevelRowsOf(BattleServices& m) {
  return Of(m).levelDiffDatas;
}

void SetEnemyCatalogue(BattleServices& m, EnemyData* data) {
  Of(m).enemyData = data;
}

// The component and its object are stored separately and not checked against each other, so the
// caller must pass a pair that belongs together.
void SetMech(BattleServices& m, Player* mech, dm::GameObject* mechObject) {
  Of(m).player = mech;
  Of(m).playerTF = mechObject;
}

void SetMasks(BattleServices& m, dm::LayerMask playerGunMask, dm::LayerMask enemyMask) {
  Of(m).playerGunMask = playerGunMask;
  Of(m).enemyMask = enemyMask;
}

void SetAmmoText(BattleServices& m, dm::ScreenText* text) {
  Of(m).bulletCountText = text;
}

void SetSpawner(BattleServices& m, EnemySpawner* spawner) {
  Of(m).enemyCreater = spawner;
}

// Replaces the whole bullet list and the missile template together; a test that changes only one
// must pass the other again.
void SetPlayerShotTemplates(BattleServices& m, std::vector<dm::Template> bullets,
                            dm::Template missile) {
  Of(m).playerBulletTemplate = std::move(bullets);
  Of(m).missileTemplate = std::move(missile);
}

void SetRobotShotTemplates(BattleServices& m, std::vector<dm::Template> shots) {
  Of(m).enemyBulletTemplate = std::move(shots);
}

const std::vector<dm::Template>& PlayerBulletTemplates(const BattleServices& m) {
  return Of(m).playerBulletTemplate;
}

const dm::Template& MissileTemplate(const BattleServices& m) {
  return Of(m).missileTemplate;
}

const std::vector<dm::Template>& RobotShotTemplates(const BattleServices& m) {
  return Of(m).enemyBulletTemplate;
}

const dm::Template& BonusTemplate(const BattleServices& m) {
  return Of(m).bonusTemplate;
}

const EnemyData* EnemyCatalogueOf(const BattleServices& m) {
  return Of(m).enemyData.get();
}

EnemySpawner* SpawnerOf(const BattleServices& m) {
  return Of(m).enemyCreater.get();
}

// Unwraps the manager's reference into a plain pointer. BattleFixture checks this one and the HUD
// for null before a test uses them.
Player* MechOf(const BattleServices& m) {
  return Of(m).player.get();
}

GuiManager* HudOf(const BattleServices& m) {
  return Of(m).guiManager.get();
}

CameraControler* CameraOf(const BattleServices& m) {
  return Of(m).mainCameraControler.get();
}

dm::ScreenText* AmmoTextOf(const BattleServices& m) {
  return Of(m).bulletCountText.get();
}

ammoBar* AmmoBarOf(const BattleServices& m) {
  return Of(m).playerUsingWeaponAmmoBarSpt.get();
}

// Asks the manager to choose the row instead of reading a member, so the result follows the
// manager's own selection.
const LevelDiffData& CurrentRowOf(const BattleServices& m) {
  return Of(m).CurrentRow();
}

dm::GameObject* ResultWindowOf(const BattleServices& m) {
  return Of(m).resultWindow.get();
}

// The manager itself serves as the BattleEffects. The conversion compiles here because
// GameManager's full definition is included, while the header only declares the type.
BattleEffects& EffectsOf(BattleServices& m) {
  return Of(m);
}

int Kills(const BattleServices& m) {
  return Of(m).curKill;
}

int KillGoal(const BattleServices& m) {
  return Of(m).totalKill;
}

int LevelMoney(const BattleServices& m) {
  return Of(m).thisLevelMoney;
}

bool Won(const BattleServices& m) {
  return Of(m).isWin;
}

float Survived(const BattleServices& m) {
  return Of(m).curSurv;
}

float RunSoFar(const BattleServices& m) {
  return Of(m).curRun;
}

float TotalRun(const BattleServices& m) {
  return Of(m).totalRun;
}

// Refers to the manager's own string, so a test comparing the title before and after an event must
// copy it first.
const std::string& ResultTitle(const BattleServices& m) {
  return Of(m).resultTitle;
}

const std::string& ResultText(const BattleServices& m) {
  return Of(m).resultText;
}

// Returns the manager's own slot, not a copy: the reference shows whatever is stored there later,
// and a test can assign to it.
FlightRef<PlayerBulletBase>& NewestPlayerBullet(BattleServices& m) {
  return Of(m).newPlayerBulletSpt;
}

FlightRef<MissileBase>& NewestMissile(BattleServices& m) {
  return Of(m).newMissileSpt;
}

FlightRef<EnemyBulletBase>& NewestRobotShot(BattleServices& m) {
  return Of(m).newBulletSpt;
}

// The manager's live pool, so whatever a test does to it affects the running battle.
ProjectilePool& RobotShotPool(BattleServices& m) {
  return Of(m).enemyBulletPool;
}

}  // namespace dunmarch
