#include "weapons/saw.h"

#include <algorithm>

#include "game/battle_services.h"
#include "game/global_data.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dunmarch {

void Saw::GunStart() {
  // Room for a crowd at the blade from the start, so no cut allocates.
  touching_.reserve(kCutRoom);
  sawEnemys.reserve(kCutRoom);
  dm::GameObject* blade = bladeCenter.get();
  dm::Animation* spin = blade != nullptr ? blade->GetComponent<dm::Animation>() : nullptr;
  if (spin != nullptr) bladeRotateAnim = spin->StateRef(bladeRotadeName);
}

void Saw::GunUpdate() {
  const float t = std::clamp(engine().time().deltaTime() * 3.0f, 0.0f, 1.0f);
  bladeRatateSpeed += (kIdleSpin - bladeRatateSpeed) * t;
  if (dm::AnimationState* spin = bladeRotateAnim.get()) spin->speed = bladeRatateSpeed;
  // Real time: a pause mid-cut must not leave the motor droning.
  dm::AudioSource* source = myAudio.get();
  if (source != nullptr && source->isPlaying() &&
      engine().time().unscaledTime() - lastCutSound_ > shootSpeed + kSoundHold)
    source->Stop();
}

void Saw::PlayShotSound() {
  dm::AudioSource* source = myAudio.get();
  if (!GlobalData::enableSound || source == nullptr || !source->clip) return;
  lastCutSound_ = engine().time().unscaledTime();
  if (source->isPlaying()) return;
  source->loop = true;
  source->Play();
}

void Saw::FireLogic() {
  BattleServices* m = manager.get();
  Flash(7, BarrelDirection(dm::ObjectRef()));
  bladeRatateSpeed = 1.0f;
  sawEnemys.clear();
  if (const dm::GameObject* blade = bladeCenter.get()) {
    engine().Get<dm::PhysicsWorld>().OverlapCircle(blade->transform().position(), bladeRadius,
                                                   playerGunMask, touching_);
    for (dm::Collider* c : touching_) sawEnemys.emplace_back(c);
  }
  const glm::vec3 throwDir =
      glm::vec3(GlobalData::playerFacingLeft ? -1.0f : 1.0f, 0.0f, 0.0f) + glm::vec3(0, 1, 0);
  for (const dm::Ref<dm::Collider>& ref : sawEnemys) {
    dm::Collider* c = ref.get();
    if (c == nullptr) continue;
    // Times the robot's mass: its hit routine divides the push by it again.
    const dm::RigidBody* body = c->attachedRigidbody();
    const float mass = body != nullptr ? body->mass() : 1.0f;
    float cut = RollDamage();
    if (RollCritical()) cut *= 2.0f;
    HitTarget(*c, cut, throwDir * mass);
  }
  if (m != nullptr && !sawEnemys.empty() && !sparkPos.empty()) {
    const int j = engine().random().Range(0, static_cast<int>(sparkPos.size()));
    if (dm::GameObject* at = sparkPos[static_cast<size_t>(j)].get())
      m->CallSawSpark(at->transform());
  }
  BlendArm(recoilAnim);
}

}  // namespace dunmarch
