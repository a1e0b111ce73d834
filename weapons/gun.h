#pragma once
// The base of every weapon the mech carries, one per weapon slot, all
// children of the mech's arm with only the active one switched on. It owns
// the firing rhythm (cooldown, automatic or one shot per press), the
// ammunition count with its storage, the shared hit parameters and the
// weapon's upgrade levels. What a shot does is each kind's `FireLogic`.
//
// A shot is asked for during the frame (`FireGun`, by the controller) and
// carried out after every Update (`LateUpdate`), so it leaves the barrel of
// this frame's arm pose. Every shot spends one round, except with the
// unlimited marker (-1); an empty weapon refuses with a dry click and an
// empty bar.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"
#include "platform/render/texture.h"
#include "weapons/gun_stats.h"
#include "weapons/standard_weapon_data.h"

namespace dm {
class Collider;
}

namespace dunmarch {

class BattleServices;
class Player;

// The shared values (`GunStats`) come whole from the weapon's record.
class Gun : public dm::Component, public GunStats {
 public:
  static constexpr int kMaxLevel = 9;
  static constexpr float kUnlimited = -1.0f;
  // The hit lists' room is made with the weapon, not when it is first taken in hand.
  Gun();
  // What `extendPropType` names as the second upgrade line's property.
  enum ExtendProp { kShootSpeed = 0, kCirtRate = 1, kRadius = 2, kPower = 3 };

  // Shared references, set by the battle manager when the battle starts.
  static dm::Ref<BattleServices> manager;
  static dm::Ref<Player> player;
  static dm::LayerMask playerGunMask;
  static dm::ObjectRef playerWeaponAnchor;

  dm::Ref<StandardWeaponData> myStandardData;
  dm::ObjectRef firePosTF;
  dm::ObjectRef shellPosTF;
  dm::ObjectRef shellDirTF;
  dm::ObjectRef flarePosTF;
  int shotBlock = 0;
  float nextShoot = 0.0f;
  float damage = 5.0f;
  bool needFire = false;
  int have = 0;
  float ammo = 0.0f;
  float maxAmmo = 0.0f;
  int level1 = 0;
  int level2 = 0;
  bool needammo = true;
  dm::Ref<dm::AudioSource> myAudio;
  // The weapon panel's face while not owned, and the weapon button's normal
  // and pressed faces while this weapon is in hand.
  dm::TexturePtr noHaveIcon;
  dm::TexturePtr hameIcon;
  dm::TexturePtr selectIcon;
  // Work data of the last shot: what the ray met and how long the drawn line is.
  std::vector<dm::RaycastHit> hits;
  float gunLineLength = 0.0f;
  glm::vec3 tempVector3{0.0f};

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Hooks of the kinds; the base does nothing.
  virtual void GunStart() {}
  virtual void GunUpdate() {}
  virtual void GunEnable() {}

  virtual void FireGun();
  virtual void EatBullet();
  virtual void RefleshBulletCount();
  virtual void LoadGunData();
  virtual void UseGunData();
  virtual void SaveAmmo();
  virtual void FireLogic() {}

  // The rolled damage of one hit: `damage` times a factor in mindamage..maxdamage.
  float RollDamage();
  // True when a critical hit comes up (a draw in 0..1 at most cirtRate).
  bool RollCritical();
  // Muzzle position minus aim reference position, normalised; without a
  // reference, from the weapon's own origin at the shoulder.
  glm::vec3 BarrelDirection(const dm::ObjectRef& aimTF) const;
  // The shot sound, when sound is on (the saw keeps a loop running instead).
  virtual void PlayShotSound();

  // What a shot did to the body it met.
  enum class HitResult { kNothing, kRobot, kRobotShot };
  // Starts the hit routine of the robot that carries `collider` (tag
  // "Enemy"), or bursts the robot projectile it belongs to (tag "CannonBall").
  static HitResult HitTarget(dm::Collider& collider, float damage, const glm::vec3& powerdir);
  // Only the robot: false for anything else, robot projectiles included.
  static bool HitRobot(dm::Collider& collider, float damage, const glm::vec3& powerdir);

  static void ClearShared();

 protected:
  void BlendArm(int animIndex);
  // Applies this frame's arm pose now: the animations are applied only after
  // the frame's LateUpdates, and a shot must leave the barrel as aimed.
  void PoseArm();
  // A shell of `type` from shellPosTF along shellPosTF - shellDirTF.
  void Shell(int type);
  // Muzzle flash `type` at flarePosTF pointing along `barrel`. The flash
  // service reads the fire point's forward as the barrel of the mech drawn
  // facing left and mirrors it by hand facing right; the mech is drawn
  // facing right, so the fire point is turned to what the service expects.
  void Flash(int type, const glm::vec3& barrel);
  // The shared ray of the hit-scan kinds: from the muzzle along `dir` up to
  // maxDis on the player's layers, every hit (piercing) or the nearest. Each
  // hit sets gunLineLength and shows `sparks` sparks; robots get
  // `hurt(hit)`'s damage and push, robot projectiles burst.
  struct Blow {
    float damage;
    glm::vec3 push;
  };
  void RayPass(const glm::vec3& dir, bool piercing, int sparks,
               const std::function<Blow(const dm::RaycastHit&)>& hurt);
  // The robots and robot shots the barrel itself lies in, from the arm's
  // pivot (this weapon's origin) out to the muzzle: a body round the pivot,
  // one the barrel crosses, one that holds the muzzle. A ray cannot see a
  // body it starts in, and a robot pressed against the mech holds the
  // muzzle or has it poking out beyond, so every shot takes these first.
  // Each comes once, nearest the pivot first, at distance 0 from the muzzle;
  // `point` is where the barrel meets it. Ground the barrel dips into is left out.
  const std::vector<dm::RaycastHit>& BarrelHits();

  // An empty weapon's answer: an empty bar and a dry click (not more often
  // than every quarter second).
  void RefuseEmpty();

 private:
  void Shake();
  int Index() const;
  void KeepBarrelHit(dm::Collider& collider, const glm::vec3& point);
  float lastDryClick_ = -1.0f;
  // The barrel's queries, kept from shot to shot so a warm shot allocates nothing.
  std::vector<dm::RaycastHit> barrelHits_;
  std::vector<dm::RaycastHit> barrelRay_;
  std::vector<dm::Collider*> barrelFound_;
};

}  // namespace dunmarch
