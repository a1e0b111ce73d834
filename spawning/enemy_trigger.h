#pragma once
// A placed spawn trigger: once something touches it, it releases its list of
// robots at its spawn point one after another, `brushDelay` seconds apart.
// The counter moves on before it is used, so entry 0 of the list is never
// released: a list of n entries releases n - 1 robots. A one-time trigger is
// removed after its run; another is ready for the next touch.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class Collider;
struct Collision;
}  // namespace dm

namespace dunmarch {

class BattleServices;

class EnemyTrigger : public dm::Component {
 public:
  // Set by the battle manager when the battle starts.
  static dm::Ref<BattleServices> gameManager;

  bool isOneTimeUse = false;
  bool isActive = false;
  dm::ObjectRef brushPos;
  std::vector<int> enemyArray;
  int curEnemy = 0;
  float brushDelay = 0.1f;
  float curBrushDelay = 0.1f;

  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  // Placed triggers are volumes the mech walks through.
  void OnTriggerEnter(dm::Collider& other) override;

  static void ClearShared();
};

// Three lists of enemy types for trying robots out (flying only, walking
// only, both). Nothing in the battle reads them.
class EnemyWaveData : public dm::Component {
 public:
  std::vector<int> test_flyonly;
  std::vector<int> test_walkonly;
  std::vector<int> test_flyandwalk;
  std::vector<int> temparray;

  // 0, 1 or 2 selects a list and keeps it in temparray; any other index
  // returns the list selected last.
  const std::vector<int>& selectArrayFromIndex(int arrayIndex);
};

}  // namespace dunmarch
