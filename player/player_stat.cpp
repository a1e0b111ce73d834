#include "player/player_stat.h"

#include <cmath>

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"

namespace dunmarch {

namespace {

constexpr float kPulseSpeed = 3.0f;

glm::vec2 RateOf(const dm::ObjectRef& bar) {
  const dm::GameObject* o = bar.get();
  if (o == nullptr) return glm::vec2(0.0f);
  return {o->transform().localPosition().x, o->transform().localScale().x};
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

void PlayerStat::FitPicture(dm::ScreenPicture& picture) {
  const glm::ivec2 screen = picture.engine().app().screenSize();
  const float width = picture.transform().localScale().x * static_cast<float>(screen.x);
  dm::Rect inset = picture.pixelInset();
  inset.x = -width * 0.5f;
  inset.width = width;
  picture.setPixelInset(inset);
}

void PlayerStat::PlaceBar(const dm::ObjectRef& bar, glm::vec2 rate, float fraction,
                          bool floorAtZero) {
  dm::GameObject* o = bar.get();
  if (o == nullptr) return;
  dm::Transform& tf = o->transform();
  glm::vec3 p = tf.localPosition();
  p.x = rate.x + rate.y * (1.0f - fraction) * -0.5f;
  tf.setLocalPosition(p);
  glm::vec3 s = tf.localScale();
  s.x = fraction * rate.y;
  if (floorAtZero && s.x < 0.0f) s.x = 0.0f;
  tf.setLocalScale(s);
  if (dm::ScreenPicture* picture = o->GetComponent<dm::ScreenPicture>()) FitPicture(*picture);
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
