#pragma once
// The one battle manager of the "maingame" scene. It applies the level's
// difficulty when the battle starts, counts kills and money, checks the goal
// each frame and writes the progress text, ends the battle in a win or a
// loss, and credits the battle's money to the store when the scene ends,
// however the battle was left.
//
// The parts of the battle reach it through `BattleServices`, which it
// implements; only the scene assembly, the autoplayer, tests, benchmarks and
// tools include this header.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/battle_effects.h"
#include "game/battle_services.h"
#include "game/enemy_data.h"
#include "game/enemy_spawner.h"
#include "game/level_diff_data.h"
#include "game/projectile_pool.h"
#include "game/projectile_seams.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/physics/physics_types.h"

namespace dm {
class ScreenText;
class Transform;
}  // namespace dm

namespace dunmarch {

class CameraControler;
class GuiManager;
class Player;
class PlayerStat;
class ammoBar;

// Its effect emitters are its `BattleEffects`.
class GameManager : public BattleServices, public BattleEffects {
 public:
  // Scene references.
  dm::ObjectRef playerTF;  // the mech's object, or the walking stand-in during development
  dm::Ref<Player> player;
  dm::Ref<PlayerStat> playerStat;
  dm::Ref<GuiManager> guiManager;
  dm::Ref<CameraControler> mainCameraControler;
  dm::Ref<EnemySpawner> enemyCreater;
  dm::Ref<EnemyData> enemyData;
  dm::ObjectRef enemyParentTF;
  dm::ObjectRef resultWindow;
  dm::ObjectRef reviveWindow;
  // The ammo readout of the weapon in hand, placed by the battle HUD.
  dm::Ref<dm::ScreenText> bulletCountText;
  dm::Ref<ammoBar> playerUsingWeaponAmmoBarSpt;

  // Physics layers: what the player's hit-scan weapons hit, and what missile
  // blasts and flying bombs react to. Handed to the weapon classes at start.
  dm::LayerMask playerGunMask = 0;
  dm::LayerMask enemyMask = 0;

  std::vector<LevelDiffData> levelDiffDatas;
  std::vector<int> weaponIndexArray;

  // Goal and score.
  bool isWin = false;
  int curKill = 0;
  int totalKill = 0;
  float curRun = 0.0f;
  float totalRun = 0.0f;
  float curSurv = 0.0f;
  float totalSurv = 0.0f;
  int thisLevelMoney = 0;

  float newEnemyZOffset = 0.1f;

  dm::Template bonusTemplate;  // without a build function nothing drops
  float bonusRate = 0.0f;
  int bonusMoney = 0;

  std::array<std::string, 2> winTitleString{"YOU WIN", "战斗胜利"};
  std::array<std::string, 2> loseTitleString{"YOU LOSE", "战斗失败"};

  // Projectile templates, supplied by the weapon and robot parts; a template
  // without a build function is absent.
  std::vector<dm::Template> playerBulletTemplate;
  dm::Template missileTemplate;
  std::vector<dm::Template> enemyBulletTemplate;
  // The projectile made last by each service, for its flight.
  FlightRef<PlayerBulletBase> newPlayerBulletSpt;
  FlightRef<MissileBase> newMissileSpt;
  FlightRef<EnemyBulletBase> newBulletSpt;
  // Spent projectiles, woken again by the next shot of their template.
  ProjectilePool playerBulletPool;
  ProjectilePool missilePool;
  ProjectilePool enemyBulletPool;

  // What the progress text shows, and the result window's title and lines,
  // kept for the interface that draws them.
  std::string progressString;
  std::string resultTitle;
  std::string resultText;

  // Every battle starts with this weapon slot in hand: the mech's
  // "startSlot" (content/mech/mech.json), handed over by the scene.
  int startWeaponSlot = 4;

  // Battle start: the mech gets its links, health and shield, then its
  // weapons with the start slot in hand. Both run when the manager starts, once every
  // object of the scene has woken: the mech's value tables, its stored
  // weapons and the HUD's bars are only ready then.
  void GenPlayer();
  void GenPlayerWeapon(const std::vector<int>& indexArray);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void CheckWin();
  void OneDown(int money, const glm::vec3& pos) override;
  void GenEnemy(int enemyIndex, const glm::vec3& enemyPos) override;
  void SetUpLevelDiffcult();
  dm::Routine WinLogic();
  void LoseLogic() override;
  dm::Routine ReviveLogic() override;

