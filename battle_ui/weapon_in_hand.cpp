/*
 * Follows the mech's current gun and rewrites the HUD only when the gun or its whole round count
 * changes. A new gun goes through ShowWeapon, which also resets the remembered count, so the
 * rounds line is refreshed in the same pass.
 */
#include "battle_ui/weapon_in_hand.h"

#include <cmath>

#include "game/global_data.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/player.h"
#include "weapons/gun.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {

std::string WeaponInHand::RoundsShown(float ammo) {
  if (ammo < 0.0f) return "∞";
  return std::to_string(static_cast<int>(std::floor(ammo)));
}

void WeaponInHand::LateUpdate() {
  Player* mech = player.get();
  if (mech == nullptr || mech->curGunIndex < 0 ||
      mech->curGunIndex >= static_cast<int>(mech->gunSpt.size()))
    return;
  Gun* gun = mech->gunSpt[static_cast<size_t>(mech->curGunIndex)].get();
  // With no gun to show, the HUD keeps what it last displayed.
  if (gun == nullptr) return;
  if (gun != shown_.get()) ShowWeapon(*gun);
  // Whole rounds only change the text when the count does.
  const int rounds = gun->ammo < 0.0f ? -1 : static_cast<int>(std::floor(gun->ammo));
  if (rounds == roundsShown_) return;
  roundsShown_ = rounds;
  if (dm::ScreenText* t = roundsText.get()) t->setText(RoundsShown(gun->ammo));
}

void WeaponInHand::ShowWeapon(Gun& gun) {
  shown_ = &gun;
  // No real count gives -2 (unlimited is -1, others start at 0), so the caller's comparison must
  // differ.
  roundsShown_ = -2;
  if (dm::ScreenPicture* p = icon.get(); p != nullptr && gun.hameIcon) p->setTexture(gun.hameIcon);
  const StandardWeaponData* data = gun.myStandardData.get();
  if (dm::ScreenText* t = nameText.get(); t != nullptr && data != nullptr)
    t->setText(data->weaponName[GlobalData::langType == 1 ? 1 : 0]);
}

}  // namespace dunmarch
