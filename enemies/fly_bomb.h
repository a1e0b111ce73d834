#pragma once
// The flying bomb. Unarmed it hovers in a band of heights above the mech and
// drifts forward; in its arming zone it waits out cool-down 0, shows its
// armed picture (texture offset x 0.5) and moves to layer 17, then dives at
// the mech and bursts on touching it (no kill, no money). Shot down, it
// bursts where it is and its blast hurts the robots around it, never the
// mech. Thrust is a force of `turboForce` x frame time along a direction.
//
// Action table rows: 0 dive (armed only), 1 arm, 2 hover (unarmed only), 3 turn.
#include <string>

#include <glm/glm.hpp>

#include "enemies/enemy.h"
#include "platform/physics/physics_types.h"

namespace dm {
class MeshRenderer;
struct Collision;
}  // namespace dm

namespace dunmarch {

struct RobotKind;

class FlyBomb : public Enemy {
 public:
  static constexpr int kArmedLayer = 17;
  static constexpr int kBlastExplosion = 5;

  // The robots' layers, searched by the blast; set when the battle starts.
  static dm::LayerMask enemyMask;

  float range = 0.3f;
  float power = 5.0f;
  glm::vec2 allowHeight{0.5f, 1.0f};
  float turboForce = 100.0f;
  dm::Ref<dm::MeshRenderer> animRenderer;
  bool readyToExplo = false;
  // Clips of the arming shake and the dive, played when they exist.
  std::string armAnimName;
  std::string diveAnimName;

  void StartMore() override;
  bool CheckAction(int row) override;
  void DoAction() override;
  void ChangeToAction(int index) override;
  void Die() override;
  void LeaveCurAction() override;
  // A hit jolts it (its flinch clip).
  void HitMore() override;
  void OnCollisionEnter(const dm::Collision& collision) override;

 private:
  void Push(const glm::vec3& dir, float factor = 1.0f);
  void KeepHeight();
  bool StillIn(int row);
  void Blast();
  glm::vec3 BurstPoint() const;
};

// The kind as catalogue entries name it ("FlyBomb"): the reader of its own
// fields and its set-up, registered by `RegisterRobotKinds`.
RobotKind FlyBombKind();

}  // namespace dunmarch
