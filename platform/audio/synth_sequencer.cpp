/*
 * Turns songs written as text steps into looping stereo signals. Begin parses each track into note
 * events and sizes the output; RenderSome then renders a limited number of notes per call, with
 * Settle finding the next one and AddLooped mixing it in, and scales the whole once at the end.
 * Plan holds the parsed events and the position, and a null plan_ means there is nothing left to
 * render. RenderSong drives the same steps in one go, so both ways give the same samples.
 */
#include "platform/audio/synth_sequencer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace dm::synth {

namespace {

// One start of a note, chord or drum hit. Drum hits leave notes empty, so code that counts notes
// must treat drums apart.
struct NoteEvent {
  int step = 0;
  int length = 1;  // steps held
  std::vector<float> notes;
  float velocity = 1.0f;
};

// Splits on any run of whitespace, so extra or trailing spaces in a pattern add no steps.
std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Reads a capital letter, an optional # or b, and one octave digit 0 to 8 into a MIDI number.
// Semitones count from C, where the octave changes: A4 is 12 * (4 + 1) + 9 = 69, Bb3 is 12 * 4 +
// 11 - 1 = 58, and Cb4 gives 59, the same as B3.
std::optional<float> ParseNote(const std::string& s) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
  int semitone = kSemitones[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#' || s[i] == 'b') {
    semitone += s[i] == '#' ? 1 : -1;
    ++i;
  }
  // The length test comes first: for "A#" i is already 2, so the text is refused before a missing
  // digit is read.
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
  return static_cast<float>(12 * (s[i] - '0' + 1) + semitone);
}

std::optional<std::vector<float>> ParseChord(const std::string& token) {
  std::vector<float> notes;
  size_t start = 0;
  // The <= lets a trailing + yield one last empty piece, which ParseNote refuses; "A3+" is an
  // error rather than a lone A3.
  while (start <= token.size()) {
    size_t end = token.find('+', start);
    if (end == std::string::npos) end = token.size();
    std::optional<float> n = ParseNote(token.substr(start, end - start));
    if (!n) return std::nullopt;
    notes.push_back(*n);
    start = end + 1;
  }
  return notes;
}

bool IsDrum(const Instrument& in) {
  return in.kind != Instrument::Kind::kTone;
}

// Appends to events, which must come in empty because "-" extends the last entry. Events end up in
// step order, which Settle relies on. On failure events may be partly filled, and error names the
// step counting from 1.
bool ParseTrack(const Song& song, const SequenceTrack& track, std::vector<NoteEvent>& events,
                int& length, std::string& error) {
  const std::vector<std::string> tokens = Tokens(track.steps);
  length = static_cast<int>(tokens.size());
  auto fail = [&](size_t step, const std::string& problem) {
    error = "song " + song.name + ": track " + track.name + ": step " + std::to_string(step + 1) +
            ": " + problem;
    return false;
  };
  if (tokens.empty()) return fail(0, "no steps");
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if (t == ".") continue;
    if (t == "-") {
      // A hold must touch the note it extends. In "A4 - -" the event grows to 3 steps; in "A4 . -"
      // it ends at step 1 while the hold is at 2, so it fails.
      if (events.empty() || events.back().step + events.back().length != static_cast<int>(i))
        return fail(i, "\"-\" holds nothing");
      ++events.back().length;
      continue;
    }
    NoteEvent e;
    e.step = static_cast<int>(i);
    if (IsDrum(track.instrument)) {
      if (t != "x" && t != "X") return fail(i, "a drum step is x, X, . or -, not \"" + t + "\"");
      e.velocity = t == "X" ? 1.0f : 0.7f;
    } else {
      std::optional<std::vector<float>> chord = ParseChord(t);
      if (!chord) return fail(i, "cannot read the note \"" + t + "\"");
      e.notes = *chord;
      for (float& n : e.notes) n += static_cast<float>(12 * track.instrument.octave);
    }
    events.push_back(std::move(e));
  }
  return true;
}

