// The battle manager's effect calls. Every call moves the one emitter of its
// kind to the event, turns it, and asks it for particles; nothing is created.
#include <optional>
#include <string>

#include "battle/game_manager.h"
#include "game/effects_turn.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace dunmarch {

namespace {

constexpr int kDamageSparks = 5;
constexpr int kSawSparks = 10;
// A tracer's local speed along its flight is its length over this; the
// emitter's streak length per unit of speed turns it back into a length.
constexpr float kLineSpeedDivisor = 50.0f;

// The emitter of one kind with its transform moved to `pos` (and turned to
// `rotation` when given), or null (logged) when the scene lacks it.
dm::ParticleEmitter* Place(const dm::ObjectRef& tf, const dm::Ref<dm::ParticleEmitter>& emitter,
                           const glm::vec3& pos, const char* kind,
                           std::optional<glm::quat> rotation = std::nullopt) {
  dm::GameObject* object = tf.get();
  dm::ParticleEmitter* e = emitter.get();
  if (object == nullptr || e == nullptr) {
    dm::log::Warn(std::string("GameManager: the scene has no ") + kind + " emitter");
    return nullptr;
  }
  object->transform().setPosition(pos);
  if (rotation) object->transform().setRotation(*rotation);
  return e;
}

dm::ParticleEmitter* PlaceVariant(const std::vector<dm::ObjectRef>& tfs,
                                  const std::vector<dm::Ref<dm::ParticleEmitter>>& emitters,
                                  int index, const glm::vec3& pos, const char* kind,
                                  std::optional<glm::quat> rotation = std::nullopt) {
  if (index < 0 || index >= static_cast<int>(tfs.size()) ||
      index >= static_cast<int>(emitters.size())) {
    dm::log::Warn(std::string("GameManager: no ") + kind + " emitter " + std::to_string(index));
    return nullptr;
  }
  return Place(tfs[static_cast<size_t>(index)], emitters[static_cast<size_t>(index)], pos, kind,
               rotation);
}

// A line from firepos along dir: the local speed along the flight encodes
// the length; the sideways parts are the emitter's own.
void ShootLine(const dm::ObjectRef& tf, const dm::Ref<dm::ParticleEmitter>& emitter,
               const dm::Transform& firepos, const glm::vec3& dir, float length, const char* kind) {
  dm::ParticleEmitter* e = Place(tf, emitter, firepos.position(), kind, FacingRotation(dir));
  if (e == nullptr) return;
  e->localVelocity.z = length / kLineSpeedDivisor;
  e->Emit(1);
}

}  // namespace

void GameManager::GiveFlashesTheirOwnMaterials() {
  gunFirePatMat.assign(gunFirePatRenderer.size(), nullptr);
  for (size_t i = 0; i < gunFirePatRenderer.size(); ++i) {
    dm::ParticleEmitter* flash = gunFirePatRenderer[i].get();
    if (flash == nullptr || !flash->material) continue;
    flash->material = std::make_shared<dm::Material>(*flash->material);
    gunFirePatMat[i] = flash->material;
  }
}

void GameManager::CallGunLine(const dm::Transform& firepos, float length) {
  ShootLine(gunLinePatTF, gunLinePatEmitter, firepos, firepos.forward(), length, "tracer");
}

void GameManager::CallGunLine(const dm::Transform& firepos, const glm::vec3& dir, float length) {
  ShootLine(gunLinePatTF, gunLinePatEmitter, firepos, dir, length, "tracer");
}

void GameManager::CallLaserLine(const dm::Transform& firepos, const glm::vec3& dir, float length) {
  ShootLine(laserPatTF, laserPatEmitter, firepos, dir, length, "laser beam");
}

void GameManager::CallGaussLine(const dm::Transform& firepos, const glm::vec3& dir, float length) {
  ShootLine(gaussPatTF, gaussPatEmitter, firepos, dir, length, "gauss beam");
}

void GameManager::CallGunFire(int type, const dm::Transform& firepos) {
  if (type < 0 || type >= static_cast<int>(gunFirePatType.size()) ||
      type >= static_cast<int>(gunFirePatMat.size())) {
    dm::log::Warn("GameManager: no muzzle flash " + std::to_string(type));
    return;
  }
  const size_t t = static_cast<size_t>(type);
  const int frames = gunFirePatType[t];
  const int frame = engine().random().Range(0, frames);
  if (dm::Material* material = gunFirePatMat[t].get(); material != nullptr && frames > 0)
    material->mainTextureOffset.x = static_cast<float>(frame) / static_cast<float>(frames);
  // The fire point's forward is the barrel as the mech is drawn facing left.
  // The flash's right axis points back into the barrel and its picture runs
  // the other way. Facing right the mech is mirrored in x, which rotations do
  // not see, so the forward axis is mirrored back by hand.
  const glm::vec3 f = firepos.forward();
  const glm::vec3 barrel = GlobalData::playerFacingLeft ? -f : glm::vec3(f.x, -f.y, -f.z);
  if (dm::ParticleEmitter* e =
          PlaceVariant(gunFirePatTF, gunFirePatEmitter, type, firepos.position(), "muzzle flash",
                       RightAxisRotation(barrel)))
    e->Emit(1);
}

