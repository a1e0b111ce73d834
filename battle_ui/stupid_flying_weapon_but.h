#pragma once
// One button of the battle's weapon panel. It stands for one weapon slot of
// the mech, shows whether that weapon is owned and how full its ammunition
// is, and flies between a common start point and its own place as the panel
// opens (`GuiManager::weaponButFlyRate`: 0 closed, 1 open).
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class BattleServices;
class Gun;
class TextureControler;
class ammoBar;

class stupidFlyingWeaponBut : public dm::Component {
 public:
  static dm::Ref<BattleServices> manager;

  dm::ObjectRef startPos;
  dm::ObjectRef myTF;
  glm::vec3 finalPos{0.0f};
  int myGunIndex = 0;
  dm::Ref<Gun> myGun;
  dm::Ref<ammoBar> myAmmoBar;
  dm::Ref<TextureControler> myTextureControler;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Place();
  void ShowOwned(const Gun& gun);
  void ShowNotOwned(const Gun& gun);
  void SetBar(float rate);
};

}  // namespace dunmarch
