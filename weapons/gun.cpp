#include "weapons/gun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "screens/saved_keys.h"

namespace dunmarch {

dm::Ref<GameManager> Gun::manager;
dm::Ref<Player> Gun::player;
dm::LayerMask Gun::playerGunMask = 0;
dm::ObjectRef Gun::playerWeaponAnchor;

void Gun::ClearShared() {
  manager = nullptr;
  player = nullptr;
  playerGunMask = 0;
  playerWeaponAnchor = nullptr;
}

int Gun::Index() const {
  const StandardWeaponData* data = myStandardData.get();
  return data != nullptr ? data->index : 0;
}

void Gun::Start() {
  GunStart();
}

void Gun::OnEnable() {
  // A weapon switched to can fire at once.
  needFire = false;
  nextShoot = 0.0f;
  GunEnable();
}

void Gun::Update() {
  nextShoot -= engine().time().deltaTime();
  GunUpdate();
  if (singleShot) shotBlock -= 1;
}

void Gun::Shake() {
  if (GameManager* m = manager.get()) m->MainCameraWeaponShake(shakePower);
}

void Gun::FireGun() {
  if (singleShot) {
    if (shotBlock <= 0 && nextShoot <= 0.0f) {
      needFire = true;
      nextShoot = shootSpeed;
      if (ammo > 0.0f || ammo == kUnlimited) Shake();
    }
  } else if (nextShoot <= 0.0f) {
    needFire = true;
    nextShoot = shootSpeed;
    if (ammo > 0.0f) Shake();  // no shake with the unlimited marker
  }
  // Every request holds a one-shot weapon back until the control is left alone.
  shotBlock = 2;
}

// Runs after every Update, so the shot uses this frame's arm pose.
void Gun::LateUpdate() {
  if (!needFire) return;
  needFire = false;
  if (needammo) {
    if (ammo <= 0.0f) return;  // the unlimited marker counts as empty here
    ammo -= 1.0f;
    FireLogic();
    if (GameManager* m = manager.get()) m->ChangeBulletText(ammo, maxAmmo);
    return;
  }
  FireLogic();
}

void Gun::EatBullet() {
  if (ammo == kUnlimited) return;
  ammo = std::min(ammo + 0.2f * maxAmmo, maxAmmo);
  RefleshBulletCount();
}

void Gun::RefleshBulletCount() {
  dm::log::Info("RefleshBulletCount");
  dm::log::Info("ammo:" + std::to_string(ammo));
  dm::log::Info("maxAmmo:" + std::to_string(maxAmmo));
  if (GameManager* m = manager.get()) m->ChangeBulletText(ammo, maxAmmo);
}

void Gun::LoadGunData() {
  const dm::KeyValueStore& store = engine().store();
  const int n = Index();
  have = store.GetInt(SavedKeys::Indexed(SavedKeys::kGunHave, n), 0);
  ammo = static_cast<float>(store.GetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, n), 0));
  if (const StandardWeaponData* data = myStandardData.get())
    maxAmmo = static_cast<float>(data->maxAmmo);
  level1 =
      std::min(store.GetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade1Level, n), 0), kMaxLevel);
  level2 =
      std::min(store.GetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade2Level, n), 0), kMaxLevel);
  UseGunData();
}

void Gun::UseGunData() {
  const StandardWeaponData* data = myStandardData.get();
  if (data != nullptr) {
    const auto level = [](const std::vector<float>& table, int l) {
      return table.empty() ? 0.0f
                           : table[static_cast<size_t>(std::clamp(l, 0, int(table.size()) - 1))];
    };
    if (!data->newFirstProp.empty()) damage = level(data->newFirstProp, level1);
    if (!data->newSecondProp.empty()) {
      const float v = level(data->newSecondProp, level2);
      switch (extendPropType) {
        case 0:
          shootSpeed = v;
          break;
        case 1:
          cirtRate = v;
          break;
        case 2:
          radius = v;
          break;
        case 3:
          power = v;
          break;
        default:
          break;
      }
    }
  }
  needammo = false;
}

void Gun::SaveAmmo() {
  // Truncated toward zero; the unlimited marker stays -1.
  engine().store().SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, Index()),
                          static_cast<int>(std::trunc(ammo)));
}

void Gun::OnDestroy() {
  SaveAmmo();
}

}  // namespace dunmarch
