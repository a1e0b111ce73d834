/*
 * Keeps the run-wide state in static fields, fills the control set and language from the store and
 * the device, and passes sound requests to the current player. A scene's instance triggers
 * ResetData through Awake, while the other fields keep what the previous scene left in them. The
 * player reference may be empty, so the sound calls test it first.
 */
#include "game/global_data.h"

#include <optional>

#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"

namespace dunmarch {

bool GlobalData::enableSound = false;
bool GlobalData::enableMusic = false;
int GlobalData::controlType = 0;
bool GlobalData::playerFacingLeft = false;
float GlobalData::enemyHPModifer = 0.0f;
float GlobalData::enemyAttackModifer = 0.0f;
float GlobalData::enemySpeedModifer = 0.0f;
bool GlobalData::randomGround = false;
int GlobalData::langType = 0;
int GlobalData::DefaultLang = 0;
int GlobalData::curLevel = 0;
int GlobalData::curMode = 0;
int GlobalData::levelTextureType = 0;
dm::Ref<SoundPlayer> GlobalData::sound2D;
bool GlobalData::alreadyAskForReview = false;
int GlobalData::textureType = 0;

namespace {
constexpr int kMenuMusicTrack = 5;

bool IsChinese(dm::SystemLanguage language) {
  return language == dm::SystemLanguage::kChinese ||
         language == dm::SystemLanguage::kChineseSimplified ||
         language == dm::SystemLanguage::kChineseTraditional;
}
}  // namespace

// Clears the shared reference only while it still names this player; otherwise an old player
// destroyed late would cut off its successor.
void SoundPlayer::OnDestroy() {
  if (GlobalData::sound2D.get() == this) GlobalData::sound2D = nullptr;
}

void GlobalData::Awake() {
  DefaultLang = 0;
  ResetData(engine());
}

void GlobalData::ResetData(dm::Engine& engine) {
  // A desktop player who never chose plays with keyboard and mouse; phones
  // (and a phone's browser) start on the buttons and fire pad.
  const dm::Platform platform = engine.app().platform();
  const bool phone = platform == dm::Platform::kAndroid || platform == dm::Platform::kIPhone ||
                     engine.app().touchScreen();
  // The condition groups as "key stored, or phone". A stored choice wins on every platform, a
  // phone without one gets the table's default of 0, and a desktop without one gets 2.
  controlType = engine.store().HasKey(SavedKeys::kControlType) || phone
                    ? SavedKeys::ControlType(engine.store())
                    : kDesktopControlType;
  // The language the player chose wins over the device's; only a store that
  // never held a choice follows the system language.
  const std::optional<int> chosen = SavedKeys::ChosenLanguage(engine.store());
  // 1 is Chinese and 0 is everything else.
  langType = chosen ? *chosen : (IsChinese(engine.app().systemLanguage()) ? 1 : 0);
}

void GlobalData::EnableMusic(bool isenable) {
  // Set before the player is looked up, so the switch is remembered even when there is no player
  // to act on it.
  enableMusic = isenable;
  SoundPlayer* player = sound2D.get();
  if (player == nullptr) return;
  if (isenable) {
    player->PlayMusic(kMenuMusicTrack);
  } else {
    player->StopMusic();
  }
}

void GlobalData::Play2DSound(std::string_view name) {
  if (SoundPlayer* player = sound2D.get()) player->Play(name);
}

// These values mirror the initialisers at the top; a new static field needs a line in both places,
// or its value leaks from one engine into the next.
void GlobalData::ResetAll() {
  enableSound = false;
  enableMusic = false;
  controlType = 0;
  playerFacingLeft = false;
  enemyHPModifer = 0.0f;
  enemyAttackModifer = 0.0f;
  enemySpeedModifer = 0.0f;
  randomGround = false;
  langType = 0;
  DefaultLang = 0;
  curLevel = 0;
  curMode = 0;
  levelTextureType = 0;
  sound2D = nullptr;
  alreadyAskForReview = false;
  textureType = 0;
}

}  // namespace dunmarch