// The signal lasts for the held time plus the envelope's release, so it runs on past the note's
// last step.
Signal RenderTone(const Instrument& in, float note, float held) {
  const Envelope& env = in.envelope;
  Signal s(Frames(env.Length(held)));
  Oscillator a(in.wave, static_cast<uint32_t>(note * 97.0f) + 1u);
  Oscillator b(in.wave, static_cast<uint32_t>(note * 131.0f) + 7u);
  b.setPhase(0.37f);
  const float f = NoteFrequency(note);
  // 1200 cents make an octave: 9 cents is a ratio of about 1.0052, which puts the second
  // oscillator at about 442.3 Hz against 440. The different start phase above keeps the pair from
  // starting in step.
  const float fb = f * std::exp2(in.detuneCents / 1200.0f);
  StateVariableFilter filter(StateVariableFilter::Mode::kLowPass, in.cutoff, in.resonance);
  const bool filtered = in.cutoff > 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = a.Next(f);
    // Averaging the two keeps the level in the range of a single oscillator.
    if (in.detuneCents != 0.0f) v = 0.5f * (v + b.Next(fb));
    if (filtered) {
      // Coefficients are refreshed every 32 samples to save work, starting at sample 0 so the
      // sweep is in place from the outset. With a cutoff of 380 and a sweep of 900 the filter
      // opens at 1280 Hz and is down to about 711 Hz after 0.08 s.
      if (i % 32 == 0) filter.Set(in.cutoff + in.cutoffSweep * Decay(t, 0.08f), in.resonance);
      v = filter.Process(v);
    }
    s[i] = v * env.Level(t, held);
  }
  return s;
}

// Each drum has a fixed length, so holding a hit with "-" does not change its sound. The seed
// fixes the noise, so the same seed gives the same hit.
Signal RenderDrum(const Instrument& in, uint32_t seed) {
  Noise noise(seed);
  Oscillator tone(Wave::kSine);
  Signal s;
  switch (in.kind) {
    case Instrument::Kind::kKick: {
      s.resize(Frames(0.35f));
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from 155 Hz towards 45 Hz and passes about 85 Hz after 0.03 s. Below,
        // tanh rounds off the loud start, and noise that dies within milliseconds adds the click.
        const float f = 45.0f + 110.0f * Decay(t, 0.03f);
        s[i] = std::tanh(1.6f * tone.Next(f) * Decay(t, 0.12f)) +
               noise.Next() * 0.2f * Decay(t, 0.003f);
      }
      break;
    }
    case Instrument::Kind::kSnare: {
      s.resize(Frames(0.25f));
      StateVariableFilter band(StateVariableFilter::Mode::kBandPass, 3200.0f, 0.3f);
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Filtered noise makes the rattle; the 190 Hz sine under it fades sooner and gives the
        // body.
        s[i] = band.Process(noise.Next()) * 1.6f * Decay(t, 0.07f) +
               tone.Next(190.0f) * 0.5f * Decay(t, 0.04f);
      }
      break;
    }
    case Instrument::Kind::kHat: {
      s.resize(Frames(0.08f));
      StateVariableFilter high(StateVariableFilter::Mode::kHighPass, 7000.0f, 0.2f);
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = high.Process(noise.Next()) * Decay(t, 0.018f);
      }
      break;
    }
    case Instrument::Kind::kTone:
      break;
  }
  return s;
}

// Adds a note into the loop, folding what rings past the end onto the start.
void AddLooped(StereoSignal& out, const Signal& note, size_t offset, float gain, float pan) {
  // The total is a divisor below, so the output must not be empty, and both channels must have the
  // same length.
  const size_t total = out.left.size();
  // Pan -1 gives angle 0, left only; 0 gives a quarter of pi, about 0.707 on each side; 1 gives
  // right only. The squares of the two gains add up to the same power at any pan.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;  // equal power
  const float gl = gain * std::cos(angle);
  const float gr = gain * std::sin(angle);
  for (size_t i = 0; i < note.size(); ++i) {
    // With a loop of 1000 frames, a 250-frame note at offset 900 fills 900 to 999 and then 0 to
    // 149. A note longer than the loop wraps more than once.
    const size_t at = (offset + i) % total;
    out.left[at] += note[i] * gl;
    out.right[at] += note[i] * gr;
  }
}

}  // namespace

// Validates without rendering and stops at the first problem; error is left untouched when the
// song is good.
bool CheckSong(const Song& song, std::string& error) {
  if (song.bpm <= 0.0f || song.stepsPerBeat <= 0) {
    error = "song " + song.name + ": tempo and steps per beat must be above 0";
    return false;
  }
  if (song.tracks.empty()) {
    error = "song " + song.name + ": no tracks";
    return false;
  }
  for (const SequenceTrack& track : song.tracks) {
    std::vector<NoteEvent> events;
    int length = 0;
    if (!ParseTrack(song, track, events, length, error)) return false;
  }
  return true;
}

// The parsed song and a cursor into it. The cursor moves like an odometer: note fastest, then
// event, repeat and track.
struct SongRender::Plan {
  std::vector<std::vector<NoteEvent>> events;
  std::vector<int> lengths;
  int steps = 0;
  double stepSeconds = 0.0;
  // Where the render stands: track, repeat of it, event, note of a chord.
  size_t track = 0;
  int repeat = 0;
  size_t event = 0;
  size_t note = 0;
};

SongRender::SongRender() = default;
SongRender::~SongRender() = default;

