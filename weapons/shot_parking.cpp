/*
 * Shows or hides a projectile's pictures and brings its body to rest out of play.
 */
#include "weapons/shot_parking.h"

#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace dunmarch {

void ShowPictures(const std::vector<dm::Ref<dm::MeshRenderer>>& pictures, bool on) {
  for (const dm::Ref<dm::MeshRenderer>& r : pictures)
    if (dm::MeshRenderer* picture = r.get()) picture->setEnabled(on);
}

void ParkBody(dm::Transform& tf, dm::RigidBody* body, float depth) {
  if (body != nullptr) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(0.0f);
    const glm::vec3 waiting = body->pendingForce();
    // The opposite force brings the waiting sum to zero; the velocities alone would not stop the
    // next step from applying it.
    if (waiting != glm::vec3(0.0f)) body->AddForce(-waiting);
  }
  glm::vec3 at = tf.position();
  at.y = depth;
  tf.setPosition(at);
}

}  // namespace dunmarch
