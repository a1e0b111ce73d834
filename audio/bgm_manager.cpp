/*
 * Keeps its game object through scene changes and starts or stops one audio source, doing nothing
 * when the source reference is empty.
 */
#include "audio/bgm_manager.h"

#include "platform/core/engine.h"

namespace dunmarch {

void BGMManager::Awake() {
  engine().KeepAcrossScenes(gameObject());
}

void BGMManager::EnableMusic(bool isenable) {
  dm::AudioSource* bgm = myBGM.get();
  if (bgm == nullptr) return;
  if (isenable) {
    bgm->Play();
  } else {
    bgm->Stop();
  }
}

}  // namespace dunmarch
