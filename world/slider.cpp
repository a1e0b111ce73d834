/*
 * Holds bodies on a slope: on contact gravity goes off and the player or enemy gets the slope's
 * direction to move along, and on leaving both are undone. SliderSet lengthens a piece that
 * contains a slope and moves the parts at either end to match. The player, body and enemy
 * references are static, so all Sliders share them and ClearShared empties them for all.
 */
#include "world/slider.h"

#include "enemies/enemy.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "player/player_controler.h"
#include "world/texture_scroll_link.h"

namespace dunmarch {

dm::Ref<PlayerControler> Slider::playerControler;
dm::Ref<dm::RigidBody> Slider::tempRB;
dm::Ref<Enemy> Slider::tempEnemy;

void Slider::ClearShared() {
  playerControler = nullptr;
  tempRB = nullptr;
  tempEnemy = nullptr;
}

void Slider::Awake() {
  if (!myTF) myTF = &gameObject();
}

glm::vec3 Slider::SlopeDirection() const {
  const dm::GameObject* surface = myTF.get();
  return surface != nullptr ? surface->transform().right() : transform().right();
}

void Slider::OnCollisionEnter(const dm::Collision& collision) {
  dm::RigidBody* body = collision.rigidbody;
  if (body == nullptr) return;
  tempRB = body;
  dm::GameObject& carried = body->gameObject();
  if (carried.tag() == "Player") {
    body->setUseGravity(false);
    // Without a player controller set, the body still loses its gravity and speed but no slope
    // direction is given.
    if (PlayerControler* controler = playerControler.get()) {
      controler->needUseSpcMoveDir = true;
      controler->spcMoveDir = SlopeDirection();
    }
    // Stopped at once, so the landing speed does not carry it off the slope.
    body->setVelocity(glm::vec3(0.0f));
    return;
  }
  if (carried.tag() != "Enemy") return;
  Enemy* enemy = carried.GetComponent<Enemy>();
  tempEnemy = enemy;
  // An enemy that does not use gravity is left alone here and on exit, so leaving a slope does not
  // switch its gravity on.
  if (enemy == nullptr || !enemy->useGravity) return;
  body->setUseGravity(false);
  enemy->needUseSpcMoveDir = true;
  enemy->spcMoveDir = SlopeDirection();
}

void Slider::OnCollisionExit(const dm::Collision& collision) {
  dm::RigidBody* body = collision.rigidbody;
  if (body == nullptr) return;
  tempRB = body;
  dm::GameObject& carried = body->gameObject();
  if (carried.tag() == "Player") {
    body->setUseGravity(true);
    if (PlayerControler* controler = playerControler.get()) controler->needUseSpcMoveDir = false;
    return;
  }
  if (carried.tag() != "Enemy") return;
  Enemy* enemy = carried.GetComponent<Enemy>();
  tempEnemy = enemy;
  if (enemy == nullptr || !enemy->useGravity) return;
  body->setUseGravity(true);
  enemy->needUseSpcMoveDir = false;
}

void SliderSet::Strench(float scale) {
  dm::GameObject* slope = sliderPart.get();
  if (slope == nullptr) return;
  glm::vec3 s = slope->transform().localScale();
  s.x *= scale;
  slope->transform().setLocalScale(s);
  if (auto* drawing = dynamic_cast<TextureScrollLink*>(sliderRenderer.get())) {
    glm::vec2 tiling = drawing->TextureTiling();
    tiling.x *= scale;
    drawing->SetTextureTiling(tiling);
  }
  // The slope scales about its own origin, so each end moves by half the added length: scale 1.5
  // with a half length of 4 shifts 2 along the slope.
  const glm::vec3 shift = (scale - 1.0f) * sliderHalfLength * slope->transform().right();
  // Both offsets grow by the shift, so the exit moves by twice that, the whole added length, while
  // the down part's opposite shift keeps it at the join.
  preOffset += shift;
  afterOffset += shift;
  if (dm::GameObject* down = downPart.get())
    down->transform().setLocalPosition(down->transform().localPosition() - shift);
  if (dm::GameObject* up = upPart.get())
    up->transform().setLocalPosition(up->transform().localPosition() + shift);
  // Runs last, so the callback sees the offsets and parts in their new places.
  if (reshape) reshape(*this);
}

}  // namespace dunmarch
