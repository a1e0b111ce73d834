#pragma once
// What the game asks of its one sound player. The audio folder's sound
// manager derives from this; while there is none `GlobalData::sound2D` stays
// null and every sound request is skipped.
#include "platform/core/component.h"

namespace dunmarch {

class SoundPlayer : public dm::Component {
 public:
  virtual void Play(int index) = 0;
  virtual void PlayMusic(int track) = 0;
  virtual void StopMusic() = 0;
  // Forgets itself in GlobalData so the class-wide reference never outlives
  // the engine that owns the player. Overrides must call this.
  void OnDestroy() override;
};

}  // namespace dunmarch
