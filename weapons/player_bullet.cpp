/*
 * Flies one straight shot: launched on the frame after it wakes, it ends at its first contact or
 * when its fuel runs out. Both ways lead through `End`, which parks the bullet and hands it to the
 * battle manager, or destroys it when there is none. `Woken` readies it again from what `Awake`
 * recorded.
 */
#include "weapons/player_bullet.h"

#include "game/battle_services.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "weapons/gun.h"
#include "weapons/shot_parking.h"

namespace dunmarch {

dm::Ref<BattleServices> PlayerBullet::manager;

void PlayerBullet::Awake() {
  startFuel_ = fuel;
  startAttacks_ = attacks;
  shotFrame_ = engine().time().frameCount();
  for (dm::MeshRenderer* r : gameObject().GetComponentsInChildren<dm::MeshRenderer>())
    pictures_.emplace_back(r);
}

void PlayerBullet::Woken() {
  fuel = startFuel_;
  attacks = startAttacks_;
  shotFrame_ = engine().time().frameCount();
  launched_ = false;
  ShowPictures(pictures_, true);
}

void PlayerBullet::Update() {
  if (parked()) return;
  dm::Engine& e = engine();
  if (e.time().frameCount() == shotFrame_) return;
  if (!launched_) {
    launched_ = true;
    if (dm::RigidBody* body = myRB.get()) body->setVelocity(transform().forward() * flySpeed);
  }
  fuel -= e.time().deltaTime();
  if (fuel <= 0.0f) End();
}

void PlayerBullet::OnCollisionEnter(const dm::Collision& collision) {
  // With one strike, a second contact reported in the same step finds `attacks` at 0 and hurts
  // nobody.
  if (parked() || attacks < 1) return;
  attacks -= 1;
  if (collision.collider != nullptr)
    Gun::HitRobot(*collision.collider, damage, transform().forward() * power);
  BattleServices* m = manager.get();
  // The spark shows for whatever was met, robot or not, but needs a contact point to sit at.
  if (m != nullptr && !collision.contacts.empty()) m->CallGunHit(collision.contacts[0].point, 3);
  End();
}

void PlayerBullet::Stow() {
  Park();
}

void PlayerBullet::End() {
  BattleServices* m = manager.get();
  if (m == nullptr) {
    engine().Destroy(gameObject());
    return;
  }
  // Hidden and moved away before the manager gets it back.
  Park();
  m->ParkPlayerBullet(*this);
}

void PlayerBullet::Park() {
  ShowPictures(pictures_, false);
  ParkBody(myTF ? myTF->transform() : transform(), myRB.get(), kParkingDepth);
}

}  // namespace dunmarch
