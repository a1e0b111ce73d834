// The sound system on the recording device, audio sources, and the mixer
// device on SDL's dummy driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/audio/speaker_audio_device.h"
#include "platform/core/engine.h"

namespace dm {
namespace {

using Kind = AudioEvent::Kind;

// The samples are constant, as only the length matters to these tests. At 44100 samples a second,
// 0.25 seconds gives 11025 of them.
AudioClipPtr Tone(const std::string& name, float seconds) {
  return AudioClip::FromMono(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f));
}

class AudioFixture : public ::testing::Test {
 protected:
  // Members are set up in the order they are declared, so engine must stay above the two
  // references taken from it. The silent device is dereferenced at once, so these tests need an
  // engine that has one.
  AudioFixture() : audio(engine.Get<AudioSystem>()), device(*audio.silentDevice()) {}
  Engine engine;
  AudioSystem& audio;
  SilentAudioDevice& device;
};

TEST_F(AudioFixture, SilentDeviceRecordsPlaysAndStopsAndEndsOneShotsInRealTime) {
  AudioClipPtr shot = Tone("shot", 0.25f);
  AudioClipPtr hum = Tone("hum", 0.1f);
  const VoiceId a = audio.PlayEffect(shot, 0.5f);
  const VoiceId b = audio.PlayEffect(hum, 1.0f, true);
  const VoiceId c = audio.PlayEffect(shot);
  EXPECT_NE(a, c) << "each playing has its own voice";
  // Voices a and c play the same clip, so stopping c also shows that effects are stopped by voice
  // and not by clip: a is still playing below.
  audio.StopEffect(c);
  EXPECT_EQ(device.events(), (std::vector<AudioEvent>{{Kind::kPlayEffect, "shot", 0.5f, false},
                                                      {Kind::kPlayEffect, "hum", 1.0f, true},
                                                      {Kind::kPlayEffect, "shot", 1.0f, false},
                                                      {Kind::kStopEffect, "shot", 1.0f, false}}));
  engine.time().setTimeScale(0.0f);  // sound runs on real time, also while paused
  // Ten frames of 0.02 seconds make 0.2, just short of the shot's 0.25. The next ten bring it to
  // 0.4, past its end. The hum lasts only 0.1 and is still there because it loops.
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02f);
  EXPECT_TRUE(audio.IsPlaying(a));
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02f);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b)) << "a looping effect plays until stopped";
  EXPECT_FALSE(audio.IsPlaying(c));
  audio.StopEffect(a);  // a voice that ended by itself stops nothing
  EXPECT_EQ(device.events().size(), 4u);
}

// Hours of headless play (or a machine without speakers) ask for millions of
// sounds: the record keeps the latest ones, so memory stays where it was.
TEST_F(AudioFixture, SilentDeviceRecordStaysBoundedOverALongRun) {
  AudioClipPtr shot = Tone("a_shot_with_a_long_name", 0.01f);
  // This counts recorded events, not passes. Each pass of the loop makes two, a play and a stop,
  // which is why it runs requests / 2 times.
  const size_t requests = SilentAudioDevice::kMaxEvents * 25;
  size_t capacityAtFirstFill = 0;
  for (size_t i = 0; i < requests / 2; ++i) {
    audio.StopEffect(audio.PlayEffect(shot, i % 2 == 0 ? 0.5f : 1.0f));
    // The capacity is noted the first time the record is full. Had the record never reached
    // kMaxEvents, the value would stay 0 and the comparison below would fail.
    if (device.events().size() == SilentAudioDevice::kMaxEvents && capacityAtFirstFill == 0)
      capacityAtFirstFill = device.events().capacity();
  }
  EXPECT_LE(device.events().size(), SilentAudioDevice::kMaxEvents);
  EXPECT_EQ(device.events().capacity(), capacityAtFirstFill) << "the record never grew again";
  // What was kept and what was dropped must add up to everything asked for, so no event is lost
  // without being counted.
  EXPECT_EQ(device.events().size() + device.droppedEvents(), requests);
  // The newest requests are the ones kept, in order.
  EXPECT_EQ(device.events().back(), (AudioEvent{Kind::kStopEffect, shot->name(), 1.0f, false}));
  // The final pass has an odd i, which is why the volume is 1.0f. This needs requests / 2 to be
  // even.
  EXPECT_EQ(device.events()[device.events().size() - 2],
            (AudioEvent{Kind::kPlayEffect, shot->name(), 1.0f, false}));
  device.ClearEvents();
  EXPECT_EQ(device.droppedEvents(), 0u);
}

