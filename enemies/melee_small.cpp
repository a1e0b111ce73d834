/*
 * Drives a small walker that strikes with an electric arc or, when `advanced` is set, with a flame
 * jet. `ChangeToAction` deals the strike's damage at once through `Strike`; `DoAction` then only
 * carries the look on, fading the arc or feeding the jet, until `curActionDelay` falls below zero.
 * Both forms show their picture through the alpha of `lightningMat`, which `LeaveCurAction` sets
 * back to 0. The catalogue reader checks that the chosen form has the parts it needs, and the
 * builder copies the fields over.
 */
#include "enemies/melee_small.h"

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kind_fields.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "player/player.h"

namespace dunmarch {

namespace {
constexpr int kWalk = 0;
constexpr int kStrike = 1;
constexpr int kTurn = 2;
}  // namespace

void Melee_Small::StartMore() {
  // The handle is kept so that later alpha changes need no renderer lookup. Without a renderer it
  // stays null and the strikes work without a picture.
  if (dm::MeshRenderer* r = lightningRender.get()) lightningMat = r->materialHandle();
}

void Melee_Small::Update() {
  // Only the arc form aims a gun; the jet takes its direction from two points on the rig.
  if (!advanced) PointGun(0);
  Enemy::Update();
}

void Melee_Small::SetArcAlpha(float alpha) {
  if (lightningMat != nullptr) lightningMat->color.w = alpha;
}

void Melee_Small::ChangeToAction(int index) {
  // Only the look follows the action: striding while it walks, the strike's recoil.
  if (dm::Animation* anims = myAnims.get()) {
    if (index == kWalk) anims->CrossFade(myAnimWalkName, 0.15f);
    // A missing recoil clip costs only the look, because the strike itself is started separately
    // below.
    dm::AnimationState* recoil =
        myAnimMeleeAttackName.empty() ? nullptr : anims->GetState(myAnimMeleeAttackName[0]);
    if (index == kStrike && recoil != nullptr) {
      recoil->time = 0.0f;
      anims->CrossFade(recoil->name(), 0.05f);
    }
  }
  if (index == kStrike) Strike();
  // There is no wreck phase: entering the dying action removes the robot straight away.
  if (index == kDyingAction) RemoveSelf();
  haveCurAction = true;
  curAction = index;
}

void Melee_Small::Strike() {
  // This is the length of the strike in seconds, 0.25 by default, and not a distance or a rate.
  curActionDelay = lightningSpeed;
  if (advanced) {
    StrikeFlame();
    GlobalData::Play2DSound(sounds::kFlameRoar);
  } else {
    StrikeArc();
    GlobalData::Play2DSound(sounds::kArcCrackle);
  }
}

void Melee_Small::StrikeFlame() {
  dm::GameObject* nozzle = flamePos.get();
  dm::GameObject* behind = flameDir.get();
  if (nozzle == nullptr || behind == nullptr) return;
  // The ray starts at the point behind the nozzle, so it also covers the stretch between the two
  // points, where a mech standing very close may be.
  const glm::vec3 from = behind->transform().position();
  glm::vec3 dir = nozzle->transform().position() - from;
  // Aiming stays in the x-y plane. If both points coincide there, no direction is left and the
  // strike ends without hit or flame.
  dir.z = 0.0f;
  if (glm::dot(dir, dir) <= 0.0f) return;
  // The hit is tested once per strike, here; the flames sent out on later frames don't repeat it.
  if (engine().Get<dm::PhysicsWorld>().Raycast(from, dir, kFlameRay, playerLayer)) {
    meleeUseful = 1;
    MeleeHitPlayer();
  }
  EmitFlame();
  SetArcAlpha(1.0f);  // the jet picture
}

// Called at the start of a strike and again on each of its frames, so the parts are looked up anew
// and the jet follows the robot as it moves.
void Melee_Small::EmitFlame() {
  BattleServices* m = manager.get();
  dm::GameObject* nozzle = flamePos.get();
  dm::GameObject* behind = flameDir.get();
  if (m == nullptr || nozzle == nullptr || behind == nullptr) return;
  const glm::vec3 at = nozzle->transform().position();
  glm::vec3 dir = at - behind->transform().position();
  dir.z = 0.0f;
  if (glm::dot(dir, dir) <= 0.0f) return;
  // Normalizing first makes the flame's speed depend on `flameSpeed` alone, however far apart the
  // two points are.
  m->CallEnemyFlame(at, glm::normalize(dir) * flameSpeed);
}

void Melee_Small::StrikeArc() {
  dm::GameObject* arc = lightningTF.get();
  if (arc == nullptr) return;
  const glm::vec3 tip = arc->transform().position();
  const Player* mech = player.get();
  const dm::Collider* hull =
      mech != nullptr ? mech->gameObject().GetComponent<dm::Collider>() : nullptr;
  if (hull != nullptr) {
    glm::vec3 closest = hull->ClosestPointOnBounds(tip);
    // Drops the depth difference, so the reach is measured in the x-y plane. With a reach of 0.2,
    // a hull edge 0.15 from the tip is hit even if it lies deeper in the scene.
    closest.z = tip.z;
    if (glm::distance(closest, tip) <= lightningRange) {
      meleeUseful = 1;
      MeleeHitPlayer();
    }
  }
  glm::vec3 angles = arc->transform().localEulerAngles();
  // The arc is turned at random and lit even when it misses, so strikes look different from each
  // other.
  angles.z = engine().random().Range(0.0f, 360.0f);
  arc->transform().setLocalEulerAngles(angles);
  SetArcAlpha(1.0f);
}

void Melee_Small::DoAction() {
  switch (curAction) {
    case kWalk:
      CalcDis();
      if (aiDisArray.empty() || !IsInDistance(playerDis, aiDisArray[0])) {
        LeaveCurAction();
        return;
      }
      WalkStep();
      return;
    case kStrike:
      // The arc fades by `kArcFade` per second from the full alpha set by `StrikeArc`; the jet
      // keeps its alpha until the strike ends.
      if (!advanced && lightningMat != nullptr)
        lightningMat->color.w -= kArcFade * engine().time().deltaTime();
      // The jet keeps burning for the length of the strike; it hurts only as it starts.
      if (advanced) EmitFlame();
      if (curActionDelay < 0.0f) LeaveCurAction();
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    default:
      return;
  }
}

void Melee_Small::LeaveCurAction() {
  // Must test `curAction` while it still names the strike. It hides the jet, and whatever the fade
  // has left of the arc.
  if (curAction == kStrike) SetArcAlpha(0.0f);
  haveCurAction = false;
}

void Melee_Small::Die() {
  WalkerDeath();
}

namespace {

// The small walker's own fields, as the catalogue gives them.
struct SmallWalkerFields {
  float lightningSpeed = 0.25f;
  float lightningRange = 0.2f;
  bool advanced = false;
  std::string lightning;  // the arc picture
  std::string flamePos;
  std::string flameDir;
  // Layer numbers from 0 to 31, which the builder turns into the mask for the flame's ray.
  std::vector<int> playerLayers;
  float flameSpeed = 0.1f;
};

constexpr const char* kFormNeedsIt = "this form needs it";

std::any ReadSmallWalker(dm::JsonFields& f, const EnemyEntry& e) {
  SmallWalkerFields s;
  f.Float("lightningSpeed", s.lightningSpeed, 0.02f, 10.0f);
  f.Float("lightningRange", s.lightningRange, 0.0f, 10.0f);
  f.Bool("advanced", s.advanced);
  if (f.Has("lightning")) f.String("lightning", s.lightning);
  if (f.Has("flamePos")) f.String("flamePos", s.flamePos);
  if (f.Has("flameDir")) f.String("flameDir", s.flameDir);
  if (f.Has("flameSpeed")) f.Float("flameSpeed", s.flameSpeed, 0.0f, 50.0f);
  f.IntArray("playerLayer", s.playerLayers, 0, 31, 0);
  // Each form demands only its own parts: two points for the jet, or the arc picture and a gun for
  // the arc.
  if (s.advanced) {
    NeedPart(f, "flamePos", s.flamePos, e, kFormNeedsIt);
    NeedPart(f, "flameDir", s.flameDir, e, kFormNeedsIt);
  } else {
    NeedPart(f, "lightning", s.lightning, e, kFormNeedsIt);
    if (e.guns.empty()) f.Fail("advanced", "the arc form needs a gun to aim its emitter");
  }
  return s;
}

Enemy& AddSmallWalker(dm::GameObject& root, const EnemyEntry& e) {
  Melee_Small& r = root.AddComponent<Melee_Small>();
  const auto* s = std::any_cast<SmallWalkerFields>(&e.kindData);
  if (s == nullptr) return r;
  r.lightningSpeed = s->lightningSpeed;
  r.lightningRange = s->lightningRange;
  r.advanced = s->advanced;
  // Sets the transform source and the renderer together, since `StrikeArc` rolls the one and
  // `StartMore` takes the material from the other.
  if (dm::GameObject* arc = Part(root, s->lightning)) {
    r.lightningTF = arc;
    r.lightningRender = arc->GetComponent<dm::MeshRenderer>();
  }
  r.flamePos = Part(root, s->flamePos);
  r.flameDir = Part(root, s->flameDir);
  // Adds one bit per listed layer, so listing a layer twice changes nothing.
  for (int layer : s->playerLayers) r.playerLayer |= dm::LayerBit(layer);
  r.flameSpeed = s->flameSpeed;
  return r;
}

}  // namespace

RobotKind MeleeSmallKind() {
  return {ReadSmallWalker, AddSmallWalker};
}

}  // namespace dunmarch