// Drops any earlier render before checking the new song. On failure plan_ stays null, which
// RenderSome reports as finished, so the result returned here must be checked.
bool SongRender::Begin(const Song& song, std::string& error) {
  song_ = song;
  plan_.reset();
  out_ = StereoSignal{};
  if (song.bpm <= 0.0f || song.stepsPerBeat <= 0) {
    error = "song " + song.name + ": tempo and steps per beat must be above 0";
    return false;
  }
  auto plan = std::make_unique<Plan>();
  plan->events.resize(song.tracks.size());
  plan->lengths.resize(song.tracks.size());
  plan->steps = song.steps;
  for (size_t i = 0; i < song.tracks.size(); ++i) {
    if (!ParseTrack(song, song.tracks[i], plan->events[i], plan->lengths[i], error)) return false;
    // Zero steps means as long as the longest track; shorter tracks repeat to fill it.
    if (song.steps == 0) plan->steps = std::max(plan->steps, plan->lengths[i]);
  }
  if (plan->steps <= 0) {
    error = "song " + song.name + ": no tracks";
    return false;
  }
  plan->stepSeconds = 60.0 / song.bpm / song.stepsPerBeat;
  out_.left.assign(FrameOf(*plan, plan->steps), 0.0f);
  out_.right.assign(out_.left.size(), 0.0f);
  plan_ = std::move(plan);
  return true;
}

// Rounds from the start of the song rather than adding up rounded step lengths, so errors do not
// build up and the end of the last step matches the buffer's size.
size_t SongRender::FrameOf(const Plan& plan, int step) {
  return static_cast<size_t>(std::llround(step * plan.stepSeconds * audio_format::kSampleRate));
}

// Moves the position on to the next note to render; false at the end.
bool SongRender::Settle() {
  // A position already on a playable note is left where it is, so calling this twice skips
  // nothing.
  Plan& p = *plan_;
  while (p.track < p.events.size()) {
    const std::vector<NoteEvent>& events = p.events[p.track];
    const int length = p.lengths[p.track];
    // A 16-step track in a 40-step song starts at 0, 16 and 32, and only the first 8 steps of its
    // third pass are heard.
    if (length > 0 && p.repeat * length < p.steps && p.event < events.size()) {
      const NoteEvent& e = events[p.event];
      const int step = p.repeat * length + e.step;
      const size_t notes = IsDrum(song_.tracks[p.track].instrument) ? 1 : e.notes.size();
      if (step < p.steps && p.note < notes) return true;
      if (step < p.steps) {
        ++p.event;
        p.note = 0;
        continue;
      }
    }
    // This repeat is done (or ran past the song's end): the next one, or the next track.
    p.event = 0;
    p.note = 0;
    ++p.repeat;
    // A repeat that would start at or after the song's end is not begun.
    if (length <= 0 || p.repeat * length >= p.steps) {
      p.repeat = 0;
      ++p.track;
    }
  }
  return false;
}

// Renders at most this many notes, each note of a chord counting as one, and returns true once the
// song is finished. The end is noticed only when a further note is looked for, so a call that
// renders exactly the last note still returns false.
bool SongRender::RenderSome(int notes) {
  if (!plan_) return true;
  Plan& p = *plan_;
  for (int n = 0; n < notes; ++n) {
    if (!Settle()) {
      Normalise();
      // Clearing the plan makes later calls return at once, so the signal is not scaled again.
      plan_.reset();
      return true;
    }
    const Instrument& in = song_.tracks[p.track].instrument;
    const NoteEvent& e = p.events[p.track][p.event];
    const int step = p.repeat * p.lengths[p.track] + e.step;
    if (IsDrum(in)) {
      // Seeding by step gives hits at different steps different noise while a second render of the
      // song repeats them exactly.
      const Signal hit = RenderDrum(in, static_cast<uint32_t>(step * 31 + 5));
      AddLooped(out_, hit, FrameOf(p, step), in.volume * e.velocity, in.pan);
    } else {
      const float held = static_cast<float>(e.length * p.stepSeconds);
      const Signal tone = RenderTone(in, e.notes[p.note], held);
      AddLooped(out_, tone, FrameOf(p, step), in.volume * e.velocity, in.pan);
    }
    ++p.note;
  }
  return false;
}

// One gain for both channels keeps the panning intact: a peak of 1.6 with a target of 0.8 halves
// both. Silence returns early to avoid dividing by zero.
void SongRender::Normalise() {
  const float peak = std::max(Peak(out_.left), Peak(out_.right));
  if (peak <= 0.0f) return;
  const float gain = song_.peak / peak;
  for (float& v : out_.left) v *= gain;
  for (float& v : out_.right) v *= gain;
}

