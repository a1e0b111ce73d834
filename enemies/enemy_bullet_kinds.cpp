/*
 * Turns a JSON list of projectile descriptions into templates that build the robots' shots. Load
 * reads the file and FromJson checks each entry, keeping a valid flag with it; MakeTemplates then
 * wraps each entry in a function that calls Build when a copy is needed. SetUpRobotShotLayers uses
 * the same list to stop the shots from colliding with each other. An entry keeps its position from
 * the file through to the templates, even when it is invalid.
 */
#include "enemies/enemy_bullet_kinds.h"

#include "enemies/enemy_bullet.h"
#include "enemies/enemy_cannon_ball.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

constexpr float kBig = 1e3f;

bool ReadKind(const nlohmann::json& j, const std::string& where, EnemyBulletKind& k,
              dm::ContentCheck& check, int explosionKinds, int lightKinds) {
  dm::JsonFields f(j, where, check);
  int blend = 0;
  f.String("name", k.name);
  f.String("art", k.art);
  f.Choice("blend", blend, {"alpha", "additive"});
  f.Vec2("size", k.size, 0.01f, 10.0f);
  f.Float("radius", k.radius, 0.01f, 2.0f);
  f.Float("mass", k.mass, 0.001f, 100.0f);
  f.Int("layer", k.layer, 0, 31);
  // A value of -1 means no separate ball; Build then puts the collider on the root.
  f.Int("ballLayer", k.ballLayer, -1, 31);
  f.Float("life", k.life, 0.05f, 60.0f);
  // The upper limit follows the number of explosions that exist: with 5 kinds, -1 to 4 are
  // accepted, and -1 stands for none.
  f.Int("explotype", k.explotype, -1, explosionKinds - 1);
  f.Bool("useG", k.useG);
  f.Vec3("dirG", k.dirG, -kBig, kBig);
  f.Bool("isLigthBut", k.isLigthBut);
  f.Int("lightNum", k.lightNum, 0, lightKinds - 1);
  f.Bool("cluster", k.cluster);
  f.Float("clustPower", k.clustPower, 0.0f, 3600.0f);
  f.Float("torquePower", k.torquePower, 0.0f, kBig);
  f.Bool("haveSomke", k.haveSomke);
  f.NoOthers();
  // The choice is read as an index into the list above, so the order of the two names matters.
  k.additive = blend == 1;
  return f.ok();
}

dm::GameObject& Build(dm::Engine& engine, const EnemyBulletKind& k) {
  dm::GameObject& root = engine.CreateObject(k.name);
  root.setLayer(k.layer);
  dm::RigidBody& body = root.AddComponent<dm::RigidBody>();
  body.setMass(k.mass);
  body.setUseGravity(false);  // a lobbed shell falls by its own dirG
  // Contacts must not spin the shot, because its forward axis is the flight direction; steering
  // turns the transform directly.
  body.setFreezeRotation(true);
  body.setIsBullet(true);

  // The picture lies along the nose (the root's forward), in the screen plane.
  dm::GameObject& picture = engine.CreateObject("picture", &root);
  // A turn of -90 degrees about y lays the quad's x axis on the root's forward axis, so size.x is
  // the length along the flight and size.y the thickness.
  picture.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  auto material = dm::Material::Make(engine.Get<dm::Textures>().Get(k.art), glm::vec4(1.0f),
                                     k.additive ? dm::BlendMode::kAdditive : dm::BlendMode::kAlpha);
  picture.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad(k.size), material);

  if (k.ballLayer >= 0) {
    // The part player weapons hit; it is also the body's shape.
    dm::GameObject& ball = engine.CreateObject("ball", &root);
    ball.setTag("CannonBall");
    // The ball has a layer of its own, so its collisions can be set apart from those of the root's
    // layer.
    ball.setLayer(k.ballLayer);
    ball.AddComponent<dm::CircleCollider>().setRadius(k.radius);
    ball.AddComponent<EnemyCannonBall>();
  } else {
    root.AddComponent<dm::CircleCollider>().setRadius(k.radius);
  }

  // The picture already hangs below the root here, so Awake can find its renderer when it collects
  // the ones to hide and show.
  EnemyBullet& shot = root.AddComponent<EnemyBullet>();
  shot.myBody = &body;
  shot.myTF = &root;
  shot.useG = k.useG;
  shot.dirG = k.dirG;
  shot.isLigthBut = k.isLigthBut;
  shot.lightNum = k.lightNum;
  shot.lightPos = &root;
  shot.life = k.life;
  shot.cluster = k.cluster;
  shot.clustPower = k.clustPower;
  shot.torquePower = k.torquePower;
  shot.explotype = k.explotype;
  shot.haveSomke = k.haveSomke;
  if (k.haveSomke) {
    // Smoke leaves the tail, flying away from the middle.
    dm::GameObject& tail = engine.CreateObject("smoke", &root);
    // The tail sits half a length behind the middle: a size.x of 0.4 puts it at -0.2. EnemyBullet
    // takes the smoke's direction from smokeDir to smokePos, so with the root as smokeDir it
    // points backwards.
    tail.transform().setLocalPosition({0.0f, 0.0f, -k.size.x * 0.5f});
    shot.smokePos = &tail;
    shot.smokeDir = &root;
  }
  return root;
}

}  // namespace

