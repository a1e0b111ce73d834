#include "scenes/maingame_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "audio/sound_manager_setup.h"
#include "battle/battle_records.h"
#include "battle/bonus.h"
#include "battle/effects_setup.h"
#include "battle/game_manager.h"
#include "battle_ui/battle_hud.h"
#include "battle_ui/gui_manager.h"
#include "enemies/enemy_bullet_kinds.h"
#include "enemies/enemy_catalogue.h"
#include "game/battle_layers.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_text.h"
#include "player/battle_mech.h"
#include "player/player.h"
#include "spawning/enemy_random_creater.h"
#include "spawning/enemy_trigger.h"
#include "weapons/projectile_templates.h"
#include "world/back_ground_manager.h"
#include "world/camera_controler.h"
#include "world/ground_manager.h"
#include "world/ground_surface.h"
#include "world/render_links.h"
#include "world/slider.h"
#include "world/view_width_fit.h"
#include "world/walking_stand_in.h"

namespace dunmarch {

namespace {

// The records whose projectiles the battle makes.
constexpr int kMachinegunRecord = 1;
constexpr int kMissileRecord = 6;

constexpr float kBodyDepth = 0.2f;
constexpr float kCrustDepth = 0.1f;
constexpr float kStandInDepth = -0.5f;
constexpr float kPickupDepth = -0.6f;  // in front of the robots

// The pictures of one scenery variant.
struct SceneryArt {
  dm::MaterialPtr soil;
  dm::MaterialPtr crust;
  std::string suffix;     // "_0", "_1" or "_2"
  int triggerLayer = -1;  // the physics layer of placed spawn triggers
};

std::string ArtPath(const std::string& name) {
  return "world/" + name + ".png";
}

dm::MaterialPtr MaterialFor(dm::Engine& engine, const std::string& name,
                            const glm::vec4& color = glm::vec4(1.0f)) {
  return dm::Material::Make(engine.Get<dm::Textures>().Get(ArtPath(name)), color);
}

dm::MeshRenderer& AddRenderer(dm::GameObject& o, dm::MeshPtr mesh, dm::MaterialPtr material) {
  dm::MeshRenderer& r = o.AddComponent<dm::MeshRenderer>(std::move(mesh), std::move(material));
  return r;
}

// The soil body below the walk line and the crust along it, with their
// textures tiled by length; slope pieces redraw them after a stretch.
void ShapeGround(dm::MeshRenderer& bodyDrawing, dm::MeshRenderer& crustDrawing,
                 const std::vector<glm::vec2>& pts, const MaingameLayout& layout) {
  std::vector<glm::vec2> outline = pts;
  outline.push_back({pts.back().x, layout.groundBottom});
  outline.push_back({pts.front().x, layout.groundBottom});
  float top = pts.front().y;
  for (const glm::vec2& p : pts) top = std::max(top, p.y);
  const float width = pts.back().x - pts.front().x;
  const float height = top - layout.groundBottom;
  bodyDrawing.setMesh(dm::Mesh::Polygon(outline));
  bodyDrawing.material().mainTextureScale = {width / layout.bodyTile, height / layout.bodyTile};

  // The crust's top edge sits a little above the walk line, where its tufts grow.
  std::vector<glm::vec2> crustLine = pts;
  const float drop = layout.crustWidth * 0.5f - 0.12f;
  for (glm::vec2& p : crustLine) p.y -= drop;
  float length = 0.0f;
  for (size_t i = 1; i < pts.size(); ++i) length += glm::length(pts[i] - pts[i - 1]);
  crustDrawing.setMesh(dm::Mesh::Strip(crustLine, layout.crustWidth));
  crustDrawing.material().mainTextureScale = {length / layout.crustTile, 1.0f};
}

// One ground piece's drawings, under its root.
RendererTextureLink& DrawPiece(dm::Engine& engine, dm::GameObject& root,
                               const std::vector<glm::vec2>& pts, const MaingameLayout& layout,
                               const SceneryArt& art) {
  dm::GameObject& body = engine.CreateObject("body", &root);
  body.transform().setLocalPosition({0, 0, kBodyDepth});
  dm::MeshRenderer& bodyDrawing = AddRenderer(body, nullptr, art.soil);
  dm::GameObject& crust = engine.CreateObject("crust", &root);
  crust.transform().setLocalPosition({0, 0, kCrustDepth});
  dm::MeshRenderer& crustDrawing = AddRenderer(crust, nullptr, art.crust);
  ShapeGround(bodyDrawing, crustDrawing, pts, layout);
  RendererTextureLink& tiling = root.AddComponent<RendererTextureLink>();
  tiling.renderers = {&bodyDrawing, &crustDrawing};
  return tiling;
}

// A straight run of walkable edge from `from` to `to`, as a child of the
// piece placed at `from` (a slope's part is placed at its middle).
dm::GameObject& EdgePart(dm::Engine& engine, dm::GameObject& root, const char* name, glm::vec2 at,
                         const std::vector<glm::vec2>& edge) {
  dm::GameObject& part = engine.CreateObject(name, &root);
  part.setTag("Ground");
  part.transform().setLocalPosition(glm::vec3(at, 0.0f));
  part.AddComponent<dm::EdgeChainCollider>().setPoints(edge);
  return part;
}

// A slope between two flat parts. Each part carries its own edge so the
// slope's surface can hand its direction to what walks on it; the drawings
// span the whole piece and follow the parts when the slope is stretched.
dm::GameObject& BuildSlopePiece(dm::Engine& engine, const GroundPieceLayout& piece,
                                const MaingameLayout& layout, const SceneryArt& art) {
  dm::GameObject& root = engine.CreateObject(piece.name);
  root.setTag("Ground");
  const std::vector<glm::vec2>& pts = piece.points;
  const glm::vec2 rise = pts[2] - pts[1];
  const float half = glm::length(rise) * 0.5f;
  const float degrees = glm::degrees(std::atan2(rise.y, rise.x));
  dm::GameObject& down = EdgePart(engine, root, "downPart", pts[0], {{0, 0}, pts[1] - pts[0]});
  dm::GameObject& slope =
      EdgePart(engine, root, "sliderPart", (pts[1] + pts[2]) * 0.5f, {{-half, 0}, {half, 0}});
  slope.transform().setLocalEulerAngles({0, 0, degrees});
  slope.AddComponent<Slider>();
  const glm::vec2 upLength = pts[3] - pts[2];
  dm::GameObject& up = EdgePart(engine, root, "upPart", pts[2], {{0, 0}, upLength});

  RendererTextureLink& tiling = DrawPiece(engine, root, pts, layout, art);
  root.AddComponent<GroundSurface>().points = pts;
  SliderSet& element = root.AddComponent<SliderSet>();
  element.preOffset = glm::vec3(pts.front(), 0.0f);
  element.afterOffset = glm::vec3(pts.back() - pts.front(), 0.0f);
  element.mrRenderer = &tiling;
  element.downPart = &down;
  element.upPart = &up;
  element.sliderPart = &slope;
  element.sliderHalfLength = half;
  const MaingameLayout* l = &layout;
  element.reshape = [l, upLength](SliderSet& set) {
    dm::GameObject* d = set.downPart.get();
    dm::GameObject* s = set.sliderPart.get();
    dm::GameObject* u = set.upPart.get();
    auto* drawing = dynamic_cast<RendererTextureLink*>(set.mrRenderer.get());
    if (d == nullptr || s == nullptr || u == nullptr || drawing == nullptr) return;
    if (drawing->renderers.size() < 2 || !drawing->renderers[0] || !drawing->renderers[1]) return;
    const dm::Transform& t = s->transform();
    const glm::vec2 mid(t.localPosition());
    const glm::vec2 along = glm::vec2(t.right()) * (set.sliderHalfLength * t.localScale().x);
    const glm::vec2 upAt(u->transform().localPosition());
    ShapeGround(
        *drawing->renderers[0], *drawing->renderers[1],
        {glm::vec2(d->transform().localPosition()), mid - along, mid + along, upAt + upLength}, *l);
    drawing->FitWholeRepeatsAlongU();
  };
  return root;
}

// The piece's spawn triggers: volumes only the mech touches, each with its
// spawn point further on.
void AddTriggers(dm::Engine& engine, dm::GameObject& root, const GroundPieceLayout& piece,
                 int layer) {
  for (const SpawnTriggerLayout& t : piece.triggers) {
    dm::GameObject& volume = engine.CreateObject("spawnTrigger", &root);
    if (layer >= 0) volume.setLayer(layer);
    volume.transform().setLocalPosition(glm::vec3(t.at, 0.0f));
    dm::BoxCollider& box = volume.AddComponent<dm::BoxCollider>();
    box.setSize(t.size);
    box.setIsTrigger(true);
    dm::GameObject& at = engine.CreateObject("brushPos", &root);
    at.transform().setLocalPosition(glm::vec3(t.brushAt, 0.0f));
    EnemyTrigger& trigger = volume.AddComponent<EnemyTrigger>();
    trigger.isOneTimeUse = t.oneTime;
    trigger.brushPos = &at;
    trigger.enemyArray = t.enemies;
    trigger.brushDelay = t.delay;
    trigger.curBrushDelay = t.delay;
  }
}

// One ground piece: the soil body below the edge, the crust along it, and
// the piece's chain data. Its collider is the same edge the crust is drawn
// along, so the mech stands where the ground is seen.
dm::GameObject& BuildPiece(dm::Engine& engine, const GroundPieceLayout& piece,
                           const MaingameLayout& layout, const SceneryArt& art) {
  if (piece.slope) {
    dm::GameObject& slope = BuildSlopePiece(engine, piece, layout, art);
    AddTriggers(engine, slope, piece, art.triggerLayer);
    return slope;
  }
  dm::GameObject& root = engine.CreateObject(piece.name);
  root.setTag("Ground");
  const std::vector<glm::vec2>& pts = piece.points;
  RendererTextureLink& tiling = DrawPiece(engine, root, pts, layout, art);
  root.AddComponent<GroundSurface>().points = pts;
  root.AddComponent<dm::EdgeChainCollider>().setPoints(pts);
  Ground1& element = root.AddComponent<Ground1>();
  element.preOffset = glm::vec3(pts.front(), 0.0f);
  element.afterOffset = glm::vec3(pts.back() - pts.front(), 0.0f);
  element.mrRenderer = &tiling;
  AddTriggers(engine, root, piece, art.triggerLayer);
  return root;
}

CameraControler& BuildCamera(dm::Engine& engine, const MaingameLayout& layout,
                             dm::GameObject* follow) {
  dm::GameObject& o = engine.CreateObject("Main Camera");
  o.transform().setPosition({0, layout.followOffsetY, layout.cameraDepth});
  dm::Camera& camera = o.AddComponent<dm::Camera>();
  camera.setOrthographicSize(layout.orthographicSize);
  CameraSizeLink& size = o.AddComponent<CameraSizeLink>();
  size.camera = &camera;
  CameraControler& c = o.AddComponent<CameraControler>();
  c.myCamera = &size;
  c.tfToFollow = follow;
  c.followX = layout.followX;
  c.followY = layout.followY;
  c.followOffsetX = layout.followOffsetX;
  c.followOffsetY = layout.followOffsetY;
  c.damping = layout.damping;
  c.dampingY = layout.dampingY;
  c.SmoothFollowDis = layout.smoothFollowDis;
  c.maxShakeGrade = layout.maxShakeGrade;
  c.shakeDownSpeed = layout.shakeDownSpeed;
  c.hitShakeGrade = layout.hitShakeGrade;
  c.hitShakeTime = layout.hitShakeTime;
  if (follow != nullptr) {
    glm::vec3 p = o.transform().position();
    p.y = follow->transform().position().y + layout.followOffsetY;
    o.transform().setPosition(p);
  }
  return c;
}

BackGroundManager& BuildBackground(dm::Engine& engine, const MaingameLayout& layout,
                                   dm::GameObject& cameraObject, const SceneryArt& art,
                                   ViewWidthFit& fit) {
  const glm::vec4 tint = layout.tint[static_cast<size_t>(GlobalData::levelTextureType)];
  dm::GameObject& o = engine.CreateObject("Background", &cameraObject);
  o.transform().setLocalPosition({0, 0, 0});
  BackGroundManager& b = o.AddComponent<BackGroundManager>();
  for (const BackgroundLayerLayout& layer : layout.layers) {
    dm::GameObject& l = engine.CreateObject(layer.art, &o);
    l.transform().setLocalPosition(layer.position - glm::vec3(0, 0, layout.cameraDepth));
    dm::MeshRenderer& r =
        AddRenderer(l, dm::Mesh::Quad(layer.size),
                    MaterialFor(engine, std::string(layer.art).append(art.suffix)));
    RendererTextureLink& link = l.AddComponent<RendererTextureLink>();
    link.renderers = {&r};
    fit.layers.push_back({&l, &r, layer.size, r.material().mainTextureScale.x});
    b.bGRenderer.push_back(dm::Ref<dm::Component>(&link));
    b.bGRollingSpeed.push_back(layer.speed);
  }
  dm::GameObject& root = engine.CreateObject("Buildings", &o);
  root.transform().setLocalPosition(layout.buildingRoot - glm::vec3(0, 0, layout.cameraDepth));
  for (int kind = 0; kind < MaingameLayout::kBuildingKinds; ++kind) {
    dm::MaterialPtr material = MaterialFor(
        engine, std::string("building_").append(1, static_cast<char>('0' + kind)), tint);
    const glm::vec2 size = layout.buildingSize;
    b.smallBuildingTemplate.push_back(
        {"building", [material, size](dm::Engine& e) -> dm::GameObject& {
           dm::GameObject& house = e.CreateObject("building");
           house.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad(size, {0.5f, 0.0f}), material);
           return house;
         }});
  }
  b.smallBuildingNeedCrate = layout.buildings;
  b.smallBuildingRoot = &root;
  b.smallBuildingGenZone = layout.buildingZone;
  b.smallBuildingRollingSpeedNormal = layout.buildingSpeedNormal;
  return b;
}

GroundManager& BuildGround(dm::Engine& engine, const MaingameLayout& layout,
                           CameraControler& camera, const SceneryArt& art) {
  GroundPieceLayout start = layout.startPiece;
  dm::GameObject& startObject = BuildPiece(engine, start, layout, art);
  // The start piece's origin is its first point, so the chain continues from its last.
  startObject.transform().setPosition(glm::vec3(0.0f));
  Ground1* startElement = startObject.GetComponent<Ground1>();
  startElement->afterOffset = glm::vec3(start.points.back(), 0.0f);

  dm::GameObject& o = engine.CreateObject("Ground");
  GroundManager& g = o.AddComponent<GroundManager>();
  g.cameraControler = &camera;
  g.cameraTF = &camera.gameObject();
  g.perCreatDis = layout.perCreatDis;
  g.cameraDeletval1 = layout.cameraDeletval1;
  g.cameraDeletval2 = layout.cameraDeletval2;
  g.genFlatGroundRate = layout.genFlatGroundRate;
  g.flatRate = layout.flatRate;
  g.startGround = startElement;
  const MaingameLayout* l = &layout;
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const GroundPieceLayout piece = layout.pieces[i];
    g.groundTemplate.push_back({piece.name, [piece, l, art](dm::Engine& e) -> dm::GameObject& {
                                  return BuildPiece(e, piece, *l, art);
                                }});
    (piece.flat ? g.randomFlatGroundArray : g.randomShitGroundArray).push_back(static_cast<int>(i));
  }
  return g;
}

