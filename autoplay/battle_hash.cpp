/*
 * Folds a running battle into one 64-bit number by feeding the clock, the mechs, the manager's
 * counters and the robots through a byte-wise hash. Each value is mixed into the result of those
 * before it, so the order of the calls matters as much as the values. The battle is only read,
 * never changed.
 */
#include "autoplay/battle_hash.h"

#include <cstring>

#include "battle/game_manager.h"
#include "enemies/enemy.h"
#include "platform/core/engine.h"
#include "player/player.h"
#include "weapons/gun.h"

namespace dunmarch {

namespace {

// FNV-1a over the bytes of each value.
class Hasher {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  void Add(float v) {
    // -0 and 0 are the same place.
    if (v == 0.0f) v = 0.0f;
    // The hash works on bytes, so the float's exact bit pattern is copied out; even a tiny
    // rounding difference feeds in different bytes.
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(&bits, sizeof bits);
  }
  void Add(int v) { Add(&v, sizeof v); }
  void Add(const glm::vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

uint64_t BattleStateHash(const dm::Engine& engine) {
  Hasher h;
  h.Add(engine.time().time());
  for (dm::GameObject* o : engine.FindObjectsWithTag("Player")) {
    const Player* mech = o->GetComponent<Player>();
    if (mech == nullptr) continue;
    h.Add(o->transform().position());
    h.Add(mech->HP);
    h.Add(mech->shield);
    h.Add(mech->curGunIndex);
    for (const dm::Ref<Gun>& gun : mech->gunSpt) {
      if (const Gun* g = gun.get()) h.Add(g->ammo);
    }
  }
  if (dm::GameObject* o = engine.FindObject("GameManager")) {
    if (const GameManager* m = o->GetComponent<GameManager>()) {
      h.Add(m->curKill);
      h.Add(m->thisLevelMoney);
      h.Add(m->curRun);
      h.Add(m->curSurv);
      h.Add(m->isWin ? 1 : 0);
    }
  }
  // Robots are added in the order the engine returns them, so the same robots in another order
  // feed the hash differently.
  for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) {
    const Enemy* e = o->GetComponent<Enemy>();
    if (e == nullptr) continue;
    h.Add(o->transform().position());
    h.Add(e->HP);
  }
  return h.value();
}

}  // namespace dunmarch
