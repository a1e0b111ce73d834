/*
 * Runs a pickup from its pop into the air to its end, when its life time runs out or the mech
 * touches it. Awake picks the kind that both the picture and the reward depend on. The player and
 * manager are shared by all pickups, so ClearShared empties them for all at once.
 */
#include "battle/bonus.h"

#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "player/player.h"

namespace dunmarch {

dm::Ref<Player> Bonus::player;
dm::Ref<BattleServices> Bonus::manager;

void Bonus::ClearShared() {
  player = nullptr;
  manager = nullptr;
}

void Bonus::Awake() {
  if (!myTF) myTF = &gameObject();
  if (!myRB) myRB = gameObject().GetComponent<dm::RigidBody>();
  const int kinds = static_cast<int>(myTexture.size());
  myType = engine().random().Range(0, kinds);
  if (dm::MeshRenderer* r = myRenderer.get(); r != nullptr && kinds > 0)
    r->material().mainTexture = myTexture[static_cast<size_t>(myType)];
  if (dm::RigidBody* body = myRB.get()) {
    // Only the vertical speed is replaced; any sideways motion stays.
    glm::vec3 v = body->velocity();
    v.y = kPopSpeed;
    body->setVelocity(v);
  }
}

void Bonus::Update() {
  lifeTime -= engine().time().deltaTime();
  if (lifeTime < 0.0f) engine().Destroy(gameObject());
}

void Bonus::OnCollisionEnter(const dm::Collision& collision) {
  if (taken_ || collision.rigidbody == nullptr) return;
  if (collision.rigidbody->gameObject().tag() != "Player") return;
  // Set after the tag check, so landing on the ground does not use the pickup up.
  taken_ = true;
  if (Player* mech = player.get()) mech->EatBonus(myType);
  const glm::vec3 at = myTF ? myTF->transform().position() : transform().position();
  if (BattleServices* m = manager.get()) m->CallBonusPat(at);
  GlobalData::Play2DSound(sounds::kPickup);
  engine().Destroy(gameObject());
}

}  // namespace dunmarch