TEST_F(AudioFixture, MusicIsOneTrackAndAskingForThePlayingOneDoesNotRestartIt) {
  AudioClipPtr menu = Tone("menu", 1);
  AudioClipPtr battle = Tone("battle", 1);
  // Five calls leave three events. The second request for the menu track does nothing, the battle
  // track replaces it without a stop event in between, and the second stop finds no music.
  audio.PlayMusic(menu);
  audio.PlayMusic(menu);
  audio.PlayMusic(battle, 0.5f);
  audio.StopMusic();
  audio.StopMusic();
  EXPECT_EQ(device.events(), (std::vector<AudioEvent>{{Kind::kPlayMusic, "menu", 1.0f, true},
                                                      {Kind::kPlayMusic, "battle", 0.5f, true},
                                                      {Kind::kStopMusic, "", 1.0f, false}}));
  EXPECT_EQ(audio.music(), nullptr);
  EXPECT_EQ(device.music(), nullptr);
}

TEST_F(AudioFixture, SoundHoldsWhileTheWindowIsAwayAndGoesOnWhenItComesBack) {
  AudioClipPtr shot = Tone("shot", 0.1f);
  audio.PlayMusic(Tone("battle", 1));
  const VoiceId playing = audio.PlayEffect(shot);
  InputEvent away;
  away.kind = InputEvent::Kind::kFocusLost;
  // The event is only queued here. The sound system reacts to it during the next RunFrame.
  engine.input().Push(away);
  engine.RunFrame(0.02f);
  EXPECT_TRUE(audio.suspended());
  EXPECT_TRUE(device.suspended());
  // Voice 0 stands for no sound at all, so a caller can tell a refused effect from one that plays.
  EXPECT_EQ(audio.PlayEffect(shot), 0u) << "nothing new starts while away";
  // These 20 frames last 0.4 seconds, four times the length of the shot. Had its time run on while
  // the window was away, it would have ended.
  for (int i = 0; i < 20; ++i) engine.RunFrame(0.02f);
  EXPECT_TRUE(audio.IsPlaying(playing)) << "held where it was, not run out";
  EXPECT_NE(device.music(), nullptr) << "the track waits, it is not stopped";
  InputEvent back;
  back.kind = InputEvent::Kind::kFocusGained;
  engine.input().Push(back);
  engine.RunFrame(0.02f);
  EXPECT_FALSE(device.suspended());
  EXPECT_NE(audio.PlayEffect(shot), 0u);
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02f);
  EXPECT_FALSE(audio.IsPlaying(playing)) << "and then plays to its end";
}

