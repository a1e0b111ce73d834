#pragma once
// The game state that lasts for the whole run and is handed from scene to
// scene: language, sound switches, control set, the battle to play and the
// enemy modifiers. All of it is class-wide; an instance in a scene only
// re-runs `ResetData` when it is created.
#include <string_view>

#include "game/sound_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class Engine;
}

namespace dunmarch {

class GlobalData : public dm::Component {
 public:
  static bool enableSound;
  static bool enableMusic;
  static int controlType;
  // The keyboard-and-mouse set, the default on a desktop.
  static constexpr int kDesktopControlType = 2;
  static bool playerFacingLeft;
  static float enemyHPModifer;
  static float enemyAttackModifer;
  static float enemySpeedModifer;
  static bool randomGround;
  static int langType;
  static int DefaultLang;
  static int curLevel;
  static int curMode;
  // The battle modes `curMode` names.
  static constexpr int kKillMode = 0;
  static constexpr int kAdvanceMode = 1;
  static constexpr int kSurviveMode = 2;
  static constexpr int kEndlessMode = 99;
  static int levelTextureType;
  static dm::Ref<SoundPlayer> sound2D;
  static bool alreadyAskForReview;
  static int textureType;

  void Awake() override;

  // "controlType" from the store (on a desktop, the keyboard-and-mouse set
  // until the player picks one); the language last chosen ("langType"),
  // or the device's when none was ever stored.
  static void ResetData(dm::Engine& engine);
  static void EnableMusic(bool isenable);
  // A sound effect by name (`sounds::` in game/sound_names.h).
  static void Play2DSound(std::string_view name);

  // Back to the values of a fresh process (tests run many engines in one).
  static void ResetAll();
};

}  // namespace dunmarch
