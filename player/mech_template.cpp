/*
 * Turns the mech's content into a live object tree and then ties that tree to the battle.
 * BuildMech runs inside the template's build callback: physics and foot sensor first, then the
 * parts, animations, weapon records and guns, and last the Player and PlayerControler fields that
 * point at them. Links to objects outside the mech come later through JoinBattle, which links
 * before it arms. Slot order is shared throughout: a slot's index picks its gun, its aim data and
 * its arm picture.
 */
#include "player/mech_template.h"

#include "battle_ui/gui_manager.h"
#include "game/battle_services.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "player/jump_checker.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "player/player_stat.h"
#include "weapons/gun.h"
#include "weapons/gun_kinds.h"
#include "weapons/weapon_records.h"
#include "world/camera_controler.h"

namespace dunmarch {

namespace {

// An empty path means the root itself, so a part with no parent hangs directly on the mech.
dm::GameObject* Find(dm::GameObject& root, const std::string& path) {
  return path.empty() ? &root : root.FindDescendant(path);
}

// A bare joint gets no renderer and returns null. The quad covers one cell, not the whole picture:
// art of 1024 by 128 pixels with 8 cells at 128 pixels per unit gives a quad of 1 by 1, and the
// texture scale of 1/8 shows a single cell on it.
dm::MeshRenderer* AddPicture(dm::Engine& engine, dm::GameObject& o, const MechPart& part,
                             const MechContent& c) {
  if (part.art.empty()) return nullptr;
  dm::TexturePtr texture = engine.Get<dm::Textures>().Get("mech/" + part.art + ".png");
  const glm::vec2 size(static_cast<float>(texture->width()) / part.cells / c.pixelsPerUnit,
                       static_cast<float>(texture->height()) / c.pixelsPerUnit);
  auto material = dm::Material::Make(texture, c.normalColor);
  material->tint = dm::TintMode::kDouble;
  material->mainTextureScale = {1.0f / static_cast<float>(part.cells), 1.0f};
  return &o.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad(size, part.pivot), material);
}

// Does nothing when the path names no part, so the parts must be built before this runs.
void AddAnimation(dm::GameObject& root, const MechAnimation& a) {
  dm::GameObject* part = Find(root, a.part);
  if (part == nullptr) return;
  dm::Animation& anim = part->AddComponent<dm::Animation>();
  for (const auto& clip : a.clips) anim.AddClip(clip);
  anim.SetDefaultState(a.defaultState);
}

void BuildBody(dm::GameObject& root, const MechContent& c) {
  dm::RigidBody& body = root.AddComponent<dm::RigidBody>();
  body.setMass(c.mass);
  // Contacts would otherwise turn the capsule, and the whole rig with it.
  body.setFreezeRotation(true);
  dm::CapsuleCollider& hull = root.AddComponent<dm::CapsuleCollider>();
  hull.setRadius(c.capsuleRadius);
  hull.setHeight(c.capsuleHeight);
  hull.setCenter(c.capsuleCenter);
}

// The sensor sits on a child object of its own, so JumpChecker is apart from the hull's collider.
// As a trigger it reports touches without holding the mech up. Its player link is still empty
// here; BuildMech sets it once the Player exists.
JumpChecker& BuildFootSensor(dm::Engine& engine, dm::GameObject& root, const MechContent& c) {
  dm::GameObject& foot = engine.CreateObject("foot", &root);
  foot.setLayer(c.layer);
  dm::BoxCollider& sensor = foot.AddComponent<dm::BoxCollider>();
  sensor.setIsTrigger(true);
  sensor.setSize(c.footSize);
  sensor.setCenter(c.footCenter);
  return foot.AddComponent<JumpChecker>();
}

// The weapon records sit on objects of their own that stay switched on, so
// their tables are filled as the mech wakes, before it loads its weapons.
std::vector<StandardWeaponData*> BuildRecords(dm::Engine& engine, dm::GameObject& root,
                                              const MechContent& c) {
  dm::GameObject& holder = engine.CreateObject("records", &root);
  std::vector<StandardWeaponData*> out;
  if (c.weapons == nullptr) return out;
  // Content order is kept because RecordFor looks records up by position.
  for (const WeaponRecordContent& r : c.weapons->records)
    out.push_back(&AddWeaponRecord(engine, holder, r));
  return out;
}

// Gives null for an index outside the list: with 5 records, 0 to 4 are found while -1 and 5 are
// not. An empty list, as when the content has no weapon records, gives null for every index.
StandardWeaponData* RecordFor(const std::vector<StandardWeaponData*>& records, int index) {
  if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
  return records[static_cast<size_t>(index)];
}

void GiveIcons(dm::Engine& engine, Gun& gun, const WeaponRecordContent& r) {
  dm::Textures& art = engine.Get<dm::Textures>();
  if (!r.noHaveIcon.empty()) gun.noHaveIcon = art.Get(r.noHaveIcon + ".png");
  if (!r.hameIcon.empty()) gun.hameIcon = art.Get(r.hameIcon + ".png");
  if (!r.selectIcon.empty()) gun.selectIcon = art.Get(r.selectIcon + ".png");
}

void BuildGuns(dm::Engine& engine, dm::GameObject& arm, const MechContent& c, Player& player,
               const std::vector<StandardWeaponData*>& records) {
  for (const MechSlot& slot : c.slots) {
    dm::GameObject& o = engine.CreateObject("gun_" + slot.name, &arm);
    // The slot's weapon is the kind its record names, with the record's values.
    const WeaponRecordContent* record =
        c.weapons != nullptr ? c.weapons->Find(slot.record) : nullptr;
    // A slot without a record still gets a gun with default tuning, so the gun lists keep one
    // entry per slot and later indexes do not shift.
    const GunTuning tuning = record != nullptr ? record->gun : GunTuning{};
    Gun& gun = BuildGun(engine, o, tuning, slot.muzzle);
    gun.myStandardData = RecordFor(records, slot.record);
    if (record != nullptr) GiveIcons(engine, gun, *record);
    o.SetActive(false);  // only the slot in hand is switched on
    player.gunGO.emplace_back(&o);
    player.gunSpt.emplace_back(&gun);
  }
}

// Needs the body, parts and animations in place. The three animated parts are dereferenced
// unchecked, and the leg clips are taken by position, so content must list at least four in the
// order idle, walk, jump, dead.
void ConfigurePlayer(Player& p, dm::GameObject& root, const MechContent& c) {
  dm::GameObject& legs = *Find(root, c.legs.part);
  dm::GameObject& body = *Find(root, c.body.part);
  dm::GameObject& arm = *Find(root, c.arm.part);
  p.myTF = &root;
  p.myRB = root.GetComponent<dm::RigidBody>();
  p.myLegPart = &legs;
  p.myBodyPart = &body;
  p.myArmPart = &arm;
  p.myLegAnimIdleName = c.legs.clips[0]->name();
  p.myLegAnimWalkName = c.legs.clips[1]->name();
  p.myLegAnimJumpName = c.legs.clips[2]->name();
  p.myLegAnimDeadName = c.legs.clips[3]->name();
  p.myBodyAnimAimingName = c.body.defaultState;
  // Each slot moves the arm picture by an eighth of its width, so slot 2 starts at 0.25. This
  // matches the quads from AddPicture only while the arm art has 8 cells.
  const float cells = 8.0f;
  for (size_t i = 0; i < c.slots.size(); ++i) {
    p.myArmAnimAimingName.push_back(c.slots[i].aim);
    p.myArmAnimAimingVauleZone.push_back(c.slots[i].zone);
    p.myArmMatOffsetWithGun.push_back({static_cast<float>(i) / cells, 0.0f});
  }
  for (const MechSpecial& s : c.specials) {
    p.myArmAnimSpcName.push_back(s.name);
    p.myArmAnimSpcLayer.push_back(s.layer);
  }
  if (dm::GameObject* front = arm.FindChild("arm_front"))
    p.myArmRendererFront = front->GetComponent<dm::MeshRenderer>();
  if (dm::GameObject* back = arm.FindChild("arm_back"))
    p.myArmRendererBack = back->GetComponent<dm::MeshRenderer>();
  for (dm::MeshRenderer* r : root.GetComponentsInChildren<dm::MeshRenderer>())
    p.myRenderer.emplace_back(r);
  p.normalColor = c.normalColor;
  p.shieldInjuryColor = c.shieldInjuryColor;
  p.healthInjuryColor = c.healthInjuryColor;
}

// Runs after ConfigurePlayer, since it copies the arm and rigid body links from the Player.
void ConfigureControler(PlayerControler& pc, Player& p, JumpChecker& foot, dm::GameObject& root,
                        const MechContent& c) {
  pc.moveSpeed = c.moveSpeed;
  pc.moveSpeedNormal = c.moveSpeed;
  pc.playerTF = &root;
  pc.player = &p;
  pc.jumpPower = c.jumpPower;
  pc.jumpChecker = &foot;
  pc.enemyMask = 0;
  for (int layer : c.enemyLayers) pc.enemyMask |= dm::LayerBit(layer);
  pc.findRange = c.findRange;
  pc.maxAss = c.maxAss;
  pc.gunAnchorTF = p.myArmPart;
  pc.playerBody = p.myRB;
}

dm::GameObject& BuildMech(dm::Engine& engine, const MechContent& c) {
  dm::GameObject& root = engine.CreateObject("Player");
  root.setTag("Player");
  root.setLayer(c.layer);
  BuildBody(root, c);
  JumpChecker& foot = BuildFootSensor(engine, root, c);
  for (const MechPart& part : c.parts) {
    // The parent is searched among the parts built so far, so content must list a parent before
    // its children.
    dm::GameObject* parent = Find(root, part.parent);
    dm::GameObject& o = engine.CreateObject(part.name, parent);
    o.transform().setLocalPosition(part.position);
    o.transform().setLocalScale(glm::vec3(part.scale, 1.0f));
    AddPicture(engine, o, part, c);
  }
  AddAnimation(root, c.legs);
  AddAnimation(root, c.body);
  AddAnimation(root, c.arm);
  // The records and weapons are set up before the mech so it finds them when it wakes.
  const std::vector<StandardWeaponData*> records = BuildRecords(engine, root, c);
  Player& player = root.AddComponent<Player>();
  BuildGuns(engine, *Find(root, c.arm.part), c, player, records);
  // Record 0 is the mech's own: its lines are maximum health and shield.
  player.myStandardData = RecordFor(records, 0);
  ConfigurePlayer(player, root, c);
  foot.player = &player;
  PlayerControler& controler = root.AddComponent<PlayerControler>();
  ConfigureControler(controler, player, foot, root, c);
  player.playerControler = &controler;
  return root;
}

}  // namespace

