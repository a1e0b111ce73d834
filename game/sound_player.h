#pragma once
// What the game asks of its one sound player. The audio folder's sound
// manager derives from this; while there is none `GlobalData::sound2D` stays
// null and every sound request is skipped.
#include <string_view>

#include "platform/core/component.h"

namespace dunmarch {

class SoundPlayer : public dm::Component {
 public:
  // A sound effect by name (`sounds::` in game/sound_names.h).
  virtual void Play(std::string_view name) = 0;
  virtual void PlayMusic(int track) = 0;
  virtual void StopMusic() = 0;
  // Forgets itself in GlobalData so the class-wide reference never outlives
  // the engine that owns the player. Overrides must call this.
  void OnDestroy() override;
};

}  // namespace dunmarch
