/*
 * Slides a weapon button between a start point and its own place, and fills its ammunition bar.
 * Start records the resting place, looks up the gun by slot and hides the object; when the button
 * is shown again, OnEnable refreshes the bar and icon from the gun. Update only follows the shared
 * GuiManager::weaponButFlyRate.
 */
#include "battle_ui/stupid_flying_weapon_but.h"

#include "battle_ui/gui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen_picture.h"
#include "player/ammo_bar.h"
#include "player/player.h"
#include "presentation/texture_controler.h"
#include "weapons/gun.h"

namespace dunmarch {

dm::Ref<BattleServices> stupidFlyingWeaponBut::manager;

void stupidFlyingWeaponBut::Start() {
  if (!myTF) myTF = &gameObject();
  // Read before Place moves the object, or the resting place would be lost.
  finalPos = myTF->transform().position();
  Place();
  // The mech's weapons join the battle through the battle manager, which
  // hands the mech to every weapon class before anything starts.
  if (Player* mech = Gun::player.get()) {
    const size_t slot = static_cast<size_t>(myGunIndex);
    if (myGunIndex >= 0 && slot < mech->gunSpt.size()) myGun = mech->gunSpt[slot];
  }
  // Hidden until the panel opens; the panel shows its buttons again.
  gameObject().SetActive(false);
}

void stupidFlyingWeaponBut::OnEnable() {
  const Gun* gun = myGun.get();
  if (gun == nullptr) return;
  if (gun->have != 0) {
    ShowOwned(*gun);
  } else {
    ShowNotOwned(*gun);
  }
}

void stupidFlyingWeaponBut::ShowOwned(const Gun& gun) {
  // The unlimited marker is tested before the division, since it is no real count; a zero maximum
  // gives an empty bar.
  if (gun.ammo == Gun::kUnlimited) {
    SetBar(1.0f);
  } else if (gun.maxAmmo == 0.0f) {
    SetBar(0.0f);
  } else {
    SetBar(gun.ammo / gun.maxAmmo);
  }
}

void stupidFlyingWeaponBut::ShowNotOwned(const Gun& gun) {
  if (gun.noHaveIcon) {
    if (auto* picture = gameObject().GetComponent<dm::ScreenPicture>()) {
      picture->setTexture(gun.noHaveIcon);
    }
    if (TextureControler* faces = myTextureControler.get()) {
      if (!faces->unPushedTexture.empty()) faces->unPushedTexture[0] = gun.noHaveIcon;
      if (!faces->pushedTexture.empty()) faces->pushedTexture[0] = gun.noHaveIcon;
    }
  }
  SetBar(0.0f);
}

void stupidFlyingWeaponBut::SetBar(float rate) {
  if (ammoBar* bar = myAmmoBar.get()) bar->SetScale(rate);
}

void stupidFlyingWeaponBut::Update() {
  Place();
}

void stupidFlyingWeaponBut::Place() {
  if (!myTF) return;
  const float r = GuiManager::weaponButFlyRate;
  const glm::vec3 from = startPos ? startPos->transform().position() : finalPos;
  // The rate is not clamped: 1.2 carries the button past finalPos by a fifth of the way from the
  // start. Without startPos both ends are finalPos, so it stays put.
  myTF->transform().setPosition(finalPos * r + from * (1.0f - r));
}

}  // namespace dunmarch
