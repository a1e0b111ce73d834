// The sound player on the recording device: switches read at creation,
// music that switches without restarting, silence with the switches off,
// random explosion variants, one player per run; and the sound set's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "audio/bgm_manager.h"
#include "audio/game_sounds.h"
#include "audio/music_renders.h"
#include "audio/song_file.h"
#include "audio/sound_content.h"
#include "audio/sound_manager.h"
#include "audio/sound_manager_setup.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/audio/sound_bank.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace dunmarch {
namespace {

using Kind = dm::AudioEvent::Kind;

// Six one-bar songs that render at once; names of their own, since rendered
// tracks are kept by name for the run.
SoundContent TinyContent() {
  // The volumes here are repeated in the tests' expected events: 0.4 for each track in Music(),
  // 0.8 for the click and 0.6 for the purchase. Change them together.
  SoundContent c;
  // Not in the game file's order: effects play by name, never by row.
  c.effects = {{"pickup", 0.8f}, {"explosion0", 0.7f}, {"click", 0.8f}, {"purchase", 0.6f}};
  for (int i = 0; i < 4; ++i) c.explosions.push_back({"explosion" + std::to_string(i), 0.7f});
  for (int i = 0; i < SoundContent::kMusicCount; ++i) {
    dm::synth::Song song;
    song.name = "test.track" + std::to_string(i);
    song.bpm = 240.0f;
    dm::synth::Instrument tone;
    song.tracks = {{"lead", tone, "C4 . E4 ."}};
    c.music.push_back({song, 0.4f});
  }
  return c;
}

// Must build the same name as TinyContent gives its songs, since events are compared by clip name.
std::string Track(int i) {
  return "test.track" + std::to_string(i);
}

// Each test gets its own fixture and so its own engine, but GlobalData is static and outlives
// both. It is therefore reset on the way in and on the way out, so a switch turned off by one test
// cannot silence the next.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    engine.RegisterScene("menu", [](dm::Engine&) {});
    engine.RegisterScene("maingame", [](dm::Engine&) {});
  }
  void TearDown() override { GlobalData::ResetAll(); }

  // The tracks are made on worker threads: wait for them, then a frame
  // starts the one asked for.
  static void AwaitMusic(dm::Engine& e, SoundManager& player) {
    // Waiting leaves the futures' results in place, so the player can still read them in the frame
    // that follows.
    for (auto& pending : player.pendingMusic) pending.wait();
    e.RunFrame(1.0f / 60.0f);
  }
  SoundManager& Create() {
    SoundManager& player = CreateSoundManager(engine, TinyContent());
    AwaitMusic(engine, player);
    return player;
  }
  dm::SilentAudioDevice& device() { return *engine.Get<dm::AudioSystem>().silentDevice(); }
  // Takes the events recorded since the last call and empties the device, so a comparison covers
  // just the steps between two calls. Tests also call it for the clearing alone.
  std::vector<dm::AudioEvent> TakeEvents() {
    std::vector<dm::AudioEvent> e = device().events();
    device().ClearEvents();
    return e;
  }
  static dm::AudioEvent Music(int i) { return {Kind::kPlayMusic, Track(i), 0.4f, true}; }
  static dm::AudioEvent Stop() { return {Kind::kStopMusic, "", 1.0f, false}; }

  dm::Engine engine;
};

