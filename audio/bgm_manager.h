#pragma once
// A background track of its own, set up in a scene, that survives scene
// loads and can be switched on and off. The game's music goes through
// SoundManager; nothing calls this one.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class BGMManager : public dm::Component {
 public:
  dm::Ref<dm::AudioSource> myBGM;

  void Awake() override;
  void EnableMusic(bool isenable);
};

}  // namespace dunmarch
