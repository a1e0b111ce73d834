// Builds one robot from its catalogue entry: the root with its body and
// hull, the rig's parts with their pictures, the melee volumes, the
// animation player, and the kind's component with the base fields filled in.
#include "enemies/enemy.h"
#include "enemies/enemy_catalogue.h"
#include "enemies/melee_trigger.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

// Grey is the neutral tint the hit flash returns to.
const glm::vec4 kNeutral{0.5f, 0.5f, 0.5f, 1.0f};

// An empty path means the root itself, so a part named without a slash hangs directly off the
// robot. A path that matches nothing gives null.
dm::GameObject* Find(dm::GameObject& root, const std::string& path) {
  return path.empty() ? &root : root.FindDescendant(path);
}

// Unlike Find, an empty path gives an empty reference here, so a point the entry leaves out stays
// unset instead of landing on the root.
dm::ObjectRef Point(dm::GameObject& root, const std::string& path) {
  return path.empty() ? dm::ObjectRef() : dm::ObjectRef(Find(root, path));
}

// "torso/arm" gives "arm", and a path without a slash is returned whole.
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "torso/arm" gives "torso", while "torso" gives an empty string, which Find turns into the root.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

dm::TexturePtr PictureOf(dm::Engine& engine, const RobotPart& part) {
  return engine.Get<dm::Textures>().Get("enemies/" + part.art + ".png");
}

void AddPicture(dm::Engine& engine, dm::GameObject& o, const RobotPart& part, float ppu) {
  dm::TexturePtr texture = PictureOf(engine, part);
  // Pixels over pixels per unit: a 64 by 32 picture at 32 per unit becomes a quad of 2 by 1 world
  // units.
  const glm::vec2 size(static_cast<float>(texture->width()) / ppu,
                       static_cast<float>(texture->height()) / ppu);
  // Glowing parts (arcs, flames, lamps) are lit, not painted: they keep
  // their plain tint, so their alpha alone shows and hides them.
  glm::vec4 color = part.glow ? glm::vec4(1.0f) : kNeutral;
  // Hidden by alpha, not by leaving the renderer out, so whoever shows the part later only has to
  // raise its alpha.
  if (part.hidden) color.w = 0.0f;
  auto material = dm::Material::Make(texture, color,
                                     part.glow ? dm::BlendMode::kAdditive : dm::BlendMode::kAlpha);
  // Doubling makes the neutral grey come out as 0.5 x 2 = 1, the picture's own colours, and leaves
  // room above it to brighten. Glowing parts start at 1 and are multiplied plainly.
  material->tint = part.glow ? dm::TintMode::kMultiply : dm::TintMode::kDouble;
  o.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad(size, part.pivot), material);
}

void BuildParts(dm::Engine& engine, dm::GameObject& root, const RobotRig& rig,
                std::vector<dm::Ref<dm::MeshRenderer>>& flashing) {
  // A parent must stand before its children in the rig's list, because it is looked up among the
  // objects built so far: "torso" has to exist when "torso/arm" is reached.
  for (const RobotPart& part : rig.parts) {
    dm::GameObject* parent = Find(root, ParentOf(part.path));
    dm::GameObject& o = engine.CreateObject(NameOf(part.path), parent);
    o.transform().setLocalPosition(part.position);
    o.transform().setLocalScale(glm::vec3(part.scale, 1.0f));
    // A part without art is still created, since other parts, guns and spark points can name it by
    // path.
    if (part.art.empty()) continue;
    AddPicture(engine, o, part, rig.pixelsPerUnit);
    // Glowing parts stay out of the flash list: the flash ends on grey, which their multiplying
    // tint would show at half brightness.
    if (part.glow) continue;
    dm::MeshRenderer* r = o.GetComponent<dm::MeshRenderer>();
    r->material();  // its own copy now, not at the first hit's flash
    flashing.emplace_back(r);
  }
}

// Volume i of the entry becomes entry i of myMeleeAttackTrigger, so the order in the catalogue is
// the order attacks index by. The parts must be built already, as v.parent is looked up among
// them.
void BuildVolumes(dm::Engine& engine, dm::GameObject& root, const EnemyEntry& e, Enemy& robot) {
  for (size_t i = 0; i < e.meleeVolumes.size(); ++i) {
    const RobotVolume& v = e.meleeVolumes[i];
    dm::GameObject& o = engine.CreateObject("melee_" + std::to_string(i), Find(root, v.parent));
    o.setLayer(e.layer);
    dm::BoxCollider& box = o.AddComponent<dm::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize(v.size);
    box.setCenter(v.center);
    box.setEnabled(false);  // each attack switches its own on
    o.AddComponent<MeleeTrigger>().myEnemySpt = &robot;
    robot.myMeleeAttackTrigger.emplace_back(&box);
  }
}

