/*
 * Turns a song's JSON into a Song for the sequencer. Load parses the file and hands it to
 * FromJson, which reads the top fields, then the instruments, then the tracks, since each track
 * looks its instrument up by name. Problems go to the shared ContentCheck and reading carries on
 * where it can, so one run can report several. CheckSong sees the song only after every field has
 * passed, and the caller's Song is written last.
 */
#include "audio/song_file.h"

#include <map>

#include "platform/content/json_fields.h"

namespace dunmarch {

namespace {

using dm::synth::Instrument;
using dm::synth::Wave;

// Choice yields an index into its list of words, so kKinds must keep the same order: "snare" is 2
// and picks kSnare. On failure the kind keeps its default.
void ReadKind(dm::JsonFields& f, Instrument& in) {
  static const Instrument::Kind kKinds[] = {Instrument::Kind::kTone, Instrument::Kind::kKick,
                                            Instrument::Kind::kSnare, Instrument::Kind::kHat};
  int kind = 0;
  if (f.Choice("kind", kind, {"tone", "kick", "snare", "hat"})) in.kind = kKinds[kind];
}

// As in ReadKind, the order of kWaves must match the order of the words.
void ReadWave(dm::JsonFields& f, Instrument& in) {
  static const Wave kWaves[] = {Wave::kSine, Wave::kSquare, Wave::kSaw, Wave::kTriangle,
                                Wave::kNoise};
  int wave = 0;
  if (f.Choice("wave", wave, {"sine", "square", "saw", "triangle", "noise"}))
    in.wave = kWaves[wave];
}

// Optional fields keep the sequencer's defaults.
void OptionalFloat(dm::JsonFields& f, const char* name, float& out, float lo, float hi) {
  if (f.Has(name)) f.Float(name, out, lo, hi);
}

bool ReadInstrument(const nlohmann::json& j, const std::string& where, Instrument& in,
                    dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  ReadKind(f, in);
  f.Float("volume", in.volume, 0.0f, 2.0f);
  // Drums take just kind, volume and pan. They return before the tone fields are read, and pan is
  // required here although it is optional for a tone.
  if (in.kind != Instrument::Kind::kTone) {
    f.Float("pan", in.pan, -1.0f, 1.0f);
    f.NoOthers();
    return f.ok();
  }
  dm::synth::Envelope& e = in.envelope;
  ReadWave(f, in);
  f.Float("attack", e.attack, 0.0f, 10.0f);
  f.Float("decay", e.decay, 0.0f, 10.0f);
  f.Float("sustain", e.sustain, 0.0f, 1.0f);
  f.Float("release", e.release, 0.0f, 10.0f);
  OptionalFloat(f, "cutoff", in.cutoff, 0.0f, 20000.0f);
  OptionalFloat(f, "resonance", in.resonance, 0.0f, 1.0f);
  OptionalFloat(f, "cutoffSweep", in.cutoffSweep, 0.0f, 20000.0f);
  OptionalFloat(f, "detuneCents", in.detuneCents, 0.0f, 100.0f);
  OptionalFloat(f, "pan", in.pan, -1.0f, 1.0f);
  int octave = 0;
  // Has comes first so that a missing octave is no error and the instrument's default stands.
  if (f.Has("octave") && f.Int("octave", octave, -3, 3)) in.octave = octave;
  f.NoOthers();
  return f.ok();
}

// A part's steps: one text, or a list of bars joined with spaces.
void ReadSteps(dm::JsonFields& f, const nlohmann::json& j, std::string& out) {
  // A plain text is taken as it is. Anything else, a missing field included, goes to Strings,
  // which is asked for at least one bar.
  if (j.is_object() && j.contains("steps") && j["steps"].is_string()) {
    f.Text("steps", out);
    return;
  }
  std::vector<std::string> bars;
  if (!f.Strings("steps", bars, 1)) return;
  out.clear();
  for (const std::string& bar : bars) {
    // The space keeps the last step of one bar from running into the first of the next: "C4 ." and
    // "D4 -" become "C4 . D4 -".
    if (!out.empty()) out.push_back(' ');
    out.append(bar);
  }
}

bool ReadTrack(const nlohmann::json& j, const std::string& where,
               const std::map<std::string, Instrument>& instruments,
               dm::synth::SequenceTrack& track, dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  std::string instrument;
  f.String("name", track.name);
  if (f.String("instrument", instrument)) {
    auto it = instruments.find(instrument);
    if (it == instruments.end())
      f.Fail("instrument", "no instrument called " + instrument);
    else
      track.instrument = it->second;
  }
  ReadSteps(f, j, track.steps);
  f.NoOthers();
  return f.ok();
}

bool ReadInstruments(dm::JsonFields& top, std::map<std::string, Instrument>& out) {
  const nlohmann::json* list = top.Child("instruments", false);
  if (list == nullptr) return false;
  bool good = true;
  for (auto it = list->begin(); it != list->end(); ++it) {
    Instrument in;
    // The call stands left of && so that it runs even after an earlier instrument failed, and
    // every instrument gets checked.
    good = ReadInstrument(*it, top.where() + ": instrument " + it.key(), in, top.check()) && good;
    // A faulty instrument is stored too, so tracks that name it do not also report it as missing.
    out.emplace(it.key(), in);
  }
  return good;
}

}  // namespace

bool SongFile::FromJson(const nlohmann::json& doc, const std::string& shownName,
                        dm::synth::Song& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  // Everything is read into a local song, so `out` is untouched when anything fails.
  dm::synth::Song song;
  std::map<std::string, Instrument> instruments;
  top.String("name", song.name);
  top.Float("bpm", song.bpm, 30.0f, 300.0f);
  top.Int("stepsPerBeat", song.stepsPerBeat, 1, 8);
  top.Float("peak", song.peak, 0.05f, 0.95f);
  bool good = ReadInstruments(top, instruments);
  const nlohmann::json* tracks = top.List("tracks", 1);
  top.NoOthers();
  if (tracks == nullptr) return false;
  for (size_t i = 0; i < tracks->size(); ++i) {
    dm::synth::SequenceTrack track;
    // Parts are counted from 1 in messages: index 0 is shown as "part 1".
    const std::string where = shownName + ": part " + std::to_string(i + 1);
    good = ReadTrack((*tracks)[i], where, instruments, track, check) && good;
    song.tracks.push_back(std::move(track));
  }
  if (!good || !top.ok()) return false;
  std::string error;
  // The fields are sound one by one at this point; what is left is the sequencer's own check of
  // the whole song, and its message is passed on with the file's name.
  if (!dm::synth::CheckSong(song, error)) {
    check.Problem(shownName + ": " + error);
    return false;
  }
  out = std::move(song);
  return true;
}

bool SongFile::Load(const std::string& path, const std::string& shownName, dm::synth::Song& out,
                    dm::ContentCheck& check) {
  nlohmann::json doc;
  return dm::LoadJsonFile(path, shownName, doc, check) && FromJson(doc, shownName, out, check);
}

}  // namespace dunmarch
