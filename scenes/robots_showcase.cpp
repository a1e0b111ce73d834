/*
 * Registers a development battle scene for each enemy entry and drives it with a director
 * component. The scene callback builds the battle first, then adds the director and sets its
 * manager and type, which the spawns in Start already need. From then on Update runs three timers:
 * one holds the mech's fire, one spaces the shots and one delays the next robot once none are
 * left.
 */
#include "scenes/robots_showcase.h"

#include "battle/game_manager.h"
#include "enemies/enemy.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "scenes/game_content.h"
#include "scenes/maingame_scene.h"

namespace dunmarch {

namespace {

// Spawns robots of one type around the standing mech and, once they have
// had time to fight, shoots the nearest one ahead as a machine gun would.
class RobotShowcaseDirector : public dm::Component {
 public:
  static constexpr float kSpawnAhead = 6.0f;
  static constexpr float kSpawnBehind = -5.0f;
  static constexpr float kHoldFire = 5.0f;  // seconds of fighting before the mech answers
  static constexpr float kShotEvery = 0.12f;
  static constexpr float kShotDamage = 7.0f;
  static constexpr float kShotPush = 0.5f;

  dm::Ref<GameManager> manager;
  int type = 0;

  void Start() override {
    Spawn(kSpawnAhead);
    Spawn(kSpawnBehind);
  }

  void Update() override {
    const float dt = engine().time().deltaTime();
    clock_ += dt;
    sinceShot_ += dt;
    // idle_ grows only while no object is tagged as an enemy; past 1.5 seconds a single robot is
    // spawned ahead. Resetting clock_ gives that robot its own five seconds of fighting before the
    // gun starts again.
    if (engine().FindObjectsWithTag("Enemy").empty()) {
      idle_ += dt;
      if (idle_ > 1.5f) {
        idle_ = 0.0f;
        clock_ = 0.0f;
        Spawn(kSpawnAhead);
      }
    }
    if (clock_ > kHoldFire && sinceShot_ >= kShotEvery) Shoot();
  }

 private:
  void Spawn(float dx) {
    GameManager* m = manager.get();
    dm::GameObject* mech = Enemy::playerTF.get();
    if (m == nullptr || mech == nullptr) return;
    glm::vec3 at = mech->transform().position();
    at.x += dx;
    at.y = 0.0f;  // the start piece's walk line
    at.z = 0.0f;
    m->GenEnemy(type, at);
  }

  void Shoot() {
    // Reset before the target search, so a try that finds nobody also waits out kShotEvery.
    sinceShot_ = 0.0f;
    dm::GameObject* mech = Enemy::playerTF.get();
    if (mech == nullptr) return;
    const glm::vec3 gun = mech->transform().position() + glm::vec3(0.9f, 1.3f, 0.0f);
    Enemy* target = nullptr;
    float best = 1e9f;
    for (dm::GameObject* o : engine().FindObjectsWithTag("Enemy")) {
      Enemy* e = o->GetComponent<Enemy>();
      const float dx = o->transform().position().x - gun.x;
      // dx is measured from the gun, 0.9 ahead of the mech: with the mech at x = 10, a robot at 16
      // has dx 5.1 and qualifies, while one at 10.5 has dx -0.4 and is passed over.
      if (e == nullptr || !e->imAlive || dx < 0.0f || dx > best) continue;
      best = dx;
      target = e;
    }
    GameManager* m = manager.get();
    if (target == nullptr || m == nullptr) return;
    const glm::vec3 hit = target->transform().position() + glm::vec3(0.0f, 0.7f, 0.0f);
    m->CallGunHit(hit, glm::normalize(hit - gun), 4);
    target->TakeHit(kShotDamage, glm::vec3(kShotPush, 0.0f, 0.0f));
  }

  float clock_ = 0.0f;
  float sinceShot_ = 0.0f;
  float idle_ = 0.0f;
};

}  // namespace

void RegisterRobotShowcases(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                            const MaingameOptions& options) {
  if (!content->robots) return;
  for (const EnemyEntry& entry : content->robots->entries()) {
    const int type = entry.type;
    // The callback runs later, so it holds its own copies of the options and the shared content
    // pointer.
    engine.RegisterScene(
        "maingame_robot_" + std::to_string(type), [content, options, type](dm::Engine& e) {
          // No first-battle help pages over the fight.
          e.store().SetInt(SavedKeys::kRetardLookPlayTut, 1);
          BuildMaingame(e, *content, options);
          RobotShowcaseDirector& d =
              e.CreateObject("robot showcase").AddComponent<RobotShowcaseDirector>();
          d.manager = e.FindObject("GameManager")->GetComponent<GameManager>();
          d.type = type;
        });
  }
}

}  // namespace dunmarch
