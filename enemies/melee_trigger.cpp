#include "enemies/melee_trigger.h"

#include "enemies/enemy.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace dunmarch {

void MeleeTrigger::OnTriggerEnter(dm::Collider& other) {
  Touch(other);
}

void MeleeTrigger::OnTriggerStay(dm::Collider& other) {
  Touch(other);
}

void MeleeTrigger::Touch(dm::Collider& other) {
  // The mech's hull is tagged; its foot sensor is a child of the same body.
  const dm::RigidBody* body = other.attachedRigidbody();
  const dm::GameObject& owner = body != nullptr ? body->gameObject() : other.gameObject();
  if (!owner.CompareTag("Player") && !other.gameObject().CompareTag("Player")) return;
  if (Enemy* robot = myEnemySpt.get()) robot->MeleeHitPlayer();
}

}  // namespace dunmarch
