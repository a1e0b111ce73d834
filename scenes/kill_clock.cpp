/*
 * Times how long one weapon takes to kill one robot in a real battle run at a fixed frame length.
 * Build arms the store, loads the scene, clears its enemies and places the robot; each Step then
 * aims, fires and runs one frame. TimeToKill repeats Step until it returns false or the limit
 * passes. Time is the engine's game time, not wall time.
 */
#include "scenes/kill_clock.h"

#include "autoplay/desktop_hands.h"

#include <string>

#include "battle/game_manager.h"
#include "enemies/enemy.h"
#include "game/common.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "scenes/game_content.h"
#include "screens/first_start.h"
#include "weapons/gun.h"

namespace dunmarch {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The robot stays however far it is pushed.
constexpr float kNeverStrays = 1e6f;

// Runs after the first start has filled the store and before the scene loads, so the mech is built
// with this weapon and its upgrades.
void StoreArming(dm::KeyValueStore& store, const GameContent& content, const KillClockSetup& s) {
  using SavedKeys::Indexed;
  store.SetInt(Indexed(SavedKeys::kGunHave, s.record), 1);
  store.SetInt(Indexed(SavedKeys::kGunUpgrade1Level, s.record), s.upgrade);
  store.SetInt(Indexed(SavedKeys::kGunUpgrade2Level, s.record), s.upgrade);
  const WeaponRecordContent* rec = content.weapons->Find(s.record);
  // A starting count of -1 leaves the ammo entry alone; otherwise the weapon gets its record's
  // full load. The record number must be a valid index here.
  const int start = content.firstStart.intiAmmo[static_cast<size_t>(s.record)];
  if (rec != nullptr && start != -1 && rec->maxAmmo > 0)
    store.SetInt(Indexed(SavedKeys::kGunAmmo, s.record), rec->maxAmmo);
}

// Slots and record numbers differ, so the guns are searched; -1 means the mech carries no gun of
// that record.
int SlotOf(const Player& mech, int record) {
  for (size_t slot = 0; slot < mech.gunSpt.size(); ++slot) {
    const Gun* gun = mech.gunSpt[slot].get();
    if (gun != nullptr && RecordOf(*gun) == record) return static_cast<int>(slot);
  }
  return -1;
}

// Aiming and the reach test share this point. Without a collider it falls back to the object's
// position.
glm::vec3 BodyCentre(const dm::GameObject& o) {
  if (const dm::Collider* c = o.GetComponent<dm::Collider>()) return c->bounds().center();
  return o.transform().position();
}

// Measures in the x-y plane, so depth does not count, and allows half a unit extra: a maxDis of 8
// reaches 8.5.
bool InReach(const dm::GameObject& target, const Gun& gun) {
  const dm::GameObject* muzzle = gun.firePosTF.get();
  const glm::vec3 from =
      muzzle != nullptr ? muzzle->transform().position() : gun.transform().position();
  glm::vec3 d = BodyCentre(target) - from;
  d.z = 0.0f;
  return glm::length(d) <= gun.maxDis + 0.5f;
}

}  // namespace

// A gun without weapon data counts as record 0.
int RecordOf(const Gun& gun) {
  const StandardWeaponData* data = gun.myStandardData.get();
  return data != nullptr ? data->index : 0;
}

