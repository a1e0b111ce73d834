#pragma once
// The cannon: a ground robot that fights at range. It rolls toward the mech
// until it is in firing distance, fires one shell (or a volley from all its
// barrels) one second (divided by the speed factor) after each choice to
// fire, backs off when the mech comes too close and turns when the mech gets
// behind it. Each shell flies from its barrel's pivot through the muzzle.
// Destroyed, it pays its reward, bursts into scrap and is gone at once.
//
// Action table rows: 0 approach (far), 1 fire (middle), 2 back off (near),
// 3 turn. The creation step jitters the boundaries between rows 0, 1 and 2
// so cannons of one type stop at different distances.
#include <string>
#include <vector>

#include "enemies/enemy.h"

namespace dunmarch {

struct RobotKind;

class Canon : public Enemy {
 public:
  static constexpr float kFlareSeconds = 0.03f;

  dm::ObjectRef firePos;
  dm::ObjectRef fireDir;
  bool mulitBullet = false;
  std::vector<dm::ObjectRef> firePoss;
  std::vector<dm::ObjectRef> fireDirs;
  dm::ObjectRef shootFlare;
  int bulletType = 1;
  float bulletSpeed = 2.5f;
  // Clip names of the rolling and the recoil, played when they exist.
  std::string rollAnimName;
  std::string fireAnimName;

  void StartMore() override;
  void DoAction() override;
  void ChangeToAction(int index) override;
  void Die() override;
  void LeaveCurAction() override;
  // A hit shakes the turret (its flinch clip).
  void HitMore() override;
  void Update() override;
  // Shows the muzzle flash for kFlareSeconds of game time. Counted down by
  // the cannon itself rather than by a timed routine, so a shot allocates
  // nothing.
  void ShowShootFlare();

 private:
  bool StillIn(int row);
  void Fire();

  float flareLeft_ = 0.0f;
};

// The kind as catalogue entries name it ("Canon"): the reader of its own
// fields and its set-up, registered by `RegisterRobotKinds`.
RobotKind CanonKind();

}  // namespace dunmarch
