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
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"
#include "platform/render/texture.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {

class GameManager;
class Player;

class Gun : public dm::Component {
 public:
  static constexpr int kMaxLevel = 9;
  static constexpr float kUnlimited = -1.0f;
  // What `extendPropType` names as the second upgrade line's property.
  enum ExtendProp { kShootSpeed = 0, kCirtRate = 1, kRadius = 2, kPower = 3 };

  // Shared references, set by the battle manager when the battle starts.
  static dm::Ref<GameManager> manager;
  static dm::Ref<Player> player;
  static dm::LayerMask playerGunMask;
  static dm::ObjectRef playerWeaponAnchor;

  dm::Ref<StandardWeaponData> myStandardData;
  dm::ObjectRef firePosTF;
  dm::ObjectRef shellPosTF;
  dm::ObjectRef shellDirTF;
  dm::ObjectRef flarePosTF;
  int extendPropType = 0;
  bool singleShot = false;
  int shotBlock = 0;
  float shootSpeed = 0.1f;
  float nextShoot = 0.0f;
  float maxDis = 5.0f;
  float damage = 5.0f;
  float cirtRate = 0.0f;
  float mindamage = 0.8f;
  float maxdamage = 1.2f;
  float power = 1.0f;
  float radius = 0.5f;
  float spread = 0.0f;
  bool needFire = false;
  float shakePower = 0.1f;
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
  // Muzzle position minus aim reference position, normalised; the muzzle's
  // own forward when the reference is missing or on top of it.
  glm::vec3 BarrelDirection(const dm::ObjectRef& aimTF) const;
  // The shot sound, when sound is on.
  void PlayShotSound();

  static void ClearShared();

 protected:
  void BlendArm(int animIndex);
  void Shell(int type);

 private:
  void Shake();
  void RefuseEmpty();
  int Index() const;
  float lastDryClick_ = -1.0f;
};

}  // namespace dunmarch