dm::GameObject& BuildStandIn(dm::Engine& engine, const MaingameLayout& layout) {
  dm::GameObject& o = engine.CreateObject("StandIn");
  o.setTag("Player");
  o.transform().setPosition({0, 0, kStandInDepth});
  AddRenderer(o, dm::Mesh::Quad(layout.standInSize, {0.5f, 0.0f}), MaterialFor(engine, "stand_in"));
  o.AddComponent<WalkingStandIn>().speed = layout.standInSpeed;
  return o;
}

// Every picture the battle's robots, their shots, pickups and the mech's
// shots can need is read and put on the device before the first frame, so
// the first robot or shot of a kind reads no file mid-battle.
void PreloadBattleArt(dm::Engine& engine, const GameContent& content,
                      const std::vector<dm::TexturePtr>& pickups) {
  dm::Renderer& renderer = engine.Get<dm::Renderer>();
  dm::Textures& art = engine.Get<dm::Textures>();
  const auto world = dm::Renderer::Atlas::kWorld;
  if (content.robots) {
    for (const EnemyEntry& e : content.robots->entries()) PreloadRobotArt(engine, e);
  }
  if (content.maingame.robotShots) {
    for (const EnemyBulletKind& k : content.maingame.robotShots->kinds) {
      if (k.valid) renderer.Preload(art.Get(k.art), world);
    }
  }
  for (const dm::TexturePtr& t : pickups) renderer.Preload(t, world);
  for (const char* name : {kPlayerBulletArt, kMissileArt}) renderer.Preload(art.Get(name), world);
}

