#include "weapons/gun_kinds.h"

#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "weapons/gauss.h"
#include "weapons/laser.h"
#include "weapons/machinegun.h"
#include "weapons/missile_launcher.h"
#include "weapons/saw.h"
#include "weapons/shotgun.h"
#include "weapons/sniper.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

// The aim reference sits this far behind the muzzle on the barrel's axis.
constexpr float kAimBack = 0.6f;
// Shells leave up and a little backward.
const glm::vec2 kShellFlight{-0.15f, 0.3f};
constexpr float kBladeSize = 0.5f;         // the blade picture, world units
constexpr float kBladeDepth = -0.012f;     // in front of the arm
constexpr float kBladeTurnSeconds = 0.2f;  // one turn at full speed
constexpr const char* kBladeSpin = "saw_blade_spin";

dm::GameObject& Point(dm::Engine& engine, dm::GameObject& parent, const char* name,
                      const glm::vec2& at) {
  dm::GameObject& p = engine.CreateObject(name, &parent);
  p.transform().setLocalPosition(glm::vec3(at, 0.0f));
  // Forward along the barrel as drawn.
  p.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  return p;
}

void BuildBlade(dm::Engine& engine, dm::GameObject& o, Saw& saw, const glm::vec2& muzzle) {
  dm::GameObject& blade = engine.CreateObject("blade", &o);
  blade.transform().setLocalPosition(glm::vec3(muzzle, kBladeDepth));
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
    saw.sparkPos.emplace_back(&Point(engine, blade, "spark", at));
  }
}

}  // namespace

Gun* AddGunOfKind(dm::GameObject& o, const std::string& kind) {
  if (kind == "Machinegun") return &o.AddComponent<Machinegun>();
  if (kind == "Shotgun") return &o.AddComponent<Shotgun>();
  if (kind == "Sniper") return &o.AddComponent<Sniper>();
  if (kind == "Laser") return &o.AddComponent<Laser>();
  if (kind == "Gauss") return &o.AddComponent<Gauss>();
  if (kind == "MissileLauncher") return &o.AddComponent<MissileLauncher>();
  if (kind == "Saw") return &o.AddComponent<Saw>();
  return nullptr;
}

Gun& BuildGun(dm::Engine& engine, dm::GameObject& o, const GunTuning& t, const glm::vec2& muzzle) {
  Gun* made = AddGunOfKind(o, t.kind);
  Gun& gun = made != nullptr ? *made : o.AddComponent<Machinegun>();
  gun.extendPropType = t.extendPropType;
  gun.singleShot = t.singleShot;
  gun.shootSpeed = t.shootSpeed;
  gun.maxDis = t.maxDis;
  gun.cirtRate = t.cirtRate;
  gun.mindamage = t.mindamage;
  gun.maxdamage = t.maxdamage;
  gun.power = t.power;
  gun.radius = t.radius;
  gun.spread = t.spread;
  gun.shakePower = t.shakePower;

  gun.firePosTF = &Point(engine, o, "muzzle", muzzle);
  gun.flarePosTF = &Point(engine, o, "flare", muzzle);
  dm::GameObject& aim = Point(engine, o, "aim", muzzle - glm::vec2(kAimBack, 0.0f));
  gun.shellPosTF = &Point(engine, o, "shell", t.shellAt);
  gun.shellDirTF = &Point(engine, o, "shellDir", t.shellAt - kShellFlight);

  if (auto* g = dynamic_cast<Machinegun*>(&gun)) {
    g->recoilAnim = t.recoilAnim;
    g->gunfire = t.gunfire;
    g->gunshell = t.gunshell;
    g->fireDirTF = &aim;
  } else if (auto* s = dynamic_cast<Shotgun*>(&gun)) {
    s->recoilAnim = t.recoilAnim;
    s->reloadAnim = t.reloadAnim;
    s->fireDirTF = {&aim};
  } else if (auto* r = dynamic_cast<Sniper*>(&gun)) {
    r->recoilAnim = t.recoilAnim;
    r->fireDirTF = {&aim};
  } else if (auto* gs = dynamic_cast<Gauss*>(&gun)) {
    gs->recoilAnim = t.recoilAnim;
    gs->fireDirTF = {&aim};
  } else if (auto* l = dynamic_cast<Laser*>(&gun)) {
    l->laserDir = &aim;
  } else if (auto* ml = dynamic_cast<MissileLauncher*>(&gun)) {
    ml->fireDirTF = &aim;
    ml->recoilAnim = t.recoilAnim;
    ml->lockTime = t.lockTime;
    ml->lockDis = t.lockDis;
    ml->lockAngle = t.lockAngle;
    ml->targetTagSizeMax = t.targetTagSizeMax;
    ml->targetTagSizeMin = t.targetTagSizeMin;
  } else if (auto* saw = dynamic_cast<Saw*>(&gun)) {
    saw->recoilAnim = t.recoilAnim;
    saw->bladeRadius = t.bladeRadius;
    BuildBlade(engine, o, *saw, muzzle);
  }

  dm::SoundBank& bank = dm::SoundBank::Shared();
  if (!t.sound.empty() && bank.Has(t.sound)) {
    dm::AudioSource& source = o.AddComponent<dm::AudioSource>();
    source.clip = bank.Get(t.sound);
    gun.myAudio = &source;
  }
  return gun;
}

}  // namespace dunmarch