// Copies the entry into the base fields. It finds the body, the animation player and the points by
// looking them up, so it has to run after those have been added to the root.
void Configure(Enemy& r, dm::GameObject& root, const EnemyEntry& e) {
  r.myTF = &root;
  r.myBody = root.GetComponent<dm::RigidBody>();
  r.HPMax = e.HPMax;
  r.HP = e.HPMax;
  r.genHeight = e.genHeight;
  r.genHeightOffset = e.genHeightOffset;
  r.useGravity = e.useGravity;
  r.myScrapPos = Point(root, e.scrapPoint);
  r.shakePower = e.shakePower;
  r.myExploPos = {Point(root, e.exploPoint)};
  r.myMoney = e.myMoney;
  r.moveSpeed = e.moveSpeed;
  r.meleeTriggerGroup = e.meleeTriggerGroup;
  r.meleeTriggerDelay = e.meleeTriggerDelay;
  r.meleeDamage = e.meleeDamage;
  r.meleePower = e.meleePower;
  // The three lists grow together, so one index means the same gun in each. A gun without a fire
  // point or root still takes its slot, with an empty reference.
  for (const RobotGun& g : e.guns) {
    r.myGunFirePoint.push_back(Point(root, g.firePoint));
    r.myGunRoot.push_back(Point(root, g.root));
    r.myAnimAimingName.push_back(g.aim);
  }
  r.rangeDamage = e.rangeDamage;
  r.coolDown = e.coolDown;
  r.coolDownTime = e.coolDownTime;
  r.needCapMove = e.needCapMove;
  r.capPower = e.capPower;
  r.facingLeft = e.facingLeft;
  r.aiDisArray = e.aiDisArray;
  r.aiActionArray = e.aiActionArray;
  r.selfDestroyDis = e.selfDestroyDis;
  r.myAnims = root.GetComponent<dm::Animation>();
  r.myAnimWalkName = e.walk;
  r.myAnimMeleeAttackName = e.attacks;
  // Derived from the name, so an entry without a death clip needs no separate flag.
  r.haveDeathAnim = !e.death.empty();
  r.deathAnimName = e.death;
  r.bulletReActionAnimName = e.flinch;
  r.haveDamageSpark = e.haveDamageSpark;
  r.damageSparkTime = e.damageSparkTime;
  r.damageSparkTimeCur = e.damageSparkTime;
  // Names come in pairs, position then direction. The i + 1 test drops an unpaired last name (five
  // names give two pairs) and also copes with an empty list.
  for (size_t i = 0; i + 1 < e.sparkPoints.size(); i += 2) {
    r.damagePos.push_back(Point(root, e.sparkPoints[i]));
    r.damageDir.push_back(Point(root, e.sparkPoints[i + 1]));
  }
  r.exploType = e.exploType;
}

}  // namespace

// Fetches textures through the same PictureOf that AddPicture uses, so what is preloaded is what
// the built robot will ask for.
void PreloadRobotArt(dm::Engine& engine, const EnemyEntry& e) {
  if (e.rig == nullptr) return;
  dm::Renderer& renderer = engine.Get<dm::Renderer>();
  for (const RobotPart& part : e.rig->parts) {
    if (!part.art.empty()) renderer.Preload(PictureOf(engine, part), dm::Renderer::Atlas::kWorld);
  }
}

// The order matters: parts before the volumes and points that name them, the player and its clips
// before the kind's set-up, and the kind's component before anything is written into it.
dm::GameObject& BuildRobot(dm::Engine& engine, const EnemyEntry& e) {
  dm::GameObject& root = engine.CreateObject(e.name);
  root.setTag("Enemy");
  root.setLayer(e.layer);
  dm::RigidBody& body = root.AddComponent<dm::RigidBody>();
  body.setMass(e.mass);
  body.setDrag(e.drag);
  body.setUseGravity(e.useGravity);
  // Collisions may push the body but not tip it over.
  body.setFreezeRotation(true);
  dm::BoxCollider& hull = root.AddComponent<dm::BoxCollider>();
  hull.setSize(e.bodySize);
  hull.setCenter(e.bodyCenter);
  // Gathered here because the parts are built before the Enemy that will own the list exists.
  std::vector<dm::Ref<dm::MeshRenderer>> flashing;
  if (e.rig != nullptr) BuildParts(engine, root, *e.rig, flashing);
  // Added even without a rig, so Configure still finds a player, only one with no clips.
  dm::Animation& anim = root.AddComponent<dm::Animation>();
  if (e.rig != nullptr) {
    for (const auto& clip : e.rig->clips) anim.AddClip(clip);
    anim.SetDefaultState(e.rig->idle);
  }
  const RobotKind* kind = RobotKinds::Find(e.kind);
  // The set-up may already look up parts and clips, as LayerLooks does. Base fields it sets that
  // Configure also writes are overwritten below.
  Enemy& robot = kind->add(root, e);
  BuildVolumes(engine, root, e, robot);
  Configure(robot, root, e);
  robot.renderArray = std::move(flashing);
  // A template authored facing right is mirrored, as a turn would.
  if (!e.facingLeft) {
    // Only the sign of x changes, so the size is kept, and the children mirror along with the
    // root.
    glm::vec3 s = root.transform().localScale();
    s.x = -s.x;
    root.transform().setLocalScale(s);
  }
  return root;
}

}  // namespace dunmarch
