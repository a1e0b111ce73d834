/*
 * Steers a thrust-driven bomb through its actions and ends it in one of two ways. `DoAction`
 * pushes the body and calls `LeaveCurAction` when a step is over. `readyToExplo` is the shared
 * switch: arming sets it, `CheckAction` then swaps the hover row for the dive row, and
 * `OnCollisionEnter` ignores touches until it is set. `Die` and the collision both clear `imAlive`
 * before bursting, so the bomb goes off once. A reader and a builder carry the catalogue fields
 * into the component through `kindData`.
 */
#include "enemies/fly_bomb.h"

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kind_fields.h"
#include "enemies/robot_looks.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "player/player.h"

namespace dunmarch {

dm::LayerMask FlyBomb::enemyMask = 0;

namespace {

// The flying bomb's actions, by the numbers its action table (`aiActionArray`) holds.
constexpr int kChase = 0;
constexpr int kArm = 1;
constexpr int kHover = 2;
constexpr int kTurn = 3;

// Rows index the distance bands that `StillIn` tests as well as the choices in `CheckAction`.
constexpr int kDiveRow = 0;
constexpr int kHoverRow = 2;
constexpr float kArmedOffset = 0.5f;
// Blasts show a little nearer the camera than the bomb.
const glm::vec3 kBurstDepth{0.0f, 0.0f, -0.2f};
}  // namespace

void FlyBomb::StartMore() {
  // Multiplies in place, so a second call would apply the speed factor twice.
  turboForce *= GlobalData::enemySpeedModifer;
}

bool FlyBomb::CheckAction(int row) {
  // Nothing in this class resets `readyToExplo`, so an armed bomb can't go back to hovering.
  if (row == kDiveRow) return readyToExplo;
  if (row == kHoverRow) return !readyToExplo;
  return true;
}

void FlyBomb::Push(const glm::vec3& dir, float factor) {
  if (dm::RigidBody* body = myBody.get())
    body->AddForce(factor * turboForce * engine().time().deltaTime() * dir);
}

void FlyBomb::KeepHeight() {
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return;
  const float h = Body().position().y - mech->transform().position().y;
  // The height is measured from the mech. With a band of 0.5 to 1.0, a bomb 1.3 above it is pushed
  // down and one 0.2 above it is pushed up.
  if (IsInDistance(h, allowHeight)) return;
  Push(glm::vec3(0.0f, h >= allowHeight.x ? -1.0f : 1.0f, 0.0f));
}

// Refreshes `playerDis` and ends the action itself when the mech is outside the row's band or the
// row doesn't exist. After a false result the action is already over, so callers must not go on
// with it.
bool FlyBomb::StillIn(int row) {
  CalcDis();
  if (row < static_cast<int>(aiDisArray.size()) && IsInDistance(playerDis, aiDisArray[row]))
    return true;
  LeaveCurAction();
  return false;
}

void FlyBomb::DoAction() {
  const glm::vec3 forward(facingLeft ? -1.0f : 1.0f, 0.0f, 0.0f);
  switch (curAction) {
    case kChase: {
      dm::GameObject* mech = playerTF.get();
      if (mech == nullptr) return;
      const glm::vec3 own = Body().position();
      const glm::vec3 target = mech->transform().position();
      // The lift comes before the range check, so a bomb below the mech still gets an upward push
      // on the frame that ends its dive.
      if (own.y < target.y) Push(glm::vec3(0.0f, 1.0f, 0.0f));
      if (!StillIn(kDiveRow)) return;
      glm::vec3 toward = target - own;
      toward.z = 0.0f;
      // Normalizing a zero vector would give NaN components, so a bomb level with the mech in x
      // and y gets no push. The factor 2 makes the dive twice as strong as the hover thrust.
      if (glm::length(toward) > 0.0f) Push(glm::normalize(toward), 2.0f);
      return;
    }
    case kArm:
      // The wait doesn't test the distance again: a mech that moves off doesn't stop the arming
      // here.
      if (!CheckNResetCD(0)) return;
      if (dm::MeshRenderer* r = animRenderer.get())
        r->material().mainTextureOffset.x = kArmedOffset;
      readyToExplo = true;
      Body().gameObject().setLayer(kArmedLayer);
      PlayLook(myAnims, diveAnimName);
      GlobalData::Play2DSound(sounds::kBombArming);
      LeaveCurAction();
      return;
    case kHover:
      KeepHeight();
      if (StillIn(kHoverRow)) Push(forward);
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    default:
      return;
  }
}

void FlyBomb::ChangeToAction(int index) {
  // The arming wait is divided by the speed factor once more (the length
  // already was at creation), so faster levels arm twice as much faster.
  if (index == kArm && !coolDown.empty() && !coolDownTime.empty())
    coolDown[0] = coolDownTime[0] / GlobalData::enemySpeedModifer;
  if (index == kArm) PlayLook(myAnims, armAnimName);
  Enemy::ChangeToAction(index);
}

void FlyBomb::HitMore() {
  if (imAlive) PlayLook(myAnims, bulletReActionAnimName, 0.0f);
}

void FlyBomb::LeaveCurAction() {
  Enemy::LeaveCurAction();
}

glm::vec3 FlyBomb::BurstPoint() const {
  return Body().position() + kBurstDepth;
}

void FlyBomb::Die() {
  if (!imAlive) return;
  // A neighbouring bomb hit by `Blast` may burst in turn. With the flag already down, a call back
  // into `Die` returns at once instead of paying and blasting again.
  imAlive = false;
  BattleServices* m = manager.get();
  if (m != nullptr) {
    m->OneDown(myMoney, Body().position());
    m->CallExplo(kBlastExplosion, BurstPoint(), glm::vec3(0.0f));
  }
  Blast();
  if (m != nullptr) m->MainCameraShake(shakePower);
  RemoveSelf();
}

void FlyBomb::Blast() {
  const glm::vec3 at = Body().position();
  const float damage = rangeDamage.empty() ? 0.0f : rangeDamage[0];
  std::vector<dm::Collider*> near =
      engine().Get<dm::PhysicsWorld>().OverlapCircle(at, range, enemyMask);
  for (dm::Collider* c : near) {
    dm::GameObject& o = c->gameObject();
    if (!o.CompareTag("Enemy")) continue;
    Enemy* e = o.GetComponent<Enemy>();
    if (e == nullptr || e == this) continue;
    const glm::vec3 closest = c->ClosestPointOnBounds(at);
    // The share falls off linearly and reaches 0 at `range`. With a range of 0.3, a robot whose
    // nearest point is 0.1 away gets about 0.67, so 30 damage becomes 20 before the attack
    // modifier.
    const float f = 1.0f - glm::distance(closest, at) / range;
    if (f <= 0.0f) continue;
    e->TakeHit(f * damage * GlobalData::enemyAttackModifer, (e->Body().position() - at) * power);
  }
}

void FlyBomb::OnCollisionEnter(const dm::Collision& collision) {
  if (!readyToExplo || !imAlive) return;
  // A collider may sit on a child part, so the object that owns the rigid body, when there is one,
  // is the one whose tag counts.
  const dm::GameObject* other =
      collision.rigidbody != nullptr ? &collision.rigidbody->gameObject() : collision.gameObject;
  if (other == nullptr || !other->CompareTag("Player")) return;
  // Makes further contacts and a later `Die` do nothing, so the mech is hurt once and no kill is
  // counted.
  imAlive = false;
  const dm::RigidBody* body = myBody.get();
  if (Player* mech = player.get())
    mech->UnderAttack(rangeDamage.empty() ? 0.0f : rangeDamage[0],
                      body != nullptr ? body->velocity() : glm::vec3(0.0f), 0.0f);
  if (BattleServices* m = manager.get()) {
    m->CallExplo(kBlastExplosion, BurstPoint(), glm::vec3(0.0f));
    m->MainCameraShake(shakePower);
  }
  RemoveSelf();
}

namespace {

struct BombFields {
  float range = 0.3f;
  float power = 5.0f;
  glm::vec2 allowHeight{0.5f, 1.0f};
  float turboForce = 100.0f;
  std::string picture;  // the two-cell strip: unarmed, armed
  std::string arming;
  std::string diving;
};

std::any ReadBomb(dm::JsonFields& f, const EnemyEntry& e) {
  BombFields b;
  // `Blast` divides by `range`, so the lower limit must stay above zero.
  f.Float("range", b.range, 0.01f, 20.0f);
  f.Float("power", b.power, 0.0f, 1000.0f);
  Band(f, "allowHeight", b.allowHeight, -20.0f, 20.0f);
  f.Float("turboForce", b.turboForce, 0.0f, kStrongest);
  f.String("picture", b.picture);
  NeedPart(f, "picture", b.picture, e);
  MaybeClip(f, "arming", b.arming, e);
  MaybeClip(f, "diving", b.diving, e);
  NeedRows(f, e, 4, "dive, arm, hover, turn");
  NeedTimers(f, e, 1, "the arming wait");
  NeedDamage(f, e);
  return b;
}

// The bomb's picture is a strip of two cells; it shows one at a time.
void ShowOneCell(dm::GameObject& picture, const EnemyEntry& e, const std::string& path) {
  dm::MeshRenderer* r = picture.GetComponent<dm::MeshRenderer>();
  if (r == nullptr || e.rig == nullptr || !r->sharedMaterial() || !r->sharedMaterial()->mainTexture)
    return;
  // The new quad takes the pivot of the matching rig part, or its centre when no part has this
  // path.
  glm::vec2 pivot(0.5f);
  for (const RobotPart& p : e.rig->parts)
    if (p.path == path) pivot = p.pivot;
  const dm::Texture& t = *r->sharedMaterial()->mainTexture;
  const float ppu = e.rig->pixelsPerUnit;
  // The quad is sized for half the strip: a 128 by 64 texture at 100 pixels per unit gives 0.64 by
  // 0.64. The texture scale below then shows the left half until arming moves the offset.
  const glm::vec2 cell(static_cast<float>(t.width()) * 0.5f / ppu,
                       static_cast<float>(t.height()) / ppu);
  r->setMesh(dm::Mesh::Quad(cell, pivot));
  r->material().mainTextureScale = {0.5f, 1.0f};
  r->material().mainTextureOffset = {0.0f, 0.0f};
}

Enemy& AddBomb(dm::GameObject& root, const EnemyEntry& e) {
  FlyBomb& b = root.AddComponent<FlyBomb>();
  LayerLooks(root, e);
  // The pointer form of `any_cast` gives null instead of throwing when the data has another type;
  // the bomb then keeps its default values.
  const auto* f = std::any_cast<BombFields>(&e.kindData);
  if (f == nullptr) return b;
  b.range = f->range;
  b.power = f->power;
  b.allowHeight = f->allowHeight;
  b.turboForce = f->turboForce;
  if (dm::GameObject* picture = Part(root, f->picture)) {
    ShowOneCell(*picture, e, f->picture);
    b.animRenderer = picture->GetComponent<dm::MeshRenderer>();
  }
  b.armAnimName = f->arming;
  b.diveAnimName = f->diving;
  Layer(root, f->arming, kMoodLayer);
  Layer(root, f->diving, kMoodLayer);
  return b;
}

}  // namespace

RobotKind FlyBombKind() {
  return {ReadBomb, AddBomb};
}

}  // namespace dunmarch