// Each case writes its switches before the player is created, because creation is when they are
// read. A value of -1 leaves the key out of the store, which is how the defaults of both switches
// being on are tested.
TEST_F(SoundManagerTest, CreationReadsTheStoredSwitchesAndStartsTheMenuTrackOnlyWithMusicOn) {
  struct Case {
    const char* name;
    int storedSound;  // -1: never written
    int storedMusic;
    bool sound;
    bool music;
  };
  const Case cases[] = {
      {"nothing stored", -1, -1, true, true},
      {"both off", 0, 0, false, false},
      {"music off", 1, 0, true, false},
      {"sound off", 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalData::ResetAll();
    dm::Engine e;
    if (c.storedSound >= 0) e.store().SetInt("enableSound", c.storedSound);
    if (c.storedMusic >= 0) e.store().SetInt("enableMusic", c.storedMusic);
    SoundManager& player = CreateSoundManager(e, TinyContent());
    AwaitMusic(e, player);
    EXPECT_EQ(GlobalData::enableSound, c.sound);
    EXPECT_EQ(GlobalData::enableMusic, c.music);
    EXPECT_EQ(SoundManager::control.get(), &player);
    EXPECT_EQ(GlobalData::sound2D.get(), &player);
    // The whole list is compared, not just its last entry, so an extra start or a stray stop would
    // fail the case as well.
    const auto& events = e.Get<dm::AudioSystem>().silentDevice()->events();
    if (c.music) {
      EXPECT_EQ(events, std::vector<dm::AudioEvent>{Music(5)});
      EXPECT_EQ(player.curMusic, 5);
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(player.curMusic, -1);
    }
  }
}

TEST_F(SoundManagerTest, MusicSwitchesWithoutRestartingAndCarriesOnAcrossSceneLoads) {
  SoundManager& player = Create();
  TakeEvents();
  player.PlayMusic(5);  // already playing: left alone
  EXPECT_TRUE(TakeEvents().empty());
  // The first call stops track 5 and starts track 1; the second must add nothing, which leaves
  // exactly two events.
  player.PlayMusic(1);
  player.PlayMusic(1);
  EXPECT_EQ(TakeEvents(), (std::vector<dm::AudioEvent>{Stop(), Music(1)}));

  // No events are taken between this load and the next comparison. Had the load restarted track 1,
  // the extra events would show up there in front of the stop and track 4.
  engine.LoadSceneNow("maingame");
  engine.RunFrame(1.0f / 60.0f);
  ASSERT_EQ(SoundManager::control.get(), &player) << "the player survives the load";
  EXPECT_EQ(device().music()->name(), Track(1));
  player.PlayMusic(4);
  EXPECT_EQ(TakeEvents(), (std::vector<dm::AudioEvent>{Stop(), Music(4)}));

  player.StopMusic();
  player.StopMusic();
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Stop()});
  EXPECT_EQ(player.curMusic, -1);
  player.PlayMusic(4);  // after a stop the same track starts again
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Music(4)});
}

TEST_F(SoundManagerTest, WithMusicOffABattleStartsAndEndsSilentAndTurningItOnStartsTheMenuTrack) {
  engine.store().SetInt("enableMusic", 0);
  SoundManager& player = Create();
  // The upper bound is left out of the range, so this asks for track 0, 1 or 2.
  GlobalData::sound2D->PlayMusic(engine.random().Range(0, 3));  // battle start
  GlobalData::sound2D->PlayMusic(4);                            // victory
  GlobalData::sound2D->PlayMusic(5);                            // end of the battle scene
  EXPECT_TRUE(TakeEvents().empty());
  // Requests made while music is off leave no mark: curMusic stays at -1 instead of holding the
  // last track asked for.
  EXPECT_EQ(player.curMusic, -1);

  GlobalData::EnableMusic(true);  // the options screen
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Music(5)});
  EXPECT_EQ(player.curMusic, 5);
  GlobalData::EnableMusic(false);
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Stop()});
  EXPECT_EQ(device().music(), nullptr);
  EXPECT_EQ(player.curMusic, -1);
}

TEST_F(SoundManagerTest, ATrackStillBeingMadeStartsOnceReadyWithoutAFrameWaitingForIt) {
  SoundManager& player = Create();
  // A finished clip is kept aside so that the test can deliver it later through a promise, at a
  // moment it chooses.
  const dm::AudioClipPtr clip = player.pendingMusic[2].get();
  ASSERT_TRUE(clip);
  // Track 2 as a start sees it while a worker still makes it.
  std::promise<dm::AudioClipPtr> making;
  // Both have to change: the source must lose its clip and the future must be one that is not
  // ready, or the player would find track 2 already made.
  player.musics[2]->clip = nullptr;
  player.pendingMusic[2] = making.get_future().share();
  TakeEvents();

  player.PlayMusic(2);
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Stop()}) << "the menu track stops at once";
  // curMusic names the track asked for, even while nothing can be heard yet.
  EXPECT_EQ(player.curMusic, 2);
  // The promise is fulfilled on this same thread further down, so a player that blocked on the
  // future here would hang the test instead of merely failing it.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(TakeEvents().empty());
  making.set_value(clip);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(TakeEvents(), std::vector<dm::AudioEvent>{Music(2)});
  player.PlayMusic(2);
  EXPECT_TRUE(TakeEvents().empty()) << "already playing";

  // Stopped while waiting: it never starts.
  std::promise<dm::AudioClipPtr> later;
  player.musics[3]->clip = nullptr;
  player.pendingMusic[3] = later.get_future().share();
  player.PlayMusic(3);
  // The stop has to cancel the pending request as well as the sound. The events so far are thrown
  // away, since what matters is that the frame after the clip arrives starts nothing.
  player.StopMusic();
  TakeEvents();
  later.set_value(clip);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(player.curMusic, -1);
}

