/*
 * Links the three melee kinds to the catalogue. The small walker has a reader that checks its
 * fields and returns them as a struct, and an adder that copies them from kindData onto the new
 * component; the other two have no fields of their own and pass a null reader. Which parts the
 * small walker must name depends on whether it is the arc or the flame form.
 */
#include "enemies/ground_robots.h"

#include "enemies/enemy_catalogue.h"
#include "enemies/melee_big.h"
#include "enemies/melee_small.h"
#include "enemies/zombie.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"
#include "platform/render/mesh_renderer.h"

namespace dunmarch {

namespace {

// The small walker's own fields, as the catalogue gives them.
struct SmallWalkerFields {
  float lightningSpeed = 0.25f;
  float lightningRange = 0.2f;
  bool advanced = false;
  std::string lightning;  // the arc picture
  std::string flamePos;
  std::string flameDir;
  std::vector<int> playerLayers;
  float flameSpeed = 0.1f;
};

// Used for the parts of the chosen form only, so an empty path means that this form is incomplete.
// Without a rig, a name that is given passes unchecked.
void NeedPart(dm::JsonFields& f, const char* field, const std::string& path, const EnemyEntry& e) {
  if (path.empty()) {
    f.Fail(field, "this form needs it");
  } else if (e.rig != nullptr && !e.rig->Has(path)) {
    f.Fail(field, "no part \"" + path + "\" in its rig");
  }
}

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
  // The flame form needs both ends of its jet, since the direction runs from flameDir to flamePos.
  // The arc form needs its picture and a gun, because Melee_Small aims gun 0 every frame. Paths
  // belonging to the other form are read but not checked.
  if (s.advanced) {
    NeedPart(f, "flamePos", s.flamePos, e);
    NeedPart(f, "flameDir", s.flameDir, e);
  } else {
    NeedPart(f, "lightning", s.lightning, e);
    if (e.guns.empty()) f.Fail("advanced", "the arc form needs a gun to aim its emitter");
  }
  return s;
}

dm::GameObject* Part(dm::GameObject& root, const std::string& path) {
  return path.empty() ? nullptr : root.FindDescendant(path);
}

Enemy& AddSmallWalker(dm::GameObject& root, const EnemyEntry& e) {
  Melee_Small& r = root.AddComponent<Melee_Small>();
  const auto* s = std::any_cast<SmallWalkerFields>(&e.kindData);
  if (s == nullptr) return r;
  r.lightningSpeed = s->lightningSpeed;
  r.lightningRange = s->lightningRange;
  r.advanced = s->advanced;
  // StartMore takes the material from lightningRender, so the renderer must be set before it runs.
  // A flame walker may name this part too; it then serves as the jet's picture.
  if (dm::GameObject* arc = Part(root, s->lightning)) {
    r.lightningTF = arc;
    r.lightningRender = arc->GetComponent<dm::MeshRenderer>();
  }
  r.flamePos = Part(root, s->flamePos);
  r.flameDir = Part(root, s->flameDir);
  // Each listed layer number adds its bit to the mask that the flame's ray is tested against.
  for (int layer : s->playerLayers) r.playerLayer |= dm::LayerBit(layer);
  r.flameSpeed = s->flameSpeed;
  return r;
}

}  // namespace

void RegisterGroundRobots() {
  RobotKinds::Register("Melee_Small", {ReadSmallWalker, AddSmallWalker});
  RobotKinds::Register("Melee_Big",
                       {nullptr, [](dm::GameObject& root, const EnemyEntry&) -> Enemy& {
                          return root.AddComponent<Melee_Big>();
                        }});
  RobotKinds::Register("Zombie", {nullptr, [](dm::GameObject& root, const EnemyEntry& e) -> Enemy& {
                                    Zombie& z = root.AddComponent<Zombie>();
                                    // Without a rig the zombie keeps the idle name it already has.
                                    if (e.rig != nullptr) z.myAnimIdleName = e.rig->idle;
                                    return z;
                                  }});
}

}  // namespace dunmarch