bool EnemyBulletKinds::FromJson(const nlohmann::json& doc, const std::string& shownName,
                                EnemyBulletKinds& out, dm::ContentCheck& check, int explosionKinds,
                                int lightKinds) {
  dm::JsonFields top(doc, shownName, check);
  const nlohmann::json* list = top.List("projectiles", 1);
  top.NoOthers();
  // Without a list there is nothing to read, and out keeps what it held.
  if (list == nullptr) return false;
  EnemyBulletKinds result;
  bool good = top.ok();
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& j = (*list)[i];
    std::string where = shownName + ": projectile " + std::to_string(i);
    // The type is checked before the name is read, since this text is built before ReadKind has
    // checked the entry.
    if (j.is_object() && j.contains("name") && j["name"].is_string())
      where += " (\"" + j["name"].get<std::string>() + "\")";
    EnemyBulletKind kind;
    kind.valid = ReadKind(j, where, kind, check, explosionKinds, lightKinds);
    // A bad entry does not stop the loop, so one run checks the whole list.
    good = good && kind.valid;
    // Invalid entries are stored too; dropping one would shift the index of those after it.
    result.kinds.push_back(std::move(kind));
  }
  // The result is handed over even when some entries failed, so a caller that gets false can still
  // use the valid ones.
  out = std::move(result);
  return good;
}

bool EnemyBulletKinds::Load(const std::string& path, EnemyBulletKinds& out, dm::ContentCheck& check,
                            int explosionKinds, int lightKinds) {
  nlohmann::json doc;
  // If the file cannot be loaded, FromJson is not called and out stays unchanged.
  return dm::LoadJsonFile(path, path, doc, check) &&
         FromJson(doc, path, out, check, explosionKinds, lightKinds);
}

std::vector<dm::Template> EnemyBulletKinds::MakeTemplates(
    std::shared_ptr<const EnemyBulletKinds> kinds) {
  std::vector<dm::Template> out;
  for (size_t i = 0; i < kinds->kinds.size(); ++i) {
    const EnemyBulletKind& k = kinds->kinds[i];
    dm::Template t;
    t.name = k.name;
    // An invalid kind still gets a named template, but with no build function, which keeps the
    // positions in step with the list.
    if (k.valid) {
      // The lambda holds a shared pointer and an index, so the list lives as long as a template
      // needs it. Capturing the reference k instead could leave it dangling.
      t.build = [kinds, i](dm::Engine& engine) -> dm::GameObject& {
        return Build(engine, kinds->kinds[i]);
      };
    }
    out.push_back(std::move(t));
  }
  return out;
}

void SetUpRobotShotLayers(dm::PhysicsWorld& world, const EnemyBulletKinds& kinds) {
  std::vector<int> layers;
  for (const EnemyBulletKind& k : kinds.kinds) {
    // Invalid kinds are never built, and their layer numbers may have failed the range check.
    if (!k.valid) continue;
    layers.push_back(k.layer);
    if (k.ballLayer >= 0) layers.push_back(k.ballLayer);
  }
  // The pairs include a layer with itself, so two shots of one kind pass through each other as
  // well. Layers 10 and 11 switch off 10-10, 10-11, 11-10 and 11-11; a layer listed twice just
  // repeats the same setting.
  for (int a : layers)
    for (int b : layers) world.SetLayerCollision(a, b, false);
}

}  // namespace dunmarch