TEST_F(SoundManagerTest, EffectsPlayByNameAndSoundOffSilencesClicksExplosionsAndPickups) {
  Create();
  TakeEvents();
  for (const char* name : {sounds::kClick, sounds::kPurchase, sounds::kPickup})
    GlobalData::Play2DSound(name);
  GlobalData::Play2DSound(sounds::kExplosion);
  // The events are read without running a frame, so each effect has to reach the device during the
  // call itself.
  std::vector<dm::AudioEvent> played = TakeEvents();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(played[0], (dm::AudioEvent{Kind::kPlayEffect, "click", 0.8f, false}));
  EXPECT_EQ(played[1], (dm::AudioEvent{Kind::kPlayEffect, "purchase", 0.6f, false}));
  EXPECT_EQ(played[2].clip, "pickup");
  // The variant is drawn at random, so just the start of the name is checked; rfind with position
  // 0 matches at the beginning or not at all.
  EXPECT_EQ(played[3].clip.rfind("explosion", 0), 0u);

  GlobalData::enableSound = false;  // the options screen
  for (const char* name : {sounds::kClick, sounds::kPurchase, sounds::kExplosion, sounds::kPickup})
    GlobalData::Play2DSound(name);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(SoundManagerTest, ExplosionsDrawTheirVariantFromTheSeededRandomSource) {
  Create();
  TakeEvents();
  // Seeding after creation and taking the same seed for the replay puts both sources at the same
  // point. They stay in step only while each explosion takes one draw and nothing else in these
  // frames draws from the engine's source; a new random draw there would shift every later
  // variant.
  engine.random().Seed(77);
  dm::Random replay(77);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    GlobalData::Play2DSound(sounds::kExplosion);
    // Range leaves out its upper bound, so the draw is 0 to 3, one number for each explosion row
    // in TinyContent.
    expected.push_back("explosion" + std::to_string(replay.Range(0, 4)));
    engine.RunFrame(1.0f / 60.0f);
  }
  std::vector<std::string> heard;
  for (const dm::AudioEvent& e : device().events()) {
    if (e.kind == Kind::kPlayEffect) heard.push_back(e.clip);
  }
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()).size(), 4u)
      << "every variant comes up";
}

TEST_F(SoundManagerTest, UnknownNamesAreSkippedAndTheTrackPlayingKeepsPlaying) {
  dm::log::SetQuiet(true);
  SoundManager& player = Create();
  TakeEvents();
  player.Play(sounds::kHammerSmash);  // not a row of this sound set
  player.Play("");
  // Valid tracks run from 0 to 5, so 6 and -1 are the nearest indexes outside on either side. A
  // refused index must not stop the current track first, which is why no event at all is expected.
  player.PlayMusic(6);
  player.PlayMusic(-1);
  dm::log::SetQuiet(false);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(player.curMusic, 5);
  EXPECT_EQ(device().music()->name(), Track(5));
}