void GameManager::CallGunHit(const glm::vec3& hitpos, const glm::vec3& hitdir, int patcount) {
  if (dm::ParticleEmitter* e = Place(gunHitSparkPatTF, gunHitSparkPatEmitter, hitpos, "hit spark",
                                     FacingRotation(-hitdir)))
    e->Emit(patcount);
}

void GameManager::CallGunHit(const glm::vec3& hitpos, int patcount) {
  if (dm::ParticleEmitter* e = Place(gunHitSparkPatTF, gunHitSparkPatEmitter, hitpos, "hit spark"))
    e->Emit(patcount);
}

void GameManager::callMissileSmoke(const dm::Transform& smokepos) {
  if (dm::ParticleEmitter* e =
          Place(missileSmokePatTF, missileSmokePatEmitter, smokepos.position(), "missile smoke"))
    e->Emit(1);
}

void GameManager::callMissileExplo(const dm::Transform& explopos) {
  if (dm::ParticleEmitter* e = Place(missileExploPatTF, missileExploPatEmitter, explopos.position(),
                                     "missile explosion"))
    e->Emit(1);
}

void GameManager::callMissileTag(const dm::Transform& tagpos, float size) {
  const float now = engine().time().time();
  if (now - missileTagPatTime <= 0.1f) return;
  dm::GameObject* marker = missileTagPatTF.get();
  if (marker == nullptr || !missileTagPatEmitter) {
    dm::log::Warn("GameManager: the scene has no target marker emitter");
    return;
  }
  missileTagPatTime = now;
  const glm::vec3 at = tagpos.position();
  const float z = marker->transform().position().z;
  dm::ParticleEmitter* e = Place(missileTagPatTF, missileTagPatEmitter, {at.x, at.y, z}, "marker");
  e->minSize = size;
  e->maxSize = size;
  e->Emit(1);
}

void GameManager::CallGunShell(const dm::Transform& shellpos) {
  CallGunShell(shellpos.position(), shellpos.forward(), 0);
}

void GameManager::CallGunShell(const dm::Transform& shellpos, int index) {
  CallGunShell(shellpos.position(), shellpos.forward(), index);
}

void GameManager::CallGunShell(const glm::vec3& shellpos, const glm::vec3& shellDir, int index) {
  if (dm::ParticleEmitter* e = PlaceVariant(gunShellPatTF, gunShellPatEmitter, index, shellpos,
                                            "shell", FacingRotation(shellDir)))
    e->Emit(1);
}

void GameManager::CallScrap(int type, const dm::Transform& scrappos, int amount) {
  if (dm::ParticleEmitter* e =
          PlaceVariant(scrapPatTF, scrapPatEmitter, type, scrappos.position(), "scrap"))
    e->Emit(amount);
}

void GameManager::CallDamageSpark(const glm::vec3& pos, const glm::vec3& dir) {
  if (dm::ParticleEmitter* e =
          Place(damageSparkPatTF, damageSparkPatEmitter, pos, "damage spark", FacingRotation(dir)))
    e->Emit(kDamageSparks);
}

void GameManager::CallSawSpark(const dm::Transform& pos) {
  // The mirrored mech turns its saw the other way about z.
  glm::vec3 angles = pos.eulerAngles();
  if (!GlobalData::playerFacingLeft) angles.z = -angles.z;
  if (dm::ParticleEmitter* e = Place(sawPatTF, sawPatEmitter, pos.position(), "saw spark",
                                     dm::Transform::QuatFromEuler(angles)))
    e->Emit(kSawSparks);
}

void GameManager::CallButLight(int type, const glm::vec3& pos) {
  if (dm::ParticleEmitter* e = PlaceVariant(butPatTF, butPatEmitter, type, pos, "projectile light"))
    e->Emit(1);
}

void GameManager::CallExplo(int type, const glm::vec3& pos, const glm::vec3& speed) {
  (void)speed;  // callers pass the wreck's motion; the blast stays where it began
  dm::ParticleEmitter* e = PlaceVariant(exploPatTF, exploPatEmitter, type, pos, "explosion");
  if (e == nullptr) return;
  e->Emit(1);
  GlobalData::Play2DSound(sounds::kExplosion);
}

void GameManager::CallEnemyMissileSmoke(const glm::vec3& pos, const glm::vec3& dir) {
  dm::ParticleEmitter* e =
      Place(enemyMissilePatTF, enemyMissilePatEmitter, pos, "enemy missile smoke");
  if (e == nullptr) return;
  e->localVelocity = dir;
  e->Emit(1);
}

void GameManager::CallEnemyFlame(const glm::vec3& pos, const glm::vec3& dir) {
  dm::ParticleEmitter* e = Place(enemyFlameTF, enemyFlameEmitter, pos, "enemy flame");
  if (e == nullptr) return;
  e->localVelocity = dir;
  e->Emit(1);
}

void GameManager::CallBonusPat(const glm::vec3& pos) {
  dm::GameObject* sparkle = bonusPatTF.get();
  if (sparkle == nullptr) {
    dm::log::Warn("GameManager: the scene has no pickup sparkle emitter");
    return;
  }
  const float z = sparkle->transform().position().z;
  if (dm::ParticleEmitter* e = Place(bonusPatTF, bonusPatEmitter, {pos.x, pos.y, z}, "sparkle"))
    e->Emit(1);
}

}  // namespace dunmarch
