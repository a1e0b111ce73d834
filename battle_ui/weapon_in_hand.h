#pragma once
// The desktop set has no weapon button, so its HUD names the weapon in hand:
// its picture, its name in the player's language and the rounds left
// ("∞" for the unlimited machine gun). It follows every way of changing
// weapon (keys, wheel, the autoplayer) by looking at the mech each frame.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class Gun;
class Player;

class WeaponInHand : public dm::Component {
 public:
  dm::Ref<Player> player;
  dm::Ref<dm::ScreenPicture> icon;
  dm::Ref<dm::ScreenText> nameText;
  dm::Ref<dm::ScreenText> roundsText;

  // After the shots of the frame, so the rounds are this frame's.
  void LateUpdate() override;

  // What the rounds line reads for a count (-1 is the unlimited marker).
  static std::string RoundsShown(float ammo);

 private:
  void ShowWeapon(Gun& gun);

  dm::Ref<Gun> shown_;
  int roundsShown_ = -2;
};

}  // namespace dunmarch
