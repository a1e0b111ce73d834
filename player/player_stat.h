#pragma once
// The mech's health and shield bars on the battle HUD. Each bar shrinks
// toward its left end, and a warning frame pulses round the shield bar while
// the shield is empty.
//
// A bar's transform places it in screen fractions: x position is its centre,
// x scale its width, both as fractions of the screen width; the picture's
// pixel inset gives its height. Moving the centre left by half the lost width
// keeps the left edge in place.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class Player;

class PlayerStat : public dm::Component {
 public:
  dm::Ref<Player> player;
  dm::Ref<dm::ScreenPicture> HPbar;
  dm::Ref<dm::ScreenPicture> shieldBar;
  dm::ObjectRef HPbarTF;
  dm::ObjectRef shieldBarTF;
  glm::vec2 HPbarRate{0.0f};
  glm::vec2 shieldBarRate{0.0f};
  float HPRate = 1.0f;
  float ShieldRate = 1.0f;
  dm::Ref<dm::ScreenPicture> shieldRect;
  glm::vec4 shieldRectColor1{0.5f, 0.5f, 0.5f, 0.5f};
  glm::vec4 shieldRectColor2{0.5f, 0.5f, 0.5f, 0.5f};
  bool lowShield = false;

  void Awake() override;
  void Update() override;

  void ReNewGUI();

  // Sizes a bar's picture from its transform (centre and width in screen
  // fractions), keeping the picture's height.
  static void FitPicture(dm::ScreenPicture& picture);

 private:
  static void PlaceBar(const dm::ObjectRef& bar, glm::vec2 rate, float fraction, bool floorAtZero);
};

}  // namespace dunmarch