// Returns false as soon as a step fails; Step may be used only after a true result. The engine is
// kept by pointer and must outlive the clock.
bool KillClock::Build(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                      const KillClockSetup& setup) {
  engine_ = &engine;
  dm::log::SetQuiet(true);
  engine.SetApp(std::make_unique<dm::AppServices>(dm::AppConfig{}));
  // Seeded before the scene is built, so the battle's own random draws follow from the setup's
  // seed.
  engine.random().Seed(setup.seed);
  RunFirstStart(engine.store(), content->firstStart, 0);
  engine.store().SetInt(SavedKeys::kRetardLookPlayTut, 1);
  StoreArming(engine.store(), *content, setup);
  GlobalData::controlType = 2;  // keys and mouse
  dm::LaunchOptions launch;
  launch.level = setup.level;
  launch.mode = GlobalData::kKillMode;
  std::string error;
  if (!SetUpBattle(engine, launch, content, error)) {
    dm::log::Error(error);
    return false;
  }
  engine.LoadSceneNow("maingame");
  engine.RunFrame(kFrame);
  dm::GameObject* managerObject = engine.FindObject("GameManager");
  GameManager* manager = managerObject ? managerObject->GetComponent<GameManager>() : nullptr;
  Player* mech = manager != nullptr ? manager->player.get() : nullptr;
  if (mech == nullptr) return false;
  mech_ = mech;
  // The spawner is stopped before the enemies are removed, so it cannot replace them; the count
  // below relies on this.
  if (dm::GameObject* spawner = engine.FindObject("EnemyCreater")) spawner->SetActive(false);
  for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) engine.Destroy(*o);
  mech->isGod = true;
  const int slot = SlotOf(*mech, setup.record);
  if (slot < 0) return false;
  // A gun already in hand is left as it is; switching puts the old one away first.
  if (slot != mech->curGunIndex) {
    mech->DontUseCurGun();
    mech->UseThisGun(slot);
  }
  gun_ = mech->gunSpt[static_cast<size_t>(slot)];
  engine.RunFrame(kFrame);
  glm::vec3 at = mech->transform().position();
  at.x += setup.ahead;
  at.y = 0.0f;  // the start piece's walk line
  at.z = 0.0f;
  manager->GenEnemy(setup.robotType, at);
  // The clock starts before the robot's first frame, so that frame is part of the measured time.
  placed_ = engine.time().timeSinceLevelLoad();
  engine.RunFrame(kFrame);
  std::vector<dm::GameObject*> robots = engine.FindObjectsWithTag("Enemy");
  // Any other number would mean the shots and the time might belong to a different robot.
  if (robots.size() != 1) return false;
  robot_ = robots.front();
  Enemy* enemy = robot();
  if (enemy == nullptr) return false;
  enemy->selfDestroyDis = kNeverStrays;
  return gun_.get() != nullptr;
}

Enemy* KillClock::robot() const {
  dm::GameObject* o = robot_.get();
  return o != nullptr ? o->GetComponent<Enemy>() : nullptr;
}

Gun* KillClock::gun() const {
  return gun_.get();
}

Player* KillClock::mech() const {
  return mech_.get();
}

// Game seconds since the robot was placed, or 0 before Build.
float KillClock::Seconds() const {
  return engine_ != nullptr ? engine_->time().timeSinceLevelLoad() - placed_ : 0.0f;
}

// Returns false without running a frame once the robot is gone or dead, so noticing a kill adds no
// time.
bool KillClock::Step() {
  Enemy* e = robot();
  Gun* gun = gun_.get();
  if (e == nullptr || !e->imAlive || gun == nullptr) return false;
  DesktopWants wants;
  if (dm::Camera* camera = engine_->Get<dm::Renderer>().mainCamera()) {
    wants.pointerKnown = true;
    wants.pointer =
        camera->WorldToScreenPoint(BodyCentre(e->gameObject()), engine_->app().screenSize());
  }
  // Out of reach the trigger is released and FireRhythm is not asked at all.
  wants.fire = InReach(e->gameObject(), *gun) && FireRhythm(*gun, hands_.firing());
  hands_.Act(*engine_, wants);
  engine_->RunFrame(kFrame);
  return true;
}

KillClockResult TimeToKill(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                           const KillClockSetup& setup) {
  KillClockResult out;
  KillClock clock;
  if (!clock.Build(engine, std::move(content), setup)) return out;
  out.built = true;
  // Read after Build, so only rounds spent during the timed steps are counted.
  const float roundsAtStart = clock.gun()->ammo;
  // If the limit passes first, `killed` stays false and `seconds` is at or just over the limit.
  while (clock.Seconds() < setup.limitSeconds) {
    if (!clock.Step()) {
      out.killed = true;
      break;
    }
  }
  out.seconds = clock.Seconds();
  // With unlimited ammo there is no count to subtract, so `rounds` keeps its default.
  if (roundsAtStart != Gun::kUnlimited) out.rounds = roundsAtStart - clock.gun()->ammo;
  return out;
}

}  // namespace dunmarch
