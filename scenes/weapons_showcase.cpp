#include "scenes/weapons_showcase.h"

#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "enemies/enemy.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/game_content.h"
#include "scenes/maingame_scene.h"
#include "weapons/gun.h"

namespace dunmarch {

namespace {

// The lineup: robot type and distance ahead of the mech. Walkers come to
// the mech (the saw's reach), the flier hovers in the rifles' line.
struct Placed {
  int type;
  float ahead;
};
constexpr Placed kLineup[] = {{6, 4.5f}, {5, 6.5f}, {0, 8.5f}, {4, 7.5f}};
constexpr float kToughness = 1e7f;  // hit points: every hit shows, none fells

class WeaponShowcaseDirector : public dm::Component {
 public:
  dm::Ref<GameManager> manager;
  // The weapon keys as stored when the scene was built, written back last.
  std::vector<std::pair<std::string, int>> storedKeys;

  void Update() override {
    if (!armed_) Arm();
    if (!placed_) {
      Place();
      return;
    }
    if (!toughened_) Toughen();
  }

  // Created after the mech, so this runs after its weapons stored their counts.
  void OnDestroy() override {
    dm::KeyValueStore& store = engine().store();
    for (const auto& [key, value] : storedKeys) store.SetInt(key, value);
  }

 private:
  void Arm() {
    armed_ = true;
    Player* mech = Enemy::player.get();
    if (mech == nullptr) return;
    mech->isGod = true;
    for (const dm::Ref<Gun>& ref : mech->gunSpt) {
      Gun* gun = ref.get();
      if (gun == nullptr) continue;
      gun->have = 1;
      if (gun->ammo != Gun::kUnlimited) gun->ammo = gun->maxAmmo;
    }
    const size_t slot = static_cast<size_t>(mech->curGunIndex);
    if (Gun* held = slot < mech->gunSpt.size() ? mech->gunSpt[slot].get() : nullptr)
      held->RefleshBulletCount();
  }

  void Place() {
    placed_ = true;
    GameManager* m = manager.get();
    dm::GameObject* mech = Enemy::playerTF.get();
    if (m == nullptr || mech == nullptr) return;
    for (const Placed& p : kLineup) {
      glm::vec3 at = mech->transform().position();
      at.x += p.ahead;
      at.y = 0.0f;  // the start piece's walk line
      at.z = 0.0f;
      m->GenEnemy(p.type, at);
    }
  }

  // A frame after they are made, once their own start-up set their health.
  void Toughen() {
    toughened_ = true;
    for (dm::GameObject* o : engine().FindObjectsWithTag("Enemy")) {
      Enemy* e = o->GetComponent<Enemy>();
      if (e == nullptr) continue;
      e->HPMax = e->HP = kToughness;
      e->selfDestroyDis = 1e6f;
    }
  }

  bool armed_ = false;
  bool placed_ = false;
  bool toughened_ = false;
};

}  // namespace

void RegisterWeaponShowcase(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                            const MaingameOptions& options) {
  engine.RegisterScene("maingame_weapons", [content, options](dm::Engine& e) {
    std::vector<std::pair<std::string, int>> stored;
    dm::KeyValueStore& store = e.store();
    for (int i = 0; i < 10; ++i) {
      const std::string key = SavedKeys::Indexed(SavedKeys::kGunAmmo, i);
      stored.emplace_back(key, store.GetInt(key, 0));
    }
    // No first-battle help pages over the fight.
    store.SetInt(SavedKeys::kRetardLookPlayTut, 1);
    BuildMaingame(e, *content, options);
    if (dm::GameObject* spawner = e.FindObject("EnemyCreater")) spawner->SetActive(false);
    WeaponShowcaseDirector& d =
        e.CreateObject("weapon showcase").AddComponent<WeaponShowcaseDirector>();
    d.manager = e.FindObject("GameManager")->GetComponent<GameManager>();
    d.storedKeys = std::move(stored);
  });
}

}  // namespace dunmarch