  // Effect calls: each moves its kind's emitter to the event and emits.
  void CallGunLine(const dm::Transform& firepos, float length) override;
  void CallGunLine(const dm::Transform& firepos, const glm::vec3& dir, float length) override;
  void CallLaserLine(const dm::Transform& firepos, const glm::vec3& dir, float length) override;
  void CallGaussLine(const dm::Transform& firepos, const glm::vec3& dir, float length) override;
  void CallGunFire(int type, const dm::Transform& firepos) override;
  void CallGunHit(const glm::vec3& hitpos, const glm::vec3& hitdir, int patcount) override;
  void CallGunHit(const glm::vec3& hitpos, int patcount) override;
  void callMissileSmoke(const dm::Transform& smokepos) override;
  void callMissileExplo(const dm::Transform& explopos) override;
  void callMissileTag(const dm::Transform& tagpos, float size) override;
  void CallGunShell(const dm::Transform& shellpos) override;
  void CallGunShell(const dm::Transform& shellpos, int index) override;
  void CallGunShell(const glm::vec3& shellpos, const glm::vec3& shellDir, int index) override;
  void CallScrap(int type, const dm::Transform& scrappos, int amount) override;
  void CallDamageSpark(const glm::vec3& pos, const glm::vec3& dir) override;
  void CallSawSpark(const dm::Transform& pos) override;
  void CallButLight(int type, const glm::vec3& pos) override;
  void CallExplo(int type, const glm::vec3& pos, const glm::vec3& speed) override;
  void CallEnemyMissileSmoke(const glm::vec3& pos, const glm::vec3& dir) override;
  void CallEnemyFlame(const glm::vec3& pos, const glm::vec3& dir) override;
  void CallBonusPat(const glm::vec3& pos) override;

  // Projectile calls: a copy of the template with its damage filled in.
  void GenPlayerBullet(int type, const dm::Transform& firepos, float damage, float spread,
                       float cr) override;
  void GenMissile(const dm::Transform& firepos, const glm::vec3& firedir, float damage,
                  const dm::Transform* missilertarget, float radius) override;
  void GenEnemyBullet(int index, const dm::Transform& firepos, float damage, float speed,
                      float power) override;
  void GenEnemyBullet(int index, const dm::Transform& firepos, const dm::Transform& gunroot,
                      float damage, float speed, float power) override;
  // A projectile that has ended goes back to the rack of its template; one
  // the manager did not make is removed.
  void ParkPlayerBullet(PlayerBulletBase& bullet) override;
  void ParkMissile(MissileBase& missile) override;
  void ParkEnemyBullet(EnemyBulletBase& shot) override;
  // The revive's clean-up: every robot removed, every robot shot ended
  // without its explosion and back in its rack (a shot the manager did not
  // make is removed). Not kills: no count, no money, no pickup.
  void ClearField() override;

  void PlayerEatMoney(int big) override;
  // A count of -1 (unlimited) shows no number and a nearly full bar.
  void ChangeBulletText(float count, float maxAmmo) override;
  void MainCameraShake(float shakePow) override;
  void MainCameraWeaponShake(float shakePow) override;
  void MainCameraHitShake() override;

  const EnemyData* EnemyCatalogue() const override { return enemyData.get(); }
  const std::string& ProgressString() const override { return progressString; }

  // The row of the level being fought.
  const LevelDiffData& CurrentRow() const;
  // The battle's money times 1 + the level's money factor, worked out on
  // the factor as written (0.7, not the float just below it): the store is
  // credited the product truncated, the result window shows it rounded half
  // to even, so the two agree whenever the product is whole.
  static int64_t CreditedMoney(int money, float moneyMulit);
  static int64_t ShownMoney(int money, float moneyMulit);
  // Nearest whole number, ties to the even neighbour, printed without a fraction.
  static std::string RoundedText(float value);

 private:
  int LevelIndex() const;
  std::string ResultMoneyText() const;
  // The result window's lines into resultText; `gain` null for a lost battle.
  void WriteResultText(int occupied, const int* gain);
  void StartWin();
  void ShowResult(const std::string& title, const std::string& text);
  void AddLifetimeKills();
  void GiveFlashesTheirOwnMaterials();
  // The weapon and projectile classes' shared references to this battle.
  void ShareWithWeapons();
  // A woken or new copy from `pool`'s rack `index`, or null (logged) when
  // there is no such template.
  dm::GameObject* TakeProjectile(ProjectilePool& pool, const dm::Template* tmpl,
                                 const glm::vec3& pos, const glm::quat& rotation, const char* what,
                                 int index);
  void ParkProjectile(ProjectilePool& pool, PooledProjectile& shot, size_t templates);
  void LaunchEnemyBullet(int index, const glm::vec3& pos, const glm::quat& rotation, float damage,
                         float speed, float power);

  std::vector<dm::GameObject*> fieldScratch_;  // the revive's clean-up lists into it
};

}  // namespace dunmarch
