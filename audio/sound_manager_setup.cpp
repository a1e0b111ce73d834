/*
 * Builds the player's object tree from the sound content: a root with the SoundManager, and below
 * it one audio source per effect, explosion and track. The bank is filled first, since effect
 * sources take their clips from it at once, while each music source gets a future in pendingMusic.
 * EnsureSoundManager builds only when GlobalData::sound2D is unset, which the player's Awake sets.
 */
#include "audio/sound_manager_setup.h"

#include <string>

#include "audio/game_sounds.h"
#include "audio/music_renders.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"

namespace dunmarch {

namespace {

dm::AudioSource& AddSource(dm::Engine& engine, dm::GameObject& parent, const std::string& name,
                           float volume) {
  dm::GameObject& o = engine.CreateObject(name, &parent);
  dm::AudioSource& s = o.AddComponent<dm::AudioSource>();
  s.volume = volume;
  return s;
}

dm::Ref<dm::AudioSource> EffectSource(dm::Engine& engine, dm::GameObject& parent,
                                      const EffectClip& e) {
  dm::AudioSource& s = AddSource(engine, parent, e.clip, e.volume);
  s.clip = dm::SoundBank::Shared().Get(e.clip);
  return s;
}

}  // namespace

SoundManager& CreateSoundManager(dm::Engine& engine, const SoundContent& content) {
  RegisterGameSounds();
  // Awake starts the menu music, index 5, and would find musics empty if it ran before the loops
  // below.
  engine.BeginBatch();  // the player wakes once its sources exist
  dm::GameObject& root = engine.CreateObject("SoundManager");
  SoundManager& player = root.AddComponent<SoundManager>();
  dm::GameObject& effects = engine.CreateObject("effects", &root);
  for (const EffectClip& e : content.effects) {
    // mySounds and mySoundNames must grow together: Play finds the position in one and uses it in
    // the other.
    player.mySounds.push_back(EffectSource(engine, effects, e));
    player.mySoundNames.push_back(e.clip);
  }
  for (const EffectClip& e : content.explosions)
    player.exploSounds.push_back(EffectSource(engine, effects, e));
  dm::GameObject& music = engine.CreateObject("music", &root);
  for (const MusicTrack& t : content.music) {
    dm::AudioSource& s = AddSource(engine, music, t.song.name, t.volume);
    s.music = true;
    s.loop = true;
    player.musics.push_back(s);
    player.pendingMusic.push_back(
        MusicRenders::Shared().Start(t.song, t.patternKey, engine.app().cacheFolder()));
  }
  engine.EndBatch();
  return player;
}

void EnsureSoundManager(dm::Engine& engine, const SoundContent& content) {
  if (GlobalData::sound2D) return;
  CreateSoundManager(engine, content);
}

}  // namespace dunmarch