std::vector<dm::TexturePtr> PickupPictures(dm::Engine& engine, const MaingameLayout& layout) {
  std::vector<dm::TexturePtr> pictures;
  for (const std::string& name : layout.pickupArt)
    pictures.push_back(engine.Get<dm::Textures>().Get("pickups/" + name + ".png"));
  return pictures;
}

// A pickup: a small ball that falls and rests on the ground, drawn as the
// picture of the kind it picks when it is made.
dm::Template MakePickupTemplate(dm::Engine& engine, const MaingameLayout& layout, int layer) {
  std::vector<dm::TexturePtr> pictures = PickupPictures(engine, layout);
  const float size = layout.pickupSize, radius = layout.pickupRadius;
  const float life = layout.pickupLifeTime;
  return {"bonus", [pictures, size, radius, life, layer](dm::Engine& e) -> dm::GameObject& {
            dm::GameObject& o = e.CreateObject("bonus");
            o.setTag("Bonus");
            if (layer >= 0) o.setLayer(layer);
            dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
            body.setFreezeRotation(true);
            o.AddComponent<dm::CircleCollider>().setRadius(radius);
            dm::GameObject& picture = e.CreateObject("picture", &o);
            picture.transform().setLocalPosition({0, 0, kPickupDepth});
            dm::MeshRenderer& drawing = picture.AddComponent<dm::MeshRenderer>(
                dm::Mesh::Quad({size, size}), dm::Material::Make(nullptr));
            Bonus& bonus = o.AddComponent<Bonus>();
            bonus.myRB = &body;
            bonus.lifeTime = life;
            bonus.myTexture = pictures;
            bonus.myRenderer = &drawing;
            return o;
          }};
}

}  // namespace

