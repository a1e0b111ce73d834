#include "player/player_stat.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"

namespace dunmarch {

namespace {

constexpr float kPulseSpeed = 3.0f;

dm::ScreenPicture* PictureOf(const dm::ObjectRef& bar) {
  dm::GameObject* o = bar.get();
  return o != nullptr ? o->GetComponent<dm::ScreenPicture>() : nullptr;
}

// The full bar's centre x and width, in its inset's pixels.
glm::vec2 RateOf(const dm::ObjectRef& bar) {
  const dm::ScreenPicture* picture = PictureOf(bar);
  if (picture == nullptr) return glm::vec2(0.0f);
  const dm::Rect& inset = picture->pixelInset();
  return {inset.x + inset.width * 0.5f, inset.width};
}

// 0 -> 1 -> 0 as t grows by 2.
float PingPong(float t) {
  const float m = std::fmod(t, 2.0f);
  return m <= 1.0f ? m : 2.0f - m;
}

}  // namespace

void PlayerStat::Awake() {
  if (dm::ScreenPicture* p = HPbar.get()) HPbarTF = &p->gameObject();
  if (dm::ScreenPicture* p = shieldBar.get()) shieldBarTF = &p->gameObject();
  HPbarRate = RateOf(HPbarTF);
  shieldBarRate = RateOf(shieldBarTF);
}

void PlayerStat::PlaceBar(const dm::ObjectRef& bar, glm::vec2 rate, float fraction,
                          bool floorAtZero) {
  dm::ScreenPicture* picture = PictureOf(bar);
  if (picture == nullptr) return;
  // An empty bar keeps its left edge too, so it never strays outside its frame.
  if (floorAtZero && fraction * rate.y < 0.0f) fraction = 0.0f;
  const float centre = rate.x + rate.y * (1.0f - fraction) * -0.5f;
  const float width = fraction * rate.y;
  dm::Rect inset = picture->pixelInset();
  inset.x = centre - width * 0.5f;
  inset.width = width;
  picture->setPixelInset(inset);
}

void PlayerStat::ReNewGUI() {
  const Player* p = player.get();
  if (p == nullptr) return;
  HPRate = p->maxHP != 0.0f ? p->HP / p->maxHP : 0.0f;
  ShieldRate = p->maxShield != 0.0f ? p->shield / p->maxShield : 0.0f;
  PlaceBar(HPbarTF, HPbarRate, HPRate, true);
  // The shield never goes below 0, so its bar needs no floor.
  PlaceBar(shieldBarTF, shieldBarRate, ShieldRate, false);
  if (ShieldRate == 0.0f) {
    lowShield = true;
    return;
  }
  if (!lowShield) return;
  lowShield = false;
  if (dm::ScreenPicture* frame = shieldRect.get()) frame->SetColor(shieldRectColor1);
}

void PlayerStat::Update() {
  if (!lowShield) return;
  dm::ScreenPicture* frame = shieldRect.get();
  if (frame == nullptr) return;
  // Game time: the pulse stands still while the game is paused.
  const float t = PingPong(engine().time().time() * kPulseSpeed);
  frame->SetColor(glm::mix(shieldRectColor1, shieldRectColor2, t));
}

}  // namespace dunmarch