dm::Template MakeMechTemplate(std::shared_ptr<const MechContent> content) {
  dm::Template t;
  t.name = "Player";
  // The callback holds its own share of the content, which therefore lives as long as the template
  // can still build.
  t.build = [content](dm::Engine& engine) -> dm::GameObject& {
    return BuildMech(engine, *content);
  };
  t.data["startSlot"] = content->startSlot;
  t.data["depth"] = content->depth;
  return t;
}

void LinkMechToBattle(Player& player, BattleServices* manager, PlayerStat* stat, GuiManager* gui,
                      CameraControler* camera) {
  // PlayerInti runs once these links are set, but before the controller receives its gui and
  // camera.
  player.manager = manager;
  player.playerStat = stat;
  // These are static members, so all guns share them and the mech linked last is the one they
  // refer to.
  Gun::manager = manager;
  Gun::player = &player;
  Gun::playerWeaponAnchor = player.myArmPart;
  if (stat != nullptr) stat->player = &player;
  if (gui != nullptr) gui->player = &player;
  player.PlayerInti();
  if (PlayerControler* controler = player.playerControler.get()) {
    controler->guiManager = gui;
    controler->cameraControler = camera;
  }
}

// Without a controller no weapon is taken up. The gun in hand is put away before curGun changes,
// and startSlot is an index into the gun lists that is not range-checked here.
void ArmMech(Player& player, int startSlot) {
  PlayerControler* controler = player.playerControler.get();
  if (controler == nullptr) return;
  controler->gunGO = player.gunGO;
  controler->gunSpt = player.gunSpt;
  player.DontUseCurGun();
  controler->curGun = startSlot;
  player.UseThisGun(startSlot);
}

// Linking comes first so that the guns' shared links are set by the time a weapon is taken up.
void JoinBattle(Player& player, BattleServices* manager, PlayerStat* stat, GuiManager* gui,
                CameraControler* camera, int startSlot) {
  LinkMechToBattle(player, manager, stat, gui, camera);
  ArmMech(player, startSlot);
}

}  // namespace dunmarch
