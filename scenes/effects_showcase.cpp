/*
 * Builds the normal battle and adds a director that fires effects through its manager on a
 * repeating count of updates. Each update places the muzzle and target relative to the camera,
 * then starts volleys, trails and blasts on separate beats. A helper object, found by name, lends
 * its transform to the effects that need one.
 */
#include "scenes/effects_showcase.h"

#include <cmath>

#include "battle/game_manager.h"
#include "game/global_data.h"
#include "game/level_table.h"
#include "platform/core/engine.h"
#include "scenes/maingame_layout.h"
#include "scenes/maingame_scene.h"

namespace dunmarch {

namespace {

// Fires each effect on its own beat at fixed places around the camera.
class EffectsShowcaseDirector : public dm::Component {
 public:
  dm::Ref<GameManager> manager;
  dm::ObjectRef camera;
  dm::ObjectRef muzzle;
  dm::ObjectRef target;

  void Update() override {
    GameManager* m = manager.get();
    dm::GameObject* cam = camera.get();
    // While a reference is missing nothing fires and the count stands still too, so the beats
    // resume where they stopped.
    if (m == nullptr || cam == nullptr || !muzzle || !target) return;
    const glm::vec3 c = cam->transform().position();
    const glm::vec3 base(c.x, c.y, -1.0f);
    ++frame_;
    dm::Transform& gun = muzzle->transform();
    gun.setPosition(base + glm::vec3(-6.0f, -0.6f, 0.0f));
    // Swings 8 degrees either way; a full swing takes about 126 updates (2 pi / 0.05).
    const float aim = 8.0f * std::sin(frame_ * 0.05f);
    gun.setEulerAngles({-aim, 90.0f, 0.0f});  // forward along +x, swinging a little
    dm::Transform& robot = target->transform();
    robot.setPosition(base + glm::vec3(-1.0f, -0.6f + 0.14f * std::sin(frame_ * 0.05f), 0.0f));
    // The count is already 1 on the first update, so the first volley comes on the sixth.
    if (frame_ % 6 == 0) Volley(*m, gun, robot);
    if (frame_ % 4 == 0) Trails(*m, base);
    if (frame_ % 20 == 0) Blasts(*m, base);
  }

 private:
  void Volley(GameManager& m, dm::Transform& gun, dm::Transform& robot) {
    // A bare fire point, not a mirrored mech: its forward is the barrel as drawn facing left.
    GlobalData::playerFacingLeft = true;
    const glm::vec3 from = gun.position();
    const glm::vec3 to = robot.position();
    // Updates 6, 12 and 18 give kinds 1, 2 and 0, then the cycle repeats.
    m.CallGunFire((frame_ / 6) % 3, gun);
    // The target stays 5 units to the right of the muzzle, so the length is never zero and
    // normalising is well defined.
    m.CallGunLine(gun, glm::normalize(to - from), glm::length(to - from));
    m.CallGunHit(to, glm::normalize(to - from), 6);
    m.CallGunShell(from + glm::vec3(-0.5f, 0.1f, 0), {1, 0, 0}, (frame_ / 6) % 2 == 0 ? 0 : 1);
    m.CallDamageSpark(to + glm::vec3(0.1f, 0.3f, 0), {-1, 1, 0});
    m.callMissileTag(robot, 0.5f + 0.2f * std::sin(frame_ * 0.2f));
    const glm::vec3 up = from + glm::vec3(0.3f, 2.2f, 0);
    // One object stands in for three fire points in turn: at `up`, one unit above it and one
    // below. If it isn't found, only these three effects are skipped.
    if (dm::GameObject* o = engine().FindObject("effects showcase beam")) {
      o->transform().setPosition(up);
      m.CallLaserLine(o->transform(), {1, 0.12f, 0}, 6.5f);
      o->transform().setPosition(up + glm::vec3(0, 1.0f, 0));
      m.CallGaussLine(o->transform(), {1, -0.05f, 0}, 7.5f);
      o->transform().setPosition(up + glm::vec3(0.0f, -1.0f, 0));
      m.CallGunFire(3, o->transform());
    }
  }

  void Trails(GameManager& m, const glm::vec3& base) {
    const float t = static_cast<float>(frame_) * 0.05f;
    // The offset grows from 0 towards 4.5 and wraps every 60 updates, when t has grown by 3. The
    // enemy smoke below uses the same offset in the other direction.
    const glm::vec3 rocket = base + glm::vec3(1.5f + std::fmod(t, 3.0f) * 1.5f, 2.6f, 0);
    if (dm::GameObject* o = engine().FindObject("effects showcase beam")) {
      o->transform().setPosition(rocket);
      m.callMissileSmoke(o->transform());
    }
    m.CallEnemyMissileSmoke(base + glm::vec3(6.5f - std::fmod(t, 3.0f) * 1.5f, 3.4f, 0),
                            {0.4f, 0.2f, 0});
    m.CallEnemyFlame(base + glm::vec3(6.6f, -1.0f, 0), {-1.8f, 0.4f, 0});
    // This runs on multiples of 4, so the remainders still reach each kind: 4, 8 and 12 give 1, 2
    // and 0.
    m.CallButLight(frame_ % 3, base + glm::vec3(4.0f + std::sin(t * 3.0f), 1.0f, 0));
    m.CallSawSpark(muzzle->transform());
    if (frame_ % 12 == 0) m.CallBonusPat(base + glm::vec3(-3.5f, 2.6f, 0));
  }

  void Blasts(GameManager& m, const glm::vec3& base) {
    // Updates 20 to 120 give kinds 1, 2, 3, 4, 5 and 0. Each kind has its own place, from x offset
    // 1.0 for kind 0 to 7.5 for kind 5.
    const int kind = (frame_ / 20) % 6;
    const glm::vec3 at = base + glm::vec3(1.0f + 1.3f * static_cast<float>(kind), -1.2f, 0);
    m.CallExplo(kind, at, {});
    if (dm::GameObject* o = engine().FindObject("effects showcase beam")) {
      o->transform().setPosition(at);
      m.CallScrap(kind % 3, o->transform(), 5);
    }
  }

  int frame_ = 0;
};

}  // namespace

void RegisterEffectsShowcase(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                             const MaingameOptions& options) {
  engine.RegisterScene("maingame_effects", [content, options](dm::Engine& e) {
    BuildMaingame(e, *content, options);
    EffectsShowcaseDirector& d =
        e.CreateObject("effects showcase").AddComponent<EffectsShowcaseDirector>();
    // The battle must be built before this, since the manager and camera are looked up by name
    // among its objects.
    d.manager = e.FindObject("GameManager")->GetComponent<GameManager>();
    d.camera = e.FindObject("Main Camera");
    d.muzzle = &e.CreateObject("effects showcase muzzle");
    d.target = &e.CreateObject("effects showcase target");
    // The name must match the one the director searches for.
    e.CreateObject("effects showcase beam");
  });
}

}  // namespace dunmarch