TEST_F(SoundManagerTest, ASecondPlayerRemovesItselfSoNoTrackPlaysTwice) {
  dm::log::SetQuiet(true);
  SoundManager& first = Create();
  TakeEvents();
  // Held as a Ref because the object is gone after the next frame: the Ref then tests false, where
  // a plain C++ reference would dangle.
  dm::Ref<SoundManager> second = CreateSoundManager(engine, TinyContent());
  engine.RunFrame(1.0f / 60.0f);
  dm::log::SetQuiet(false);
  EXPECT_FALSE(second);
  EXPECT_EQ(SoundManager::control.get(), &first);
  EXPECT_EQ(GlobalData::sound2D.get(), &first);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(SoundManagerTest, EnsureMakesAPlayerOnlyWhenNoneIsAlive) {
  dm::log::SetQuiet(true);
  const SoundContent tiny = TinyContent();
  // The second call comes before the batch has ended, so the first player must already be findable
  // by then. The third call covers the ordinary case of a player that has lived through a frame.
  engine.BeginBatch();  // as inside a scene build
  EnsureSoundManager(engine, tiny);
  EnsureSoundManager(engine, tiny);
  engine.EndBatch();
  SoundManager* made = SoundManager::control.get();
  ASSERT_NE(made, nullptr);
  engine.RunFrame(1.0f / 60.0f);
  EnsureSoundManager(engine, tiny);
  AwaitMusic(engine, *made);
  dm::log::SetQuiet(false);
  EXPECT_EQ(SoundManager::control.get(), made);
  // Nothing has cleared the events since the engine was made, so a single start of track 5 shows
  // that one player came out of three calls.
  EXPECT_EQ(device().events(), std::vector<dm::AudioEvent>{Music(5)});
}

TEST_F(SoundManagerTest, ThePlayerForgetsItselfWhenRemoved) {
  SoundManager& player = Create();
  engine.Destroy(player.gameObject());
  // The removal is given a frame to take effect before the two shared references are checked.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(SoundManager::control);
  EXPECT_FALSE(GlobalData::sound2D);
  // With the player gone, these calls must still be harmless, and the music switch must keep
  // working as a plain setting.
  GlobalData::Play2DSound(sounds::kClick);  // no player: nothing happens
  GlobalData::EnableMusic(true);
  EXPECT_TRUE(GlobalData::enableMusic);
}

TEST_F(SoundManagerTest, BackgroundMusicComponentPlaysAndStopsItsTrackAndSurvivesLoads) {
  engine.BeginBatch();
  dm::GameObject& o = engine.CreateObject("BGM");
  BGMManager& bgm = o.AddComponent<BGMManager>();
  dm::AudioSource& source = o.AddComponent<dm::AudioSource>();
  source.music = true;
  // Waits for the render, so the source has its clip before the batch ends and the component is
  // first used.
  source.clip = MusicRenders::Shared().Start(TinyContent().music[0].song).get();
  bgm.myBGM = source;
  engine.EndBatch();
  bgm.EnableMusic(true);
  bgm.EnableMusic(true);
  engine.LoadSceneNow("menu");
  ASSERT_NE(engine.FindObject("BGM"), nullptr);
  bgm.EnableMusic(false);
  // One start and one stop for the whole sequence: the repeated enable adds nothing and the scene
  // load does not interrupt. The volume is 1.0 and not 0.4 because the source is set up by hand
  // here, without the track's volume from the sound set.
  EXPECT_EQ(TakeEvents(),
            (std::vector<dm::AudioEvent>{{Kind::kPlayMusic, Track(0), 1.0f, true}, Stop()}));
}

// --- the sound set's files ---------------------------------------------

nlohmann::json TinySong() {
  // A valid song that the test below breaks one field at a time. The bass part gives its steps as
  // a list of bars and the kick as one string, so both forms are read.
  return nlohmann::json::parse(R"({
    "name": "tiny", "bpm": 120, "stepsPerBeat": 4, "peak": 0.7,
    "instruments": {
      "bass": {"kind": "tone", "wave": "saw", "attack": 0.01, "decay": 0.1, "sustain": 0.5,
               "release": 0.1, "volume": 0.5, "cutoff": 400},
      "kick": {"kind": "kick", "volume": 0.8, "pan": 0}
    },
    "tracks": [
      {"name": "bass", "instrument": "bass", "steps": ["A2 - . C3", "E3 . . ."]},
      {"name": "kick", "instrument": "kick", "steps": "X . x ."}
    ]
  })");
}

