#pragma once
// The one sound player of the run: interface and battle effects that no
// weapon owns, and one music track at a time. It is made once (by the first
// scene, or by a scene that finds none alive) and survives every scene load,
// so music carries on across screens. The switches are GlobalData's.
//
// Effects by name, the clip of their row in content/audio/sounds.json
// (`sounds::` in game/sound_names.h; the explosion plays a random variant).
// Music by index: 0-2 battle, 3 defeat, 4 victory, 5 menu.
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"

namespace dunmarch {

class SoundManager : public SoundPlayer {
 public:
  static constexpr int kMenuMusic = 5;

  static dm::Ref<SoundManager> control;
  std::vector<dm::Ref<dm::AudioSource>> mySounds;
  std::vector<std::string> mySoundNames;  // each of mySounds' name
  std::vector<dm::Ref<dm::AudioSource>> exploSounds;
  std::vector<dm::Ref<dm::AudioSource>> musics;
  int curMusic = -1;

  // Clips still being made for music sources made without one, by track.
  std::vector<std::shared_future<dm::AudioClipPtr>> pendingMusic;
  // The current track is still being made and starts once it is ready.
  bool musicWaiting = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Play(std::string_view name) override;
  void PlayMusic(int index) override;
  void StopMusic() override;

 private:
  // A second player made while one is alive removes itself: two would play
  // every track twice.
  bool AnotherIsAlive() const;
  // Whether track `index` has its clip (taking a finished one); never waits.
  bool MusicReady(int index);
};

}  // namespace dunmarch
