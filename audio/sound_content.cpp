/*
 * Reads the sound set from JSON into a SoundContent, going on after a bad entry so that one run
 * can report several mistakes. Load works out the folder and shown name and passes the parsed
 * document to FromJson, which reads effects, explosions and music in turn. Songs are loaded on the
 * way, and each accepted one gets a key made from its file for the render cache. The caller's
 * object is replaced only if everything was good.
 */
#include "audio/sound_content.h"

#include <fstream>
#include <iterator>
#include <set>

#include "audio/music_cache.h"
#include "audio/song_file.h"
#include "platform/content/json_fields.h"
#include "platform/core/bounded_file.h"

namespace dunmarch {

namespace {

// `playedKind`, when given, defines each row's clip as a thing of that kind:
// the name the game plays it by.
bool ReadEffects(dm::JsonFields& top, const char* name, size_t minCount,
                 std::vector<EffectClip>& out, const char* playedKind = nullptr) {
  const nlohmann::json* list = top.List(name, minCount);
  if (list == nullptr) return false;
  bool good = true;
  for (size_t i = 0; i < list->size(); ++i) {
    dm::JsonFields f((*list)[i], top.where() + ": " + name + " entry " + std::to_string(i),
                     top.check());
    EffectClip e;
    const std::string where = f.where();
    if (f.Ref("clip", "sound", e.clip) && playedKind != nullptr)
      top.check().Define(playedKind, e.clip, where);
    f.Float("volume", e.volume, 0.0f, 1.0f);
    f.NoOthers();
    good = f.ok() && good;
    out.push_back(std::move(e));
  }
  return good;
}

// The key the rendered track is kept under: the pattern file's very bytes.
// Read like the content it is (the song was loaded from it just before).
uint64_t PatternKey(const std::string& path) {
  const dm::BoundedFile file = dm::ReadBoundedFile(path, dm::kMaxContentFileBytes, "a song file");
  // Zero means no key: MusicRenders then neither reads nor keeps a cached file for the track, and
  // it is synthesised anew in each run.
  return !file.ok() || file.text.empty() ? 0 : MusicCache::KeyOf(file.text);
}

bool ReadMusic(dm::JsonFields& top, const std::string& folder, std::vector<MusicTrack>& out) {
  const nlohmann::json* list = top.Child("music", true);
  if (list == nullptr) return false;
  // Exact, not a minimum, because the game asks for tracks by position: index 5 is the menu.
  if (list->size() != SoundContent::kMusicCount) {
    return top.Fail("music", "must hold " + std::to_string(SoundContent::kMusicCount) +
                                 " tracks: three battles, defeat, victory, menu (got " +
                                 std::to_string(list->size()) + ")");
  }
  std::set<std::string> names;
  bool good = true;
  const std::string& shownName = top.where();
  for (size_t i = 0; i < list->size(); ++i) {
    dm::JsonFields f((*list)[i], shownName + ": music track " + std::to_string(i), top.check());
    MusicTrack t;
    std::string song;
    f.Float("volume", t.volume, 0.0f, 1.0f);
    if (f.String("song", song)) {
      // With the sound set shown as content/audio/sounds.json, the song music/menu.json is shown
      // as content/audio/music/menu.json. The real folder is used only to open the file.
      const size_t slash = shownName.find_last_of('/');
      const std::string shownSong =
          (slash == std::string::npos ? "" : shownName.substr(0, slash + 1)) + song;
      if (!SongFile::Load(folder + "/" + song, shownSong, t.song, top.check())) good = false;
      // Rendered tracks are cached by name for the whole run.
      else if (!names.insert(t.song.name).second)
        f.Fail("song", "another track is already called " + t.song.name);
      else
        t.patternKey = PatternKey(folder + "/" + song);
    }
    f.NoOthers();
    good = f.ok() && good;
    out.push_back(std::move(t));
  }
  return good;
}

}  // namespace

bool SoundContent::FromJson(const nlohmann::json& doc, const std::string& shownName,
                            const std::string& folder, SoundContent& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  SoundContent c;
  bool good = ReadEffects(top, "effects", 1, c.effects, kPlayedSound);
  // The call stands left of the &&, so it runs and reports even when the effects were bad.
  good = ReadEffects(top, "explosions", kExplosionCount, c.explosions) && good;
  good = ReadMusic(top, folder, c.music) && good;
  top.NoOthers();
  if (!good || !top.ok()) return false;
  out = std::move(c);
  return true;
}

bool SoundContent::Load(const std::string& path, SoundContent& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  // Without a slash, npos + 1 wraps to 0, so the whole path is taken as the file name and the
  // folder is the current one.
  const std::string shown = "content/audio/" + path.substr(slash + 1);
  return dm::LoadJsonFile(path, shown, doc, check) && FromJson(doc, shown, folder, out, check);
}

}  // namespace dunmarch
