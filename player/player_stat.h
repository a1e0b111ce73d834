#pragma once
// The mech's health and shield bars on the battle HUD. Each bar shrinks
// toward its left end, and a warning frame pulses round the shield bar while
// the shield is empty.
//
// A bar is laid out in the same terms as its frame: anchored to a screen
// corner by its object's position, with a pixel inset giving its place and
// size. So bar and frame move together when the window changes size, and
// the bar fills the same part of its frame at every size. HPbarRate and
// shieldBarRate hold the full bar's centre x and width in those pixels; the
// bar's inset shrinks round a centre moved left by half the lost width, so
// the left edge stays in place.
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

 private:
  static void PlaceBar(const dm::ObjectRef& bar, glm::vec2 rate, float fraction, bool floorAtZero);
};

}  // namespace dunmarch
