/*
 * Plays effects at once and music through a small state machine: curMusic is the chosen track, or
 * -1, and musicWaiting says its clip was not ready when chosen. PlayMusic sets both, MusicReady
 * takes a finished clip from its future into the source, and Update starts the waiting track.
 * Awake claims the static control reference, and a second live player removes itself before it
 * touches any shared state.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "audio/music_renders.h"
#include "audio/sound_levels.h"
#include "controls/control_bindings.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dunmarch {

dm::Ref<SoundManager> SoundManager::control;

namespace {

dm::AudioSource* At(const std::vector<dm::Ref<dm::AudioSource>>& sources, int index) {
  if (index < 0 || index >= static_cast<int>(sources.size())) return nullptr;
  return sources[static_cast<size_t>(index)].get();
}

}  // namespace

bool SoundManager::AnotherIsAlive() const {
  SoundManager* other = control.get();
  // A player already marked for removal does not count, so a new one can take over in the
  // meantime.
  return other != nullptr && other != this && !other->removalPending();
}

void SoundManager::Awake() {
  if (AnotherIsAlive()) {
    dm::log::Warn("a second SoundManager was made; it removes itself");
    engine().Destroy(gameObject());
    return;
  }
  control = this;
  GlobalData::sound2D = this;
  engine().KeepAcrossScenes(gameObject());
  GlobalData::enableSound = SavedKeys::EnableSound(engine().store());
  GlobalData::enableMusic = SavedKeys::EnableMusic(engine().store());
  SoundLevels::Load(engine());
  // Comes after the switches are read, as PlayMusic does nothing while enableMusic is off.
  if (GlobalData::enableMusic) PlayMusic(kMenuMusic);
}

void SoundManager::OnDestroy() {
  // A duplicate that removes itself must not clear the reference to the live player.
  if (control.get() == this) control = nullptr;
  SoundPlayer::OnDestroy();
}

void SoundManager::Play(std::string_view name) {
  if (!GlobalData::enableSound) return;
  if (name == sounds::kExplosion) {
    if (exploSounds.empty()) return;
    const int pick = engine().random().Range(0, static_cast<int>(exploSounds.size()));
    if (dm::AudioSource* s = At(exploSounds, pick)) s->Play();
    return;
  }
  const auto named = std::find(mySoundNames.begin(), mySoundNames.end(), name);
  // A name not found gives the index past the end, which At turns into null: with 3 sounds, index
  // 3.
  dm::AudioSource* s = At(mySounds, static_cast<int>(named - mySoundNames.begin()));
  if (s == nullptr) {
    dm::log::Warn("SoundManager: no sound effect " + std::string(name));
    return;
  }
  s->Play();
}

// True means there is nothing left to wait for, not that a clip exists: a song that failed to
// render ends with a null clip.
bool SoundManager::MusicReady(int index) {
  dm::AudioSource* s = At(musics, index);
  if (s == nullptr || s->clip) return true;
  if (index >= static_cast<int>(pendingMusic.size())) return true;
  auto& pending = pendingMusic[static_cast<size_t>(index)];
  if (!pending.valid()) return true;
  if (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  s->clip = pending.get();
  return true;
}

void SoundManager::Update() {
  MusicRenders::Shared().Pump();
  // The mute key works on every screen, so the player lives with one sound.
  // The keys page waiting for a key takes M to bind it, not to mute.
  const bool binding = ControlBindings::WaitingForKey(engine().time().frameCount());
  if (!binding && ControlBindings::Current().Down(engine().input(), ControlBindings::kMute))
    SoundLevels::ToggleMute(engine());
  if (!musicWaiting || !MusicReady(curMusic)) return;
  musicWaiting = false;
  if (dm::AudioSource* s = At(musics, curMusic)) s->Play();
}

void SoundManager::PlayMusic(int index) {
  if (!GlobalData::enableMusic) return;
  if (index == curMusic) return;  // keeps playing from where it is
  dm::AudioSource* next = At(musics, index);
  if (next == nullptr) {
    dm::log::Warn("SoundManager: no music track " + std::to_string(index));
    return;
  }
  // Stops only after the index has been checked, so a bad one leaves the current track playing.
  StopMusic();
  curMusic = index;
  // A track still being made starts when it is ready (Update): no frame waits.
  musicWaiting = !MusicReady(index);
  if (!musicWaiting) next->Play();
}

void SoundManager::StopMusic() {
  if (dm::AudioSource* s = At(musics, curMusic)) s->Stop();
  // Forgetting the index lets PlayMusic start the same track again.
  curMusic = -1;
  musicWaiting = false;
}

}  // namespace dunmarch