TEST(SoundManagerContent, ASongFileReadsBarsInOrderAndNamesTheFaultOfABrokenOne) {
  dm::synth::Song song;
  dm::ContentCheck check;
  ASSERT_TRUE(SongFile::FromJson(TinySong(), "tiny.json", song, check)) << check.Report();
  // Bars are joined with a space into one run of steps, and faults are counted along that run: a
  // bad first note in the second bar is reported as step 5, after the four steps of the first.
  EXPECT_EQ(song.tracks[0].steps, "A2 - . C3 E3 . . .");
  EXPECT_EQ(song.tracks[1].instrument.kind, dm::synth::Instrument::Kind::kKick);
  EXPECT_FLOAT_EQ(song.tracks[0].instrument.cutoff, 400.0f);

  struct Case {
    const char* name;
    const char* pointer;  // JSON pointer of the field to change
    nlohmann::json value;
    const char* message;
  };
  const Case cases[] = {
      {"a note that does not exist", "/tracks/0/steps/1", "H3 . . .", "step 5"},
      {"a hold with nothing to hold", "/tracks/0/steps/0", "- . . .", "holds nothing"},
      {"a note on a drum", "/tracks/1/steps", "C4 . . .", "a drum step is"},
      {"an unknown instrument", "/tracks/0/instrument", "harp", "no instrument called harp"},
      {"an unknown wave", "/instruments/bass/wave", "organ", "\"wave\""},
      {"a tempo out of range", "/bpm", 0, "\"bpm\""},
      {"a misspelt field", "/instruments/bass/cuttoff", 300, "\"cuttoff\": is not a known field"},
      {"a peak at full scale", "/peak", 1.0, "\"peak\""},
      {"no parts", "/tracks", nlohmann::json::array(), "\"tracks\": must hold at least 1 entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json doc = TinySong();
    // Indexing with a pointer creates a key that is absent. The misspelt field case depends on
    // this, as it adds "cuttoff" beside the correct field.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // A new check for each case, so that a message left by an earlier fault cannot satisfy this
    // one.
    check = dm::ContentCheck();
    EXPECT_FALSE(SongFile::FromJson(doc, "tiny.json", song, check));
    EXPECT_NE(check.Report().find("tiny.json"), std::string::npos) << check.Report();
    EXPECT_NE(check.Report().find(c.message), std::string::npos) << check.Report();
  }
}

TEST(SoundManagerContent, TheSoundSetNeedsEveryTrackAndKnownClips) {
  nlohmann::json doc;
  dm::ContentCheck check;
  ASSERT_TRUE(dm::LoadJsonFile(ContentPath("audio/sounds.json"), "sounds.json", doc, check))
      << check.Report();
  const std::string folder = ContentPath("audio");
  SoundContent content;
  ASSERT_TRUE(SoundContent::FromJson(doc, "content/audio/sounds.json", folder, content, check))
      << check.Report();

  struct Case {
    const char* name;
    void (*change)(nlohmann::json&);
    const char* message;
  };
  // These changes address rows of the real sounds.json by position: row 0 of the effects must be
  // the click and a row 14 must exist. Reordering or shortening that file can break the cases
  // without any fault in the reader.
  const Case cases[] = {
      {"a missing track", [](nlohmann::json& d) { d["music"].erase(5); }, "must hold 6 tracks"},
      {"an unknown clip", [](nlohmann::json& d) { d["effects"][1]["clip"] = "boing"; },
       "no sound called \"boing\""},
      {"two explosions",
       [](nlohmann::json& d) {
         d["explosions"].erase(0);
         // Index 0 again, because the erase above moved the second entry down into its place.
         d["explosions"].erase(0);
       },
       "at least 3"},
      {"a track used twice", [](nlohmann::json& d) { d["music"][1] = d["music"][0]; },
       "already called"},
      {"a song file that is not there",
       [](nlohmann::json& d) { d["music"][2]["song"] = "music/none.json"; }, "music/none.json"},
      {"a loud effect", [](nlohmann::json& d) { d["effects"][0]["volume"] = 1.5; }, "\"volume\""},
      // Effects are played by their clip's name: two rows may not share one.
      {"an effect named twice",
       [](nlohmann::json& d) { d["effects"][14]["clip"] = d["effects"][0]["clip"]; },
       "effects entry 14: a second sound effect called \"click\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json broken = doc;
    c.change(broken);
    check = dm::ContentCheck();
    const bool read =
        SoundContent::FromJson(broken, "content/audio/sounds.json", folder, content, check);
    // Clip names are checked as names the game's sounds define, once all is read.
    DefineGameSounds(check);
    check.ResolveUses();
    // Either step may be the one that catches the fault. An unknown clip may read without
    // complaint and be found only when the uses are resolved, so the read result alone is not
    // enough.
    EXPECT_FALSE(read && check.ok());
    EXPECT_NE(check.Report().find(c.message), std::string::npos) << check.Report();
  }
}

// Levels of the mixed game: no clip reaches full scale, and every blast at
// its loudest reads over the music (the battle as a whole is balanced in
// battle_mix_test.cpp; the output bus's limiter holds the sum).
TEST(SoundManagerContent, EveryClipStaysBelowFullScaleAndTheMusicSitsUnderTheEffects) {
  SoundContent content;
  dm::ContentCheck check;
  ASSERT_TRUE(SoundContent::Load(ContentPath("audio/sounds.json"), content, check))
      << check.Report();
  std::vector<MusicRenders::Pending> renders;
  // All renders are started before any is waited for, so they can proceed while the effects are
  // measured.
  for (const MusicTrack& t : content.music) renders.push_back(MusicRenders::Shared().Start(t.song));

  float loudestEffectRms = 0.0f;
  float quietestBlastRms = 1.0f;
  // The loudest tenth of a second of a clip, as RMS.
  auto loudest = [](const dm::AudioClip& clip, float volume) {
    const std::vector<int16_t>& s = clip.samples();
    const size_t window = 8820;  // 0.1 s of stereo samples
    double best = 0.0;
    // Windows advance by a quarter of their length, so a peak that straddles two of them is still
    // caught well by another. A clip shorter than 0.1 s has no full window and measures 0.
    for (size_t at = 0; at + window <= s.size(); at += window / 4) {
      double sum = 0.0;
      for (size_t i = at; i < at + window; ++i) sum += static_cast<double>(s[i]) * s[i];
      best = std::max(best, sum);
    }
    // Only the largest sum of squares is turned into an RMS, then scaled by the row's volume and
    // by 16-bit full scale.
    return volume * static_cast<float>(std::sqrt(best / window)) / 32768.0f;
  };
  auto levels = [](const dm::AudioClip& clip, float volume, float& peak, float& rms) {
    double sum = 0.0;
    int top = 0;
    for (const int16_t s : clip.samples()) {
      top = std::max(top, std::abs(static_cast<int>(s)));
      sum += static_cast<double>(s) * s;
    }
    // Peak and RMS are taken as played: a top sample of 16384 at volume 0.8 gives a peak of 0.4.
    peak = volume * static_cast<float>(top) / 32768.0f;
    rms = volume * static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size()))) /
          32768.0f;
  };
  for (const std::vector<EffectClip>* list : {&content.effects, &content.explosions}) {
    for (const EffectClip& e : *list) {
      float peak = 0.0f;
      float rms = 0.0f;
      levels(*dm::SoundBank::Shared().Get(e.clip), e.volume, peak, rms);
      EXPECT_LT(peak, 0.9f) << e.clip;
      loudestEffectRms = std::max(loudestEffectRms, rms);
      if (list == &content.explosions)
        quietestBlastRms =
            std::min(quietestBlastRms, loudest(*dm::SoundBank::Shared().Get(e.clip), e.volume));
    }
  }
  for (size_t i = 0; i < renders.size(); ++i) {
    const dm::AudioClipPtr clip = renders[i].get();
    ASSERT_NE(clip, nullptr) << content.music[i].song.name;
    float peak = 0.0f;
    float rms = 0.0f;
    levels(*clip, content.music[i].volume, peak, rms);
    EXPECT_GT(clip->seconds(), 6.0f) << clip->name();
    EXPECT_GT(rms, 0.03f) << clip->name() << " is audible";
    EXPECT_LT(peak, 0.45f) << clip->name() << ": leaves the effects room before the limiter";
    // 4 dB down is a factor of 10^(-4/20), about 0.63. If the quietest blast reaches 0.2 at its
    // loudest, each track's RMS over its full length must stay below 0.126.
    EXPECT_LT(rms, quietestBlastRms * 0.63f)
        << clip->name() << " sits 4 dB under a blast at its height";
  }
  EXPECT_GT(loudestEffectRms, 0.0f);
}

}  // namespace
}  // namespace dunmarch
