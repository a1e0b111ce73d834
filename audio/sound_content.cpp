#include "audio/sound_content.h"

#include <memory>
#include <set>

#include "audio/game_sounds.h"
#include "audio/song_file.h"
#include "game/content_paths.h"
#include "game/json_fields.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/log.h"

namespace dunmarch {

namespace {

std::unique_ptr<SoundContent>& SharedSlot() {
  static std::unique_ptr<SoundContent> shared;
  return shared;
}

bool ReadEffects(JsonFields& top, const char* name, const std::string& shownName, size_t minCount,
                 std::vector<EffectClip>& out, std::string& error) {
  const nlohmann::json* list = top.Child(name, true);
  if (list == nullptr) return false;
  if (list->size() < minCount)
    return top.Fail(name, "must hold at least " + std::to_string(minCount) + " entries");
  for (size_t i = 0; i < list->size(); ++i) {
    JsonFields f((*list)[i], shownName + ": " + name + " entry " + std::to_string(i), error);
    EffectClip e;
    if (!(f.String("clip", e.clip) && f.Float("volume", e.volume, 0.0f, 1.0f) && f.NoOthers()))
      return false;
    if (!dm::SoundBank::Shared().Has(e.clip))
      return f.Fail("clip", "the sound bank has no sound called " + e.clip);
    out.push_back(std::move(e));
  }
  return true;
}

bool ReadMusic(JsonFields& top, const std::string& shownName, const std::string& folder,
               std::vector<MusicTrack>& out, std::string& error) {
  const nlohmann::json* list = top.Child("music", true);
  if (list == nullptr) return false;
  if (list->size() != SoundContent::kMusicCount) {
    return top.Fail("music", "must hold " + std::to_string(SoundContent::kMusicCount) +
                                 " tracks: three battles, defeat, victory, menu");
  }
  std::set<std::string> names;
  for (size_t i = 0; i < list->size(); ++i) {
    JsonFields f((*list)[i], shownName + ": music track " + std::to_string(i), error);
    MusicTrack t;
    std::string song;
    if (!(f.String("song", song) && f.Float("volume", t.volume, 0.0f, 1.0f) && f.NoOthers()))
      return false;
    const size_t slash = shownName.find_last_of('/');
    const std::string shownSong =
        (slash == std::string::npos ? "" : shownName.substr(0, slash + 1)) + song;
    if (!SongFile::Load(folder + "/" + song, shownSong, t.song, error)) return false;
    // Rendered tracks are cached by name for the whole run.
    if (!names.insert(t.song.name).second)
      return f.Fail("song", "another track is already called " + t.song.name);
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace

bool SoundContent::FromJson(const nlohmann::json& doc, const std::string& shownName,
                            const std::string& folder, SoundContent& out, std::string& error) {
  RegisterGameSounds();  // the clip names below are checked against the bank
  JsonFields top(doc, shownName, error);
  SoundContent c;
  if (!(ReadEffects(top, "effects", shownName, kEffectCount, c.effects, error) &&
        ReadEffects(top, "explosions", shownName, kExplosionCount, c.explosions, error) &&
        ReadMusic(top, shownName, folder, c.music, error) && top.NoOthers())) {
    return false;
  }
  out = std::move(c);
  return true;
}

bool SoundContent::Load(const std::string& path, SoundContent& out, std::string& error) {
  nlohmann::json doc;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string shown = "content/audio/" + path.substr(slash + 1);
  return LoadJsonFile(path, shown, doc, error) && FromJson(doc, shown, folder, out, error);
}

const SoundContent& SoundContent::Shared() {
  std::unique_ptr<SoundContent>& slot = SharedSlot();
  if (slot) return *slot;
  slot = std::make_unique<SoundContent>();
  std::string error;
  if (!Load(ContentPath("audio/sounds.json"), *slot, error)) dm::log::Error(error);
  return *slot;
}

void SoundContent::SetShared(SoundContent content) {
  SharedSlot() = std::make_unique<SoundContent>(std::move(content));
}

}  // namespace dunmarch