void BuildMaingame(dm::Engine& engine, const GameContent& content, const MaingameOptions& options) {
  const MaingameLayout& layout = content.maingame;
  engine.CreateObject("GlobalData").AddComponent<GlobalData>();
  // The scene is built as one batch, so Awake comes only after everything
  // below exists; the HUD picks its language while it is built.
  GlobalData::ResetData(engine);
  SceneryArt art;
  const int variant = std::clamp(GlobalData::levelTextureType, 0, 2);
  GlobalData::levelTextureType = variant;
  art.suffix = {'_', static_cast<char>('0' + variant)};
  art.soil = MaterialFor(engine, std::string("soil").append(art.suffix));
  art.crust = MaterialFor(engine, std::string("top").append(art.suffix));
  art.triggerLayer = content.layers.Layer("spawnTrigger");

  dm::GameObject* standIn = options.standIn ? &BuildStandIn(engine, layout) : nullptr;

  dm::GameObject& catalogue = engine.CreateObject("EnemyData");
  EnemyData& enemies = catalogue.AddComponent<EnemyData>();
  if (content.robots) enemies.enemyTemplate = content.robots->MakeTemplates();
  dm::GameObject& enemyParent = engine.CreateObject("Enemies");

  CameraControler& camera = BuildCamera(engine, layout, standIn);
  // The battle fits the window's shape: laid out for 16:9, wider or taller
  // windows see as much as they need.
  ViewWidthFit& fit = camera.gameObject().AddComponent<ViewWidthFit>();
  fit.camera = &camera;
  fit.baseCameraSize = layout.orthographicSize;
  fit.leastHalfWidth = layout.leastHalfWidth;
  fit.basePerCreatDis = layout.perCreatDis;
  fit.baseDeletval1 = layout.cameraDeletval1;
  fit.baseDeletval2 = layout.cameraDeletval2;
  fit.baseSpawnDistance = layout.spawnCameraDis;
  BackGroundManager& background = BuildBackground(engine, layout, camera.gameObject(), art, fit);
  camera.backGroundManager = &background;
  GroundManager& ground = BuildGround(engine, layout, camera, art);
  fit.ground = &ground;
  if (standIn != nullptr) standIn->GetComponent<WalkingStandIn>()->ground = &ground;

  // A battle started on its own (during development) brings its own sound
  // player; it wakes before the manager asks it for the battle music.
  EnsureSoundManager(engine, content.sounds);
  // The random spawner casts its ground ray straight down from high above
  // the column where a robot is to stand.
  dm::GameObject& caster = engine.CreateObject("GroundTestCaster");
  caster.transform().setPosition({0.0f, layout.spawnCasterHeight, layout.spawnGroundDepth});
  caster.transform().setEulerAngles({0.0f, 0.0f, 180.0f});
  EnemyRandomCreater& spawner =
      engine.CreateObject("EnemyCreater").AddComponent<EnemyRandomCreater>();
  spawner.groundTestCaster = &caster;
  const int groundLayer = content.layers.Layer("ground");
  spawner.groundCastLayer = groundLayer >= 0 ? dm::LayerMask{1} << groundLayer : 1;
  spawner.groundDepth = layout.spawnGroundDepth;
  spawner.cameraTF = &camera.gameObject();
  spawner.cameraDis = layout.spawnCameraDis;
  spawner.creatLeftRate = layout.spawnLeftRate;
  fit.spawner = &spawner;
  dm::GameObject& managerObject = engine.CreateObject("GameManager");
  GameManager& manager = managerObject.AddComponent<GameManager>();
  managerObject.AddComponent<BattleRecords>().manager = &manager;
  manager.levelDiffDatas = content.levels.rows();
  manager.playerTF = standIn;
  manager.mainCameraControler = &camera;
  manager.startWeaponSlot = content.mech->startSlot;
  manager.enemyData = &enemies;
  manager.enemyParentTF = &enemyParent;
  manager.enemyCreater = &spawner;
  // What the player's weapons hit and what blasts react to, from the
  // battle's physics layers; player shots never touch the mech.
  const BattleLayers& physicsLayers = content.layers;
  physicsLayers.ApplyTo(engine.Get<dm::PhysicsWorld>());
  manager.playerGunMask = physicsLayers.playerGunMask;
  manager.enemyMask = physicsLayers.enemyMask;
  // The player's projectiles, from the machine gun's and the launcher's records.
  const int shotLayer = physicsLayers.Layer("playerBullet");
  if (const WeaponRecordContent* gun = content.weapons->Find(kMachinegunRecord))
    manager.playerBulletTemplate = {MakePlayerBulletTemplate(gun->projectile, shotLayer)};
  if (const WeaponRecordContent* launcher = content.weapons->Find(kMissileRecord))
    manager.missileTemplate = MakeMissileTemplate(launcher->projectile, shotLayer);
  // The player's mech, unless the development stand-in walks instead. The
  // battle is handed the mech and the HUD; the mech joins the battle when
  // the manager starts, after everything built here has woken.
  Player* mech = nullptr;
  if (standIn == nullptr) {
    dm::GameObject& mechObject = AddPlayerMech(engine, camera, content.mech);
    manager.playerTF = &mechObject;
    mech = mechObject.GetComponent<Player>();
    manager.player = mech;
  }
  const BattleHud hud = BuildBattleHud(engine, content.hud, manager, mech);
  manager.guiManager = hud.gui;
  // Either ending's title is ready before the battle's first frame.
  const size_t lang = GlobalData::langType == 1 ? 1 : 0;
  if (dm::ScreenText* title = hud.gui != nullptr ? hud.gui->winTitle.get() : nullptr)
    title->Prepare({manager.winTitleString[lang], manager.loseTitleString[lang]});
  manager.playerStat = hud.playerStat;
  manager.bulletCountText = hud.bulletCountText;
  manager.playerUsingWeaponAmmoBarSpt = hud.ammo;
  manager.resultWindow = hud.resultWindow;
  manager.reviveWindow = hud.reviveWindow;
  BuildEffects(engine, layout.effects, manager);
  manager.bonusTemplate = MakePickupTemplate(engine, layout, physicsLayers.Layer("bonus"));
  if (layout.robotShots) {
    manager.enemyBulletTemplate = EnemyBulletKinds::MakeTemplates(layout.robotShots);
    SetUpRobotShotLayers(engine.Get<dm::PhysicsWorld>(), *layout.robotShots);
  }
  PreloadBattleArt(engine, content, PickupPictures(engine, layout));
}

}  // namespace dunmarch
