#include "audio/song_file.h"

#include <map>

#include "game/json_fields.h"

namespace dunmarch {

namespace {

using dm::synth::Instrument;
using dm::synth::Wave;

bool ReadKind(JsonFields& f, Instrument& in) {
  static const std::map<std::string, Instrument::Kind> kKinds = {
      {"tone", Instrument::Kind::kTone},
      {"kick", Instrument::Kind::kKick},
      {"snare", Instrument::Kind::kSnare},
      {"hat", Instrument::Kind::kHat}};
  std::string kind;
  if (!f.String("kind", kind)) return false;
  auto it = kKinds.find(kind);
  if (it == kKinds.end()) return f.Fail("kind", "must be tone, kick, snare or hat, not " + kind);
  in.kind = it->second;
  return true;
}

bool ReadWave(JsonFields& f, Instrument& in) {
  static const std::map<std::string, Wave> kWaves = {{"sine", Wave::kSine},
                                                     {"square", Wave::kSquare},
                                                     {"saw", Wave::kSaw},
                                                     {"triangle", Wave::kTriangle},
                                                     {"noise", Wave::kNoise}};
  std::string wave;
  if (!f.String("wave", wave)) return false;
  auto it = kWaves.find(wave);
  if (it == kWaves.end())
    return f.Fail("wave", "must be sine, square, saw, triangle or noise, not " + wave);
  in.wave = it->second;
  return true;
}

// Optional fields keep the sequencer's defaults.
bool OptionalFloat(JsonFields& f, const nlohmann::json& j, const char* name, float& out, float lo,
                   float hi) {
  return !j.contains(name) || f.Float(name, out, lo, hi);
}

bool ReadInstrument(const nlohmann::json& j, const std::string& where, Instrument& in,
                    std::string& error) {
  JsonFields f(j, where, error);
  if (!ReadKind(f, in) || !f.Float("volume", in.volume, 0.0f, 2.0f)) return false;
  if (in.kind != Instrument::Kind::kTone)
    return f.Float("pan", in.pan, -1.0f, 1.0f) && f.NoOthers();
  dm::synth::Envelope& e = in.envelope;
  int octave = 0;
  if (!(ReadWave(f, in) && f.Float("attack", e.attack, 0.0f, 10.0f) &&
        f.Float("decay", e.decay, 0.0f, 10.0f) && f.Float("sustain", e.sustain, 0.0f, 1.0f) &&
        f.Float("release", e.release, 0.0f, 10.0f) &&
        OptionalFloat(f, j, "cutoff", in.cutoff, 0.0f, 20000.0f) &&
        OptionalFloat(f, j, "resonance", in.resonance, 0.0f, 1.0f) &&
        OptionalFloat(f, j, "cutoffSweep", in.cutoffSweep, 0.0f, 20000.0f) &&
        OptionalFloat(f, j, "detuneCents", in.detuneCents, 0.0f, 100.0f) &&
        OptionalFloat(f, j, "pan", in.pan, -1.0f, 1.0f) &&
        (!j.contains("octave") || f.Int("octave", octave, -3, 3)) && f.NoOthers())) {
    return false;
  }
  in.octave = octave;
  return true;
}

// A part's steps: one text, or a list of bars joined with spaces.
bool ReadSteps(JsonFields& f, const nlohmann::json& j, std::string& out) {
  const nlohmann::json* v = j.contains("steps") ? &j["steps"] : nullptr;
  if (v != nullptr && v->is_string()) return f.String("steps", out);
  const nlohmann::json* bars = f.Child("steps", true);
  if (bars == nullptr) return false;
  out.clear();
  for (size_t i = 0; i < bars->size(); ++i) {
    if (!(*bars)[i].is_string())
      return f.Fail("steps", "bar " + std::to_string(i + 1) + " must be a text");
    if (!out.empty()) out.push_back(' ');
    out.append((*bars)[i].get<std::string>());
  }
  return true;
}

bool ReadTrack(const nlohmann::json& j, const std::string& where,
               const std::map<std::string, Instrument>& instruments,
               dm::synth::SequenceTrack& track, std::string& error) {
  JsonFields f(j, where, error);
  std::string instrument;
  if (!(f.String("name", track.name) && f.String("instrument", instrument) &&
        ReadSteps(f, j, track.steps) && f.NoOthers())) {
    return false;
  }
  auto it = instruments.find(instrument);
  if (it == instruments.end()) return f.Fail("instrument", "no instrument called " + instrument);
  track.instrument = it->second;
  return true;
}

bool ReadInstruments(JsonFields& top, const std::string& shownName,
                     std::map<std::string, Instrument>& out, std::string& error) {
  const nlohmann::json* list = top.Child("instruments", false);
  if (list == nullptr) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    Instrument in;
    if (!ReadInstrument(*it, shownName + ": instrument " + it.key(), in, error)) return false;
    out.emplace(it.key(), in);
  }
  return true;
}

}  // namespace

bool SongFile::FromJson(const nlohmann::json& doc, const std::string& shownName,
                        dm::synth::Song& out, std::string& error) {
  JsonFields top(doc, shownName, error);
  dm::synth::Song song;
  std::map<std::string, Instrument> instruments;
  if (!(top.String("name", song.name) && top.Float("bpm", song.bpm, 30.0f, 300.0f) &&
        top.Int("stepsPerBeat", song.stepsPerBeat, 1, 8) &&
        top.Float("peak", song.peak, 0.05f, 0.95f) &&
        ReadInstruments(top, shownName, instruments, error))) {
    return false;
  }
  const nlohmann::json* tracks = top.Child("tracks", true);
  if (tracks == nullptr || !top.NoOthers()) return false;
  if (tracks->empty()) return top.Fail("tracks", "must hold at least one part");
  for (size_t i = 0; i < tracks->size(); ++i) {
    dm::synth::SequenceTrack track;
    const std::string where = shownName + ": part " + std::to_string(i + 1);
    if (!ReadTrack((*tracks)[i], where, instruments, track, error)) return false;
    song.tracks.push_back(std::move(track));
  }
  if (!dm::synth::CheckSong(song, error)) {
    error = shownName + ": " + error;
    return false;
  }
  out = std::move(song);
  return true;
}

bool SongFile::Load(const std::string& path, const std::string& shownName, dm::synth::Song& out,
                    std::string& error) {
  nlohmann::json doc;
  return LoadJsonFile(path, shownName, doc, error) && FromJson(doc, shownName, out, error);
}

}  // namespace dunmarch
