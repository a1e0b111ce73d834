#pragma once
// A step sequencer that renders a looping music track from a pattern
// description. Each track is an instrument and a line of steps, one token per
// step, separated by spaces:
//
//   C4 E4+G4 Bb3     a note, or a chord joined by '+' (sharps '#', flats 'b')
//   -                holds the note before it one more step
//   .                silence
//   x X              a drum hit, X louder (drum instruments only)
//
// A track shorter than the song repeats; the song is as long as its longest
// track unless `steps` says otherwise. Notes that ring past the end wrap to
// the start, so the rendered track loops without a seam.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace dm::synth {

struct Instrument {
  enum class Kind { kTone, kKick, kSnare, kHat };
  Kind kind = Kind::kTone;
  Wave wave = Wave::kSaw;
  Envelope envelope;
  float volume = 0.5f;
  float cutoff = 0.0f;       // low-pass in Hz; 0 leaves the tone open
  float resonance = 0.0f;    // 0..1
  float cutoffSweep = 0.0f;  // Hz added to the cutoff at each note start, falling off quickly
  float detuneCents = 0.0f;  // a second oscillator this far above, for width; 0 for one
  float pan = 0.0f;          // -1 left .. 1 right
  int octave = 0;            // shifts every note of the track
};

struct SequenceTrack {
  std::string name;
  Instrument instrument;
  std::string steps;
};

struct Song {
  std::string name;
  float bpm = 120.0f;
  int stepsPerBeat = 4;
  int steps = 0;      // 0: the longest track's
  float peak = 0.8f;  // the loudest sample of the rendered track
  std::vector<SequenceTrack> tracks;
};

struct StereoSignal {
  Signal left, right;
};

// Reads every pattern of `song` without rendering it (a loader's check);
// false with the same message RenderSong would give.
bool CheckSong(const Song& song, std::string& error);
// Renders `song`; on a pattern it cannot read returns false and names the
// song, track and step in `error`.
bool RenderSong(const Song& song, StereoSignal& out, std::string& error);
// The same as a clip named after the song; null on error.
AudioClipPtr RenderSongClip(const Song& song, std::string& error);

// A song rendered a few notes at a time, for a build without threads (the
// browser's), where a whole song at once would stall frames. The result is
// the same as RenderSong's.
class SongRender {
 public:
  SongRender();
  ~SongRender();
  SongRender(const SongRender&) = delete;
  SongRender& operator=(const SongRender&) = delete;
  // Reads the song's patterns; false (with RenderSong's message) when one is bad.
  bool Begin(const Song& song, std::string& error);
  // Renders up to `notes` more notes; true once the song is complete.
  bool RenderSome(int notes);
  // The finished song (null before it is complete).
  AudioClipPtr TakeClip();
  StereoSignal TakeSignal() { return std::move(out_); }

 private:
  struct Plan;
  static size_t FrameOf(const Plan& plan, int step);
  bool Settle();
  void Normalise();

  Song song_;
  std::unique_ptr<Plan> plan_;
  StereoSignal out_;
};

// A short looping track for the engine's showcase: A minor, 112 beats a minute.
Song DemoSong();

}  // namespace dm::synth
