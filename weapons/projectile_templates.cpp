/*
 * Builds the player's projectile objects from their tuning: a root on the given layer with body,
 * circle collider and picture, then the component that flies it. The work waits in each template's
 * build function, which makes one complete object per run. That function holds its own copy of the
 * tuning and layer, so it does not depend on the caller's record staying alive.
 */
#include "weapons/projectile_templates.h"

#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "weapons/missile.h"
#include "weapons/player_bullet.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

// A body of `t` on `layer`, and its picture lying along the nose.
dm::RigidBody& Body(dm::Engine& engine, dm::GameObject& root, const ProjectileTuning& t,
                    const char* art, float length) {
  dm::RigidBody& body = root.AddComponent<dm::RigidBody>();
  body.setMass(t.mass);
  body.setUseGravity(false);
  body.setFreezeRotation(true);
  // Asks for continuous collision: at 90 units a second, the most a record allows, a shot moves
  // 1.5 units in a 60th of a second and could pass over a robot between steps.
  body.setIsBullet(true);
  // `size` is a diameter: 0.2 gives a radius of 0.1.
  root.AddComponent<dm::CircleCollider>().setRadius(t.size * 0.5f);
  dm::GameObject& picture = engine.CreateObject("picture", &root);
  // The quad's length runs along its x axis; this turn lays it along the root's z, the way the
  // shot flies.
  picture.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  auto material = dm::Material::Make(engine.Get<dm::Textures>().Get(art), glm::vec4(1.0f));
  picture.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad({length, t.size}), material);
  return body;
}

}  // namespace

dm::Template MakePlayerBulletTemplate(const ProjectileTuning& t, int layer) {
  dm::Template tmpl;
  tmpl.name = "PlayerBullet";
  tmpl.build = [t, layer](dm::Engine& engine) -> dm::GameObject& {
    dm::GameObject& root = engine.CreateObject("PlayerBullet");
    root.setLayer(layer);
    dm::RigidBody& body = Body(engine, root, t, kPlayerBulletArt, t.size * 3.0f);
    PlayerBullet& bullet = root.AddComponent<PlayerBullet>();
    bullet.myRB = &body;
    bullet.myTF = &root;
    // The tuning holds no damage: it stays 0 until SetDamage is called on the shot.
    bullet.flySpeed = t.flySpeed;
    bullet.power = t.power;
    return root;
  };
  return tmpl;
}

dm::Template MakeMissileTemplate(const ProjectileTuning& t, int layer) {
  dm::Template tmpl;
  tmpl.name = "Missile";
  tmpl.build = [t, layer](dm::Engine& engine) -> dm::GameObject& {
    dm::GameObject& root = engine.CreateObject("Missile");
    root.setLayer(layer);
    const float length = t.size * 3.0f;
    dm::RigidBody& body = Body(engine, root, t, kMissileArt, length);
    dm::GameObject& rear = engine.CreateObject("rearSmoke", &root);
    // Tail and nose of the picture: size 0.2 gives length 0.6, so smoke sits at z -0.3 and the
    // explosion point at 0.3.
    rear.transform().setLocalPosition({0.0f, 0.0f, -length * 0.5f});
    dm::GameObject& front = engine.CreateObject("frontExplo", &root);
    front.transform().setLocalPosition({0.0f, 0.0f, length * 0.5f});
    Missile& missile = root.AddComponent<Missile>();
    missile.myRB = &body;
    missile.myTF = &root;
    missile.rearSmokeTF = &rear;
    missile.frontExploTF = &front;
    missile.flySpeed = t.flySpeed;
    missile.turboSpeed = t.turboSpeed;
    missile.power = t.power;
    missile.homingSpeed = t.homingSpeed;
    return root;
  };
  return tmpl;
}

}  // namespace dunmarch
