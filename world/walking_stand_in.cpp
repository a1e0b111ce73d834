/*
 * Steps x by speed times frame time, then follows the ground pieces' links from lastGround until
 * one surface yields a height for y.
 */
#include "world/walking_stand_in.h"

#include "platform/core/engine.h"
#include "world/ground_manager.h"
#include "world/ground_surface.h"

namespace dunmarch {

void WalkingStandIn::Update() {
  dm::Transform& tf = transform();
  glm::vec3 pos = tf.position();
  pos.x += speed * engine().time().deltaTime();
  if (GroundManager* g = ground.get()) {
    for (GroundElement* piece = g->lastGround.get(); piece != nullptr;
         piece = piece->myNextGroundElement.get()) {
      const GroundSurface* surface = piece->gameObject().GetComponent<GroundSurface>();
      float y = 0.0f;
      if (surface != nullptr && surface->HeightAt(pos.x, y)) {
        pos.y = y;
        break;
      }
    }
  }
  // With no ground, or no piece yielding a height, y keeps its old value.
  tf.setPosition(pos);
}

}  // namespace dunmarch