TEST_F(AudioFixture, SourcesPlayStopAndFallSilentWithTheirObject) {
  GameObject& gun = engine.CreateObject("gun");
  AudioSource& shot = gun.AddComponent<AudioSource>();
  shot.clip = Tone("shot", 1);
  shot.volume = 0.8f;
  EXPECT_FALSE(shot.isPlaying());
  shot.Play();
  shot.Play();  // restarts: the first playing is cut off
  EXPECT_TRUE(shot.isPlaying());
  EXPECT_EQ(device.playingEffects(), 1);
  // A one-shot doesn't belong to the source's own voice. The Stop below leaves it playing, and it
  // even outlives the object that started it.
  shot.PlayOneShot(Tone("shell", 1), 0.5f);
  EXPECT_EQ(device.playingEffects(), 2);
  shot.Stop();
  EXPECT_FALSE(shot.isPlaying());

  GameObject& player = engine.CreateObject("sound player");
  AudioSource& music = player.AddComponent<AudioSource>();
  // With this flag the source's Play goes to the single music track instead of an effect voice.
  music.music = true;
  music.clip = Tone("menu", 1);
  music.Play();
  EXPECT_TRUE(music.isPlaying());
  shot.Play();
  engine.Destroy(gun);
  engine.Destroy(player);
  // The clips last a whole second, so after this one frame an effect that is gone was stopped with
  // its object and did not run out.
  engine.RunFrame(0.02f);
  EXPECT_EQ(device.playingEffects(), 1) << "only the one-shot is left";
  EXPECT_EQ(device.music(), nullptr);
  // The player is destroyed after the gun, so stopping its music is the last thing recorded.
  EXPECT_EQ(device.events().back(), (AudioEvent{Kind::kStopMusic, "", 1.0f, false}));
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenTheObjectWakes) {
  // Inside the batch the object doesn't wake yet, which leaves time to set the clip and the flags.
  // EndBatch wakes it, and only then does playOnAwake take effect.
  engine.BeginBatch();
  GameObject& o = engine.CreateObject("hum");
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = Tone("hum", 1);
  s.loop = true;
  s.playOnAwake = true;
  EXPECT_TRUE(device.events().empty());
  engine.EndBatch();
  EXPECT_TRUE(s.isPlaying());
}

// SDL reads this variable when its audio starts, so the call must come before a device is opened.
// A driver already chosen in the environment is kept.
void UseDummyDriver() {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioMixer, PlaysOnChannelsAndTellsStaleVoicesApart) {
  UseDummyDriver();
  std::string error;
  std::unique_ptr<SpeakerAudioDevice> mixer = SpeakerAudioDevice::Open(error);
  ASSERT_TRUE(mixer) << error;
  AudioClipPtr shot = Tone("shot", 2);
  const VoiceId a = mixer->PlayEffect(shot, 1.0f, false);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(mixer->IsPlaying(a));
  mixer->StopEffect(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  const VoiceId b = mixer->PlayEffect(shot, 1.0f, true);
  EXPECT_TRUE(mixer->IsPlaying(b));
  // Voice a has ended and its channel may have been handed on, so a voice has to identify one
  // playing and not just a channel.
  mixer->StopEffect(a);  // the old voice may share b's channel; it must not stop b
  EXPECT_TRUE(mixer->IsPlaying(b));
  mixer->PlayMusic(Tone("menu", 1), 0.5f);
  std::vector<VoiceId> voices;
  // The shots last two seconds, so none is likely to end during the loop. It asks for four more
  // than there are effect voices, and b still holds one, so the last request finds none free and
  // gets 0.
  for (int i = 0; i < SpeakerAudioDevice::kEffectVoices + 4; ++i)
    voices.push_back(mixer->PlayEffect(shot, 1.0f, false));
  EXPECT_EQ(voices.back(), 0u) << "effects never take the music channel";
}

TEST(AudioMixer, HeadlessRunsNeverOpenASoundDevice) {
  // SDL's state is shared by the whole process. If audio were already open, the check at the end
  // could not tell who opened it.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "another test left SDL audio open";
  LaunchOptions options;
  options.headless = true;
  options.frames = 3;
  options.dataDir = ::testing::TempDir() + "/dm_audio_headless";
  GameSetup setup;
  setup.firstScene = "noise";
  // The scene starts music as soon as it is built, so the run really has a reason to want a sound
  // device. The check inside the scene shows that the silent one is used.
  setup.setUp = [](Engine& engine, const LaunchOptions&, std::string&) {
    engine.RegisterScene("noise", [](Engine& e) {
      AudioSource& s = e.CreateObject("music").AddComponent<AudioSource>();
      s.music = true;
      s.clip = Tone("menu", 1);
      s.Play();
      EXPECT_NE(e.Get<AudioSystem>().silentDevice(), nullptr);
    });
    return true;
  };
  EXPECT_EQ(RunGame(options, setup), 0);
  // The first check also matters to this one: a run that failed early would leave audio closed
  // without proving anything.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace dm
