// The synth: the building blocks do what their names say; the sequencer
// reads patterns and loops cleanly; the bank renders each named sound once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"
#include "platform/audio/synth_sequencer.h"

namespace dm::synth {
namespace {

// Upward zero crossings per second of a steady tone: its frequency.
float MeasuredFrequency(const Signal& s) {
  int crossings = 0;
  // A tone that starts at exactly zero has no negative sample before it, so its first rise is not
  // counted. Over one second that costs 1 Hz, over 0.45 s more than 2 Hz, and the callers'
  // tolerances leave room for it.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return static_cast<float>(crossings) * kRate / static_cast<float>(s.size());
}

TEST(SynthBlocks, OscillatorsPlayTheirPitchAndFiltersPassTheirBand) {
  for (Wave w : {Wave::kSine, Wave::kSaw, Wave::kSquare, Wave::kTriangle}) {
    SCOPED_TRACE(static_cast<int>(w));
    Oscillator osc(w);
    Signal s(Frames(1.0f));
    for (float& v : s) v = osc.Next(NoteFrequency(69));
    EXPECT_NEAR(MeasuredFrequency(s), 440.0f, 2.0f);
    EXPECT_LE(Peak(s), 1.2f);
  }
  // Oscillator and filter are new in each call, so no state leaks between frequencies. A full sine
  // has an RMS of about 0.707: 100 Hz must keep most of it, while 8000 Hz, four octaves above the
  // 500 Hz cutoff, must all but vanish.
  auto throughLowPass = [](float frequency) {
    Oscillator osc(Wave::kSine);
    StateVariableFilter low(StateVariableFilter::Mode::kLowPass, 500.0f);
    Signal s(Frames(0.5f));
    for (float& v : s) v = low.Process(osc.Next(frequency));
    return Rms(s);
  };
  EXPECT_GT(throughLowPass(100.0f), 0.6f);
  EXPECT_LT(throughLowPass(8000.0f), 0.01f);
  // Note 57 is twelve semitones below 69, so exactly half of 440.
  EXPECT_EQ(NoteFrequency(57), 220.0f);
}

TEST(SynthBlocks, EnvelopeRisesHoldsAndReleases) {
  // Attack, decay, sustain level and release; Level takes the time since the start and the time
  // the note was let go. At 0.15 the decay from 1 to 0.5 is half done, giving 0.75; at 1.1 half of
  // the release has passed, giving 0.25.
  const Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(env.Level(0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.Level(0.1f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(env.Level(0.15f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(env.Level(0.5f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.Level(1.1f, 1.0f), 0.25f);
  EXPECT_NEAR(env.Level(1.2f, 1.0f), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(env.Level(1.3f, 1.0f), 0.0f);
  // Let go at 0.05 the note has reached 0.5. Another 0.05 is a quarter of the 0.2 release, so 0.5
  // * 0.75 = 0.375 is left.
  EXPECT_FLOAT_EQ(env.Level(0.1f, 0.05f), 0.375f) << "released during the attack";
}

Song OneTrack(const std::string& steps, Instrument::Kind kind = Instrument::Kind::kTone) {
  Song song;
  song.name = "test";
  song.bpm = 120.0f;  // 8 steps a second
  Instrument in;
  in.kind = kind;
  in.wave = Wave::kSine;
  // A 1 ms attack and release around full sustain keep a note flat to its end and the rests after
  // it silent.
  in.envelope = {0.001f, 0.0f, 1.0f, 0.001f};
  // The song's own step count is left at its default, so the length follows the pattern: eight
  // steps give 1 s.
  song.tracks.push_back({"t", in, steps});
  return song;
}

TEST(SynthSequencer, RendersNotesAtTheirStepsAndPitch) {
  StereoSignal out;
  std::string error;
  ASSERT_TRUE(RenderSong(OneTrack("A4 - - - . . . ."), out, error)) << error;
  ASSERT_EQ(out.left.size(), Frames(1.0f));
  EXPECT_LE(std::max(Peak(out.left), Peak(out.right)), 0.8f + 1e-6f);
  // "A4 - - -" sounds for four steps, 0.5 s. The slice leaves out the attack and stops short of
  // the release, so only the steady tone is measured.
  const Signal note(out.left.begin() + 500, out.left.begin() + Frames(0.45f));
  EXPECT_NEAR(MeasuredFrequency(note), 440.0f, 5.0f);
  const Signal rest(out.left.begin() + Frames(0.55f), out.left.end());
  EXPECT_EQ(Peak(rest), 0.0f);

  Song two = OneTrack("A4 . . .");
  // Four steps of pattern in a song of eight: A4 must sound again at step 5, which starts at 0.5
  // s.
  two.steps = 8;  // the track repeats to fill the song
  ASSERT_TRUE(RenderSong(two, out, error)) << error;
  EXPECT_GT(Peak(Signal(out.left.begin() + Frames(0.5f), out.left.begin() + Frames(0.6f))), 0.5f);
}

TEST(SynthSequencer, TailsPastTheEndWrapToTheStart) {
  Song song = OneTrack(". . . . . . . A4");
  // The note fills the last step, so its whole 0.2 s release lies past the end. The song must stay
  // 1 s long, and the opening rests are where the tail is heard.
  song.tracks[0].instrument.envelope.release = 0.2f;
  StereoSignal out;
  std::string error;
  ASSERT_TRUE(RenderSong(song, out, error)) << error;
  EXPECT_EQ(out.left.size(), Frames(1.0f));
  EXPECT_GT(Peak(Signal(out.left.begin(), out.left.begin() + Frames(0.1f))), 0.1f);
}

TEST(SynthSequencer, BadPatternsNameTrackAndStep) {
  struct Case {
    Song song;
    const char* message;
  };
  // Steps count from 1. A hold needs a note before it, so "-" after a rest is an error, and a drum
  // track refuses note names.
  const Case cases[] = {
      {OneTrack("C4 H4"), "song test: track t: step 2: cannot read the note \"H4\""},
      {OneTrack(". - C4"), "song test: track t: step 2: \"-\" holds nothing"},
      {OneTrack("C4+ ."), "step 1: cannot read the note \"C4+\""},
      {OneTrack("x C4", Instrument::Kind::kKick), "step 2: a drum step is x, X, . or -"},
      {OneTrack(""), "track t: step 1: no steps"},
  };
  for (const Case& c : cases) {
    StereoSignal out;
    std::string error;
    EXPECT_FALSE(RenderSong(c.song, out, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The browser build renders music a few notes each frame: the same song.
TEST(SynthSequencer, RenderedAFewNotesAtATimeItIsTheSameSong) {
  std::string error;
  const AudioClipPtr whole = RenderSongClip(DemoSong(), error);
  ASSERT_TRUE(whole) << error;
  SongRender render;
  ASSERT_TRUE(render.Begin(DemoSong(), error)) << error;
  int calls = 0;
  // RenderSome returns true once nothing is left to do, so calls counts only the slices that left
  // the song unfinished.
  while (!render.RenderSome(3)) {
    ++calls;
    ASSERT_EQ(render.TakeClip(), nullptr) << "nothing to play before the song is complete";
    // Ends the test if a render never completes, instead of looping for ever.
    ASSERT_LT(calls, 100000);
  }
  EXPECT_GT(calls, 20) << "the song came in many slices, not one";
  const AudioClipPtr sliced = render.TakeClip();
  ASSERT_TRUE(sliced);
  ASSERT_EQ(sliced->byteCount(), whole->byteCount());
  // Equal to the byte, so slicing may not change the order or the state of any calculation that
  // reaches the samples.
  EXPECT_EQ(std::memcmp(sliced->bytes(), whole->bytes(), whole->byteCount()), 0);

  SongRender bad;
  EXPECT_FALSE(bad.Begin(OneTrack("C4 H4"), error));
  EXPECT_NE(error.find("cannot read the note \"H4\""), std::string::npos) << error;
  // True here lets a loop like the one above end even when Begin failed.
  EXPECT_TRUE(bad.RenderSome(1)) << "a song that did not begin has nothing left to do";
}

TEST(SynthSequencer, DemoTrackLoopsAtSensibleLevels) {
  StereoSignal out;
  std::string error;
  ASSERT_TRUE(RenderSong(DemoSong(), out, error)) << error;
  // 64 steps, four to the beat, at 112 beats a minute: about 0.134 s a step and 8.57 s in all.
  EXPECT_EQ(out.left.size(), Frames(64 * 60.0f / 112.0f / 4.0f));
  const float peak = std::max(Peak(out.left), Peak(out.right));
  EXPECT_NEAR(peak, 0.8f, 1e-3f);
  // The RMS floor catches a song whose peak is one spike over near silence, which the peak check
  // would pass.
  EXPECT_GT(Rms(out.left), 0.08f);
  EXPECT_GT(Rms(out.right), 0.08f);
  EXPECT_NE(out.left, out.right) << "panned instruments give a stereo image";
}

TEST(SynthSoundBank, KeepsOneClipPerNameAndRefusesUnknownNames) {
  SoundBank bank;
  int renders = 0;
  // Returns a maker, not a clip. Makers share the renders counter by reference, so it shows when
  // the bank really runs one.
  auto tone = [&renders](float hz) {
    return [&renders, hz] {
      ++renders;
      Signal s(Frames(0.05f));
      Oscillator osc(Wave::kSine);
      for (float& v : s) v = osc.Next(hz) * 0.5f;
      return AudioClip::FromMono("tone", s);
    };
  };
  bank.Register("tone", tone(440.0f));
  bank.Register("other", tone(880.0f));
  // Sorted by name, not in the order of registering.
  EXPECT_EQ(bank.Names(), (std::vector<std::string>{"other", "tone"}));
  bank.Prewarm({"tone", "other"});
  EXPECT_EQ(renders, 2);
  AudioClipPtr clip = bank.Get("tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(bank.Get("tone"), clip);
  EXPECT_EQ(renders, 2) << "a kept clip is not rendered again";
  EXPECT_EQ(clip->frameCount(), Frames(0.05f));
  EXPECT_EQ(bank.Get("no such sound"), nullptr);
  EXPECT_FALSE(bank.Has("no such sound"));

  bank.Register("tone", tone(220.0f));
  EXPECT_NE(bank.Get("tone"), clip) << "a name registered again renders from its new maker";
  // One more render only: replacing a maker drops that name's kept clip.
  EXPECT_EQ(renders, 3);
}

}  // namespace
}  // namespace dm::synth
