/*
 * Ties three robot kinds to the catalogue with a reader and an adder each. A reader checks the
 * kind's own fields against the entry's shared tables and rig, reports problems through
 * JsonFields, and returns a plain struct inside std::any. The adder later finds that struct in
 * kindData, puts the component on the built robot, turns part paths into objects and sorts the
 * animation clips into layers. The struct type a reader returns must be exactly the one its adder
 * casts to, or the component keeps its own defaults.
 */
#include "enemies/flyers_and_cannon.h"

#include <string>
#include <vector>

#include "enemies/canon.h"
#include "enemies/enemy_catalogue.h"
#include "enemies/fly_bomb.h"
#include "enemies/fly_gunner.h"
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace dunmarch {

namespace {

// Upper limits for catalogue values: kFar for the shooting distance, kStrongest for the thrust.
constexpr float kFar = 400.0f;
constexpr float kStrongest = 1e5f;

// Animation layers of the looks: the idle or hover at the bottom, aiming and
// arming above it, one-off jolts (a recoil, a flinch) above those, the
// death on top.
constexpr int kMoodLayer = 1;
constexpr int kJoltLayer = 2;
constexpr int kDeathLayer = 3;

// The numeric defaults repeat those in FlyBomb. AddBomb copies them over the component's, so a
// default changed in the class alone is overwritten from here.
struct BombFields {
  float range = 0.3f;
  float power = 5.0f;
  glm::vec2 allowHeight{0.5f, 1.0f};
  float turboForce = 100.0f;
  std::string picture;  // the two-cell strip: unarmed, armed
  std::string arming;
  std::string diving;
};

struct GunnerFields {
  glm::vec2 allowHeight{0.5f, 1.0f};
  glm::vec2 shootRange{0.5f, 1.2f};
  float turboForce = 100.0f;
  std::string shootFlare;
};

// Holds either form of cannon: one firePos and fireDir, or, with mulitBullet, two lists paired by
// index. ReadCannon fills just the form in use and leaves the other empty.
struct CannonFields {
  std::string firePos;
  std::string fireDir;
  bool mulitBullet = false;
  std::vector<std::string> firePoss;
  std::vector<std::string> fireDirs;
  std::string shootFlare;
  int bulletType = 1;
  float bulletSpeed = 2.5f;
  std::string roll;
  std::string fire;
};

// For parts the kind cannot do without: an empty path is an error too. Without a rig the name
// cannot be checked and passes.
void NeedPart(dm::JsonFields& f, const char* field, const std::string& path, const EnemyEntry& e) {
  if (path.empty()) {
    f.Fail(field, "must name a part of the rig");
  } else if (e.rig != nullptr && !e.rig->Has(path)) {
    f.Fail(field, "no part \"" + path + "\" in its rig");
  }
}

// For optional clips: an absent field leaves the name empty, which Layer later ignores, while a
// name that is given must exist in the rig.
void MaybeClip(dm::JsonFields& f, const char* field, std::string& out, const EnemyEntry& e) {
  if (!f.Has(field)) return;
  if (f.String(field, out) && e.rig != nullptr && !e.rig->HasClip(out))
    f.Fail(field, "no clip \"" + out + "\" in its rig");
}

// The order is tested only when the pair was read properly, so a bad value is not reported twice.
// Equal bounds pass; 1.2 followed by 0.5 does not.
void Band(dm::JsonFields& f, const char* field, glm::vec2& out, float lo, float hi) {
  if (f.Vec2(field, out, lo, hi) && out.x > out.y)
    f.Fail(field, "runs backwards (the first bound is above the second)");
}

// The kinds rely on these entries of the shared tables.
void NeedRows(dm::JsonFields& f, const EnemyEntry& e, size_t rows, const char* what) {
  // Extra rows are accepted. The count must be at least 1, because the message subtracts one from
  // an unsigned number: 4 rows reads as "rows 0 to 3".
  if (e.aiDisArray.size() < rows)
    f.FailHere("the action table needs rows 0 to " + std::to_string(rows - 1) + " (" + what + ")");
}
void NeedTimers(dm::JsonFields& f, const EnemyEntry& e, size_t timers, const char* what) {
  if (e.coolDownTime.size() < timers)
    f.FailHere("coolDownTime needs " + std::to_string(timers) + " entries (" + what + ")");
}
void NeedDamage(dm::JsonFields& f, const EnemyEntry& e) {
  if (e.rangeDamage.empty()) f.FailHere("rangeDamage needs entry 0 (its damage)");
}

std::any ReadBomb(dm::JsonFields& f, const EnemyEntry& e) {
  BombFields b;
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

std::any ReadGunner(dm::JsonFields& f, const EnemyEntry& e) {
  GunnerFields g;
  Band(f, "allowHeight", g.allowHeight, -20.0f, 20.0f);
  Band(f, "shootRange", g.shootRange, 0.0f, kFar);
  f.Float("turboForce", g.turboForce, 0.0f, kStrongest);
  // The flash is optional, but once named it must be a real part.
  if (f.Has("shootFlare")) {
    f.String("shootFlare", g.shootFlare);
    NeedPart(f, "shootFlare", g.shootFlare, e);
  }
  NeedRows(f, e, 4, "fly forward, shoot, fly backward, turn");
  // FlyGunner uses timer 0 between shots and timer 1 between the blasts of its falling wreck, so
  // both must be present.
  NeedTimers(f, e, 2, "the shot interval and the wreck's blasts");
  NeedDamage(f, e);
  // The gunner aims gun 0 every frame and fires from gun 0's muzzle and pivot; with no gun it
  // would never shoot.
  if (e.guns.empty()) f.FailHere("guns needs entry 0 (the gun it aims and fires)");
  return g;
}

std::any ReadCannon(dm::JsonFields& f, const EnemyEntry& e) {
  CannonFields c;
  f.Bool("mulitBullet", c.mulitBullet);
  if (c.mulitBullet) {
    f.Strings("firePoss", c.firePoss, 1);
    f.Strings("fireDirs", c.fireDirs, 1);
    // Entry n of one list belongs with entry n of the other, so unequal lengths would leave a
    // muzzle without a direction.
    if (c.firePoss.size() != c.fireDirs.size())
      f.Fail("fireDirs", "holds " + std::to_string(c.fireDirs.size()) +
                             " entries but \"firePoss\" holds " +
                             std::to_string(c.firePoss.size()));
    for (const std::string& p : c.firePoss) NeedPart(f, "firePoss", p, e);
    for (const std::string& p : c.fireDirs) NeedPart(f, "fireDirs", p, e);
  } else {
    f.String("firePos", c.firePos);
    f.String("fireDir", c.fireDir);
    NeedPart(f, "firePos", c.firePos, e);
    NeedPart(f, "fireDir", c.fireDir, e);
  }
  if (f.Has("shootFlare")) {
    f.String("shootFlare", c.shootFlare);
    NeedPart(f, "shootFlare", c.shootFlare, e);
  }
  f.Int("bulletType", c.bulletType, 0, 63);
  f.Float("bulletSpeed", c.bulletSpeed, 0.1f, 60.0f);
  MaybeClip(f, "roll", c.roll, e);
  MaybeClip(f, "fire", c.fire, e);
  NeedRows(f, e, 4, "approach, fire, back off, turn");
  NeedDamage(f, e);
  return c;
}

// An empty path gives null, which is how an optional part left out of the catalogue reaches the
// component.
dm::GameObject* Part(dm::GameObject& root, const std::string& path) {
  return path.empty() ? nullptr : root.FindDescendant(path);
}

void Layer(dm::GameObject& root, const std::string& clip, int layer) {
  dm::Animation* anim = root.GetComponent<dm::Animation>();
  // A robot without an Animation, an unnamed clip or a clip with no state is passed over, so
  // callers need not check optional looks.
  if (anim == nullptr || clip.empty()) return;
  if (dm::AnimationState* state = anim->GetState(clip)) state->layer = layer;
}

// Clips other than the idle and the aims: jolts and the death above them.
void LayerLooks(dm::GameObject& root, const EnemyEntry& e) {
  for (const RobotGun& g : e.guns) Layer(root, g.aim, kMoodLayer);
  Layer(root, e.flinch, kJoltLayer);
  Layer(root, e.death, kDeathLayer);
}

// The bomb's picture is a strip of two cells; it shows one at a time.
void ShowOneCell(dm::GameObject& picture, const EnemyEntry& e, const std::string& path) {
  dm::MeshRenderer* r = picture.GetComponent<dm::MeshRenderer>();
  if (r == nullptr || e.rig == nullptr || !r->sharedMaterial() || !r->sharedMaterial()->mainTexture)
    return;
  // Stays at the centre if the rig lists no part under this path.
  glm::vec2 pivot(0.5f);
  for (const RobotPart& p : e.rig->parts)
    if (p.path == path) pivot = p.pivot;
  const dm::Texture& t = *r->sharedMaterial()->mainTexture;
  const float ppu = e.rig->pixelsPerUnit;
  // Half the texture's width but its full height: a 128 by 64 strip at 100 pixels per unit gives a
  // quad of 0.64 by 0.64. A full-width quad would stretch the single cell to double width.
  const glm::vec2 cell(static_cast<float>(t.width()) * 0.5f / ppu,
                       static_cast<float>(t.height()) / ppu);
  r->setMesh(dm::Mesh::Quad(cell, pivot));
  // Scale 0.5 with offset 0 shows the left, unarmed cell; moving the offset to 0.5 shows the armed
  // one.
  r->material().mainTextureScale = {0.5f, 1.0f};
  r->material().mainTextureOffset = {0.0f, 0.0f};
}

Enemy& AddBomb(dm::GameObject& root, const EnemyEntry& e) {
  FlyBomb& b = root.AddComponent<FlyBomb>();
  LayerLooks(root, e);
  // The pointer form of any_cast yields null on a mismatch instead of throwing, so the robot is
  // still built, with its shared looks already layered.
  const auto* f = std::any_cast<BombFields>(&e.kindData);
  if (f == nullptr) return b;
  b.range = f->range;
  b.power = f->power;
  b.allowHeight = f->allowHeight;
  b.turboForce = f->turboForce;
  // If the part is not found, animRenderer stays unset and the remaining fields are still copied.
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

Enemy& AddGunner(dm::GameObject& root, const EnemyEntry& e) {
  FlyGunner& g = root.AddComponent<FlyGunner>();
  LayerLooks(root, e);
  const auto* f = std::any_cast<GunnerFields>(&e.kindData);
  if (f == nullptr) return g;
  g.allowHeight = f->allowHeight;
  g.shootRange = f->shootRange;
  g.turboForce = f->turboForce;
  g.shootFlare = Part(root, f->shootFlare);
  return g;
}

Enemy& AddCannon(dm::GameObject& root, const EnemyEntry& e) {
  Canon& c = root.AddComponent<Canon>();
  LayerLooks(root, e);
  const auto* f = std::any_cast<CannonFields>(&e.kindData);
  if (f == nullptr) return c;
  // Both forms are copied without a test: the one not in use has empty paths and lists, which
  // become null parts and empty vectors.
  c.firePos = Part(root, f->firePos);
  c.fireDir = Part(root, f->fireDir);
  c.mulitBullet = f->mulitBullet;
  // A part that is not found still takes its place as null, so the indices of the two lists stay
  // matched.
  for (const std::string& p : f->firePoss) c.firePoss.emplace_back(Part(root, p));
  for (const std::string& p : f->fireDirs) c.fireDirs.emplace_back(Part(root, p));
  c.shootFlare = Part(root, f->shootFlare);
  c.bulletType = f->bulletType;
  c.bulletSpeed = f->bulletSpeed;
  c.rollAnimName = f->roll;
  c.fireAnimName = f->fire;
  // The firing clip sits with the jolts, above the aim, so the recoil shows while the gun is
  // aiming. The roll clip is given no layer here.
  Layer(root, f->fire, kJoltLayer);
  return c;
}

}  // namespace

void RegisterFlyersAndCannon() {
  RobotKinds::Register("FlyBomb", {ReadBomb, AddBomb});
  RobotKinds::Register("FlyGunner", {ReadGunner, AddGunner});
  RobotKinds::Register("Canon", {ReadCannon, AddCannon});
}

}  // namespace dunmarch
