#include "weapons/player_bullet.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "weapons/gun.h"

namespace dunmarch {

dm::Ref<GameManager> PlayerBullet::manager;

void PlayerBullet::Start() {
  if (dm::RigidBody* body = myRB.get()) body->setVelocity(transform().forward() * flySpeed);
}

void PlayerBullet::Update() {
  fuel -= engine().time().deltaTime();
  if (fuel <= 0.0f) engine().Destroy(gameObject());
}

void PlayerBullet::OnCollisionEnter(const dm::Collision& collision) {
  if (attacks < 1) return;
  attacks -= 1;
  if (collision.collider != nullptr)
    Gun::HitRobot(*collision.collider, damage, transform().forward() * power);
  GameManager* m = manager.get();
  if (m != nullptr && !collision.contacts.empty()) m->CallGunHit(collision.contacts[0].point, 3);
  engine().Destroy(gameObject());
}

}  // namespace dunmarch