AudioClipPtr SongRender::TakeClip() {
  // A plan still in place means notes are missing and the level is not final.
  if (plan_) return nullptr;
  return AudioClip::FromStereo(song_.name, out_.left, out_.right);
}

bool RenderSong(const Song& song, StereoSignal& out, std::string& error) {
  SongRender render;
  if (!render.Begin(song, error)) return false;
  // The batch size affects only how often the loop turns, not the samples. On a failed Begin, out
  // is left as it was.
  while (!render.RenderSome(64)) {
  }
  out = render.TakeSignal();
  return true;
}

AudioClipPtr RenderSongClip(const Song& song, std::string& error) {
  StereoSignal s;
  if (!RenderSong(song, s, error)) return nullptr;
  return AudioClip::FromStereo(song.name, s.left, s.right);
}

// The tonal tracks are 64 steps and the drum patterns 16, so in a 64-step loop each drum pattern
// plays four times.
Song DemoSong() {
  using Kind = Instrument::Kind;
  Song song;
  song.name = "demo";
  // A step lasts 60 / 112 / 4, about 0.134 s, so 64 steps take about 8.57 s.
  song.bpm = 112.0f;
  song.stepsPerBeat = 4;

  Instrument bass;
  bass.wave = Wave::kSaw;
  bass.envelope = {0.004f, 0.12f, 0.6f, 0.05f};
  bass.volume = 0.55f;
  bass.cutoff = 380.0f;
  bass.cutoffSweep = 900.0f;
  bass.resonance = 0.35f;

  Instrument pad;
  pad.wave = Wave::kSaw;
  // The 0.6 s release outlasts four steps, so each chord overlaps the next and the last one rings
  // into the start of the loop.
  pad.envelope = {0.25f, 0.4f, 0.7f, 0.6f};
  pad.volume = 0.12f;
  pad.cutoff = 1400.0f;
  pad.detuneCents = 9.0f;

  Instrument lead;
  lead.wave = Wave::kSquare;
  lead.envelope = {0.006f, 0.15f, 0.45f, 0.12f};
  lead.volume = 0.2f;
  lead.cutoff = 3200.0f;
  lead.cutoffSweep = 2500.0f;
  lead.pan = 0.25f;

  Instrument arp;
  arp.wave = Wave::kTriangle;
  // With no sustain the note has died away after about 0.092 s, inside its own step, which makes
  // it a pluck.
  arp.envelope = {0.002f, 0.09f, 0.0f, 0.05f};
  arp.volume = 0.22f;
  arp.pan = -0.35f;

  Instrument kick;
  kick.kind = Kind::kKick;
  kick.volume = 0.8f;
  Instrument snare;
  snare.kind = Kind::kSnare;
  snare.volume = 0.4f;
  Instrument hat;
  hat.kind = Kind::kHat;
  hat.volume = 0.25f;
  hat.pan = 0.3f;

  // Am | F | C | G, one bar (16 steps) each.
  song.tracks = {
      {"bass", bass,
       "A2 . A2 . A3 . A2 . . A2 . . G2 . A2 . "
       "F2 . F2 . F3 . F2 . . F2 . . E2 . F2 . "
       "C2 . C2 . C3 . C2 . . C2 . . D2 . E2 . "
       "G2 . G2 . G3 . G2 . . G2 . . A2 . B2 ."},
      {"pad", pad,
       "A3+C4+E4 - - - - - - - - - - - - - - - "
       "F3+A3+C4 - - - - - - - - - - - - - - - "
       "G3+C4+E4 - - - - - - - - - - - - - - - "
       "G3+B3+D4 - - - - - - - - - - - - - - -"},
      {"arp", arp,
       "A4 C5 E5 A5 E5 C5 A4 C5 E5 A5 E5 C5 A4 C5 E5 C5 "
       "F4 A4 C5 F5 C5 A4 F4 A4 C5 F5 C5 A4 F4 A4 C5 A4 "
       "E4 G4 C5 E5 C5 G4 E4 G4 C5 E5 C5 G4 E4 G4 C5 G4 "
       "D4 G4 B4 D5 B4 G4 D4 G4 B4 D5 B4 G4 D4 G4 B4 G4"},
      {"lead", lead,
       ". . . . E5 - - D5 C5 - D5 - E5 - - - "
       ". . . . F5 - E5 - C5 - - - A4 - - - "
       ". . . . G5 - - E5 C5 - D5 - E5 - G5 - "
       "B5 - - A5 G5 - - - D5 - - - B4 - - -"},
      {"kick", kick, "X . . . x . . . X . . x x . . . "},
      {"snare", snare, ". . . . X . . . . . . . X . . x "},
      {"hat", hat, "x . x x x . x . x . x x x . x X "},
  };
  return song;
}

}  // namespace dm::synth
