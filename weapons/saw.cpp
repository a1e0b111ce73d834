#include "weapons/saw.h"

#include <algorithm>

#include "game/battle_services.h"
#include "game/global_data.h"
#include "platform/animation/animation_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "weapons/gun_kinds.h"
#include "weapons/weapon_kinds.h"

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
  // Closes a share of the remaining gap: with a 0.02 s frame t is 0.06, so a spin of 1.0 drops to
  // 0.955. The clamp keeps frames longer than a third of a second from overshooting the idle spin.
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
  // While the loop runs, a further cut just moves the time stamp on.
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

namespace {

constexpr float kBladeSize = 0.5f;  // the blade picture, world units
// Just behind the near arm, whose hood covers the blade's top and hub, and
// in front of the far arm.
constexpr float kBladeDepth = 0.004f;
constexpr float kBladeTurnSeconds = 0.2f;  // one turn at full speed
constexpr const char* kBladeSpin = "saw_blade_spin";

void ReadSaw(dm::JsonFields& f, SawTuning& t) {
  f.Float("bladeRadius", t.bladeRadius, 0.01f, 5.0f);
}

// The saw's spinning blade at the muzzle, with spark points on its rim.
void SetUpSaw(Saw& saw, const GunParts& p) {
  dm::Engine& engine = p.engine;
  dm::GameObject& blade = engine.CreateObject("blade", &p.object);
  blade.transform().setLocalPosition(glm::vec3(p.muzzle, kBladeDepth));
  auto material =
      dm::Material::Make(engine.Get<dm::Textures>().Get("weapons/saw_blade.png"), glm::vec4(1.0f));
  blade.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad(glm::vec2(kBladeSize)), material);
  auto clip = std::make_shared<dm::AnimationClip>(kBladeSpin);
  // Turning backward: the teeth at the top run toward the robot.
  clip->AddTrack("", dm::AnimProperty::kEulerRotation)
      .KeyAngle(0.0f, 0.0f)
      .KeyAngle(kBladeTurnSeconds, -360.0f);
  dm::Animation& spin = blade.AddComponent<dm::Animation>();
  spin.AddClip(clip);
  spin.SetDefaultState(kBladeSpin);
  saw.bladeCenter = &blade;
  saw.bladeRotadeName = kBladeSpin;
  // Sparks fly off the rim ahead of and under the blade.
  const float rim = kBladeSize * 0.45f;
  for (const glm::vec2& at :
       {glm::vec2(rim, 0.0f), glm::vec2(rim * 0.7f, -rim * 0.7f), glm::vec2(0.0f, -rim)}) {
    saw.sparkPos.emplace_back(&AddGunPoint(engine, blade, "spark", at));
  }
}

}  // namespace

WeaponKind SawKind() {
  return GunKind<Saw>(SetUpSaw, ReadSaw);
}

}  // namespace dunmarch
