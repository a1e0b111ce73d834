#pragma once
// The base of every weapon the mech carries, one per weapon slot, all
// children of the mech with only the active one switched on. It owns the
// firing rhythm (cooldown, automatic or one shot per press), the ammunition
// count with its storage and the weapon's upgrade levels. What a shot does is
// each kind's `FireLogic`; the base fires nothing.
//
// `StandardWeaponData` is the static record of one weapon: its storage index,
// capacity and the per-level values of its two upgrade lines. Record 0 is the
// mech itself (maximum health and maximum shield).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"
#include "platform/render/texture.h"

namespace dunmarch {

class GameManager;
class Player;

class StandardWeaponData : public dm::Component {
 public:
  int index = 0;
  int maxAmmo = 0;
  std::vector<float> newFirstProp;
  std::vector<float> newSecondProp;
};

class Gun : public dm::Component {
 public:
  static constexpr int kMaxLevel = 9;
  static constexpr float kUnlimited = -1.0f;

  // Shared references, set by the battle manager when the battle starts.
  static dm::Ref<GameManager> manager;
  static dm::Ref<Player> player;
  static dm::LayerMask playerGunMask;
  static dm::ObjectRef playerWeaponAnchor;

  dm::Ref<StandardWeaponData> myStandardData;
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
  // The weapon panel's face while not owned, and the weapon button's normal
  // and pressed faces while this weapon is in hand.
  dm::TexturePtr noHaveIcon;
  dm::TexturePtr hameIcon;
  dm::TexturePtr selectIcon;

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

  static void ClearShared();

 private:
  void Shake();
  int Index() const;
};

}  // namespace dunmarch
