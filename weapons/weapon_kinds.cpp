/*
 * Ties each weapon kind's name to the code that adds its component, reads its own record fields
 * and sets it up. A Read function puts range-checked values into GunTuning, and the matching SetUp
 * function copies them on to the component, so a new field of a kind needs a line in both. The
 * record reader looks kinds up through WeaponKinds while it parses.
 */
#include "weapons/weapon_kinds.h"

#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "weapons/gauss.h"
#include "weapons/gun_kinds.h"
#include "weapons/laser.h"
#include "weapons/machinegun.h"
#include "weapons/missile_launcher.h"
#include "weapons/saw.h"
#include "weapons/shotgun.h"
#include "weapons/sniper.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

constexpr float kBladeSize = 0.5f;  // the blade picture, world units
// Just behind the near arm, whose hood covers the blade's top and hub, and
// in front of the far arm.
constexpr float kBladeDepth = 0.004f;
// The clip's speed scales this: at the saw's idle spin of 0.25 a turn takes 0.8 s.
constexpr float kBladeTurnSeconds = 0.2f;  // one turn at full speed
constexpr const char* kBladeSpin = "saw_blade_spin";

// Each kind's own record fields, beside its set-up.
void ReadMachinegun(WeaponFields& f, GunTuning& t) {
  f.Int("gunfire", t.gunfire, 0, 31);
  f.Int("gunshell", t.gunshell, 0, 31);
}

void ReadShotgun(WeaponFields& f, GunTuning& t) {
  f.Int("reloadAnim", t.reloadAnim, -1, 31);
}

void ReadMissileLauncher(WeaponFields& f, GunTuning& t) {
  f.Float("lockTime", t.lockTime, 0.0f, 10.0f);
  f.Float("lockDis", t.lockDis, 0.1f, 100.0f);
  f.Float("lockAngle", t.lockAngle, 0.0f, 180.0f);
  f.Float("targetTagSizeMax", t.targetTagSizeMax, 0.0f, 10.0f);
  f.Float("targetTagSizeMin", t.targetTagSizeMin, 0.0f, 10.0f);
}

void ReadSaw(WeaponFields& f, GunTuning& t) {
  f.Float("bladeRadius", t.bladeRadius, 0.01f, 5.0f);
}

void SetUpMachinegun(Machinegun& g, const GunParts& p) {
  g.recoilAnim = p.tuning.recoilAnim;
  g.gunfire = p.tuning.gunfire;
  g.gunshell = p.tuning.gunshell;
  g.fireDirTF = &p.aim;
}

void SetUpShotgun(Shotgun& s, const GunParts& p) {
  s.recoilAnim = p.tuning.recoilAnim;
  s.reloadAnim = p.tuning.reloadAnim;
  // A list of one, since the shotgun aims by entry 0.
  s.fireDirTF = {&p.aim};
}

void SetUpSniper(Sniper& s, const GunParts& p) {
  s.recoilAnim = p.tuning.recoilAnim;
  s.fireDirTF = {&p.aim};
}

void SetUpGauss(Gauss& g, const GunParts& p) {
  g.recoilAnim = p.tuning.recoilAnim;
  g.fireDirTF = {&p.aim};
}

// Takes the aim reference alone; the record's recoilAnim is not handed to this kind.
void SetUpLaser(Laser& l, const GunParts& p) {
  l.laserDir = &p.aim;
}

void SetUpMissileLauncher(MissileLauncher& m, const GunParts& p) {
  m.fireDirTF = &p.aim;
  m.recoilAnim = p.tuning.recoilAnim;
  m.lockTime = p.tuning.lockTime;
  m.lockDis = p.tuning.lockDis;
  m.lockAngle = p.tuning.lockAngle;
  m.targetTagSizeMax = p.tuning.targetTagSizeMax;
  m.targetTagSizeMin = p.tuning.targetTagSizeMin;
}

// The saw's spinning blade at the muzzle, with spark points on its rim.
void SetUpSaw(Saw& saw, const GunParts& p) {
  saw.recoilAnim = p.tuning.recoilAnim;
  saw.bladeRadius = p.tuning.bladeRadius;
  dm::Engine& engine = p.engine;
  dm::GameObject& blade = engine.CreateObject("blade", &p.object);
  // A local position, because the blade is a child of the slot's object and has to move with it.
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
  // Must be the name the clip was made with: Saw::GunStart finds the animation state by it, and
  // without that state the spin speed is never applied.
  saw.bladeRotadeName = kBladeSpin;
  // Sparks fly off the rim ahead of and under the blade.
  const float rim = kBladeSize * 0.45f;
  // The rim is 0.225 from the hub. The middle point takes 0.7 of that on both axes, about 0.1575
  // each, which puts it at nearly the same distance. Saw::FireLogic picks one of these points at
  // random for a cut that found something.
  for (const glm::vec2& at :
       {glm::vec2(rim, 0.0f), glm::vec2(rim * 0.7f, -rim * 0.7f), glm::vec2(0.0f, -rim)}) {
    saw.sparkPos.emplace_back(&AddGunPoint(engine, blade, "spark", at));
  }
}

// The game's list: one line per kind.
void RegisterWeaponKinds(dm::KindRegistry<WeaponKind>& kinds) {
  // ReadGun falls back to "Machinegun" by name when a record's kind is unknown, so this entry has
  // to keep its name.
  kinds.Register("Machinegun", GunKind<Machinegun>(SetUpMachinegun, ReadMachinegun));
  kinds.Register("Shotgun", GunKind<Shotgun>(SetUpShotgun, ReadShotgun));
  // Without a reader of its own, a kind accepts just the fields common to guns, and ReadGun
  // reports others as unknown.
  kinds.Register("Sniper", GunKind<Sniper>(SetUpSniper));
  kinds.Register("Laser", GunKind<Laser>(SetUpLaser));
  kinds.Register("Gauss", GunKind<Gauss>(SetUpGauss));
  kinds.Register("MissileLauncher",
                 GunKind<MissileLauncher>(SetUpMissileLauncher, ReadMissileLauncher));
  kinds.Register("Saw", GunKind<Saw>(SetUpSaw, ReadSaw));
}

}  // namespace

const dm::KindRegistry<WeaponKind>& WeaponKinds() {
  // A local static is built once even if several threads call at the same time, and it does not
  // depend on the order in which other files' globals are set up. The lambda fills the registry
  // before it becomes const.
  static const dm::KindRegistry<WeaponKind> kinds = [] {
    dm::KindRegistry<WeaponKind> k;
    RegisterWeaponKinds(k);
    return k;
  }();
  return kinds;
}

}  // namespace dunmarch
