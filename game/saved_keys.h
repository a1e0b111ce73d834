#pragma once
// Every key the game keeps in the persistent store, with its type and the
// value a reader gets when the key was never written. Readers and writers go
// through these functions so that all screens agree on names and defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/mix_levels.h"

namespace dm {
class KeyValueStore;
}

namespace dunmarch {

enum class SavedKeyType { kInt, kFloat };

struct SavedKey {
  std::string name;  // a fixed key, or the prefix of an indexed one
  SavedKeyType type;
  float defaultValue;
  bool indexed;  // the name is a prefix followed by a decimal index
};

namespace SavedKeys {

// Fixed keys.
inline constexpr const char* kFirstVision = "FirstVision";
inline constexpr const char* kMoney = "money";
inline constexpr const char* kGem = "gem";
inline constexpr const char* kExtraGem = "ExtraGem";
inline constexpr const char* kLastGameTaveoverAnArea = "lastGameTaveoverAnArea";
inline constexpr const char* kLastGameTaveoverAreaNum = "lastGameTaveoverAreaNum";
inline constexpr const char* kLastLevel = "LastLevel";
inline constexpr const char* kTotalKill = "totalKill";
inline constexpr const char* kRetardLookLevelTut = "RetardLookLevelTut";
inline constexpr const char* kRetardLookPlayTut = "RetardLookPlayTut";
inline constexpr const char* kEnableSound = "enableSound";
inline constexpr const char* kEnableMusic = "enableMusic";
inline constexpr const char* kControlType = "controlType";
inline constexpr const char* kLangType = "langType";
// The player's sound levels, 0 to 1, and the mute switch.
inline constexpr const char* kVolumeMaster = "volumeMaster";
inline constexpr const char* kVolumeMusic = "volumeMusic";
inline constexpr const char* kVolumeEffects = "volumeEffects";
inline constexpr const char* kSoundMuted = "soundMuted";

// Prefixes of indexed keys.
inline constexpr const char* kGunHave = "gunHave";
inline constexpr const char* kGunAmmo = "gunAmmo";
inline constexpr const char* kGunUpgrade1Level = "gunUpgrade1Level";
inline constexpr const char* kGunUpgrade2Level = "gunUpgrade2Level";
inline constexpr const char* kOccupyLevel = "occupyLevel";
// The player's own records per level (10 is the endless battle): the most
// robots destroyed in one battle, and the longest battle, in whole seconds.
inline constexpr const char* kRecordKills = "recordKills";
inline constexpr const char* kRecordSeconds = "recordSeconds";
// The game's own medals: the best percentage each of the shop's three
// weapon reports has reached.
inline constexpr const char* kMedal = "medal";

// The whole table, in the order above.
const std::vector<SavedKey>& Table();

// "gunHave" + 3 -> "gunHave3": no separator, no leading zeros.
std::string Indexed(const char* prefix, int index);

// Reads any key of the table with its own default.
int32_t ReadInt(const dm::KeyValueStore& store, const std::string& key);
float ReadFloat(const dm::KeyValueStore& store, const std::string& key);

// Reads an integer key and keeps it within lo..hi. A stored value outside
// (a damaged or hand-edited store) is read as the nearest valid value, and
// the log says which key held what.
int32_t ReadInt(const dm::KeyValueStore& store, const std::string& key, int32_t lo, int32_t hi);

// The machine gun alone never runs dry: its stored rounds read -1.
inline constexpr int kUnlimitedGun = 1;
inline constexpr int32_t kUnlimitedAmmo = -1;

// Reads weapon `index`'s stored rounds within 0..capacity, or -1 for the
// machine gun. Anything else is logged, read as the nearest count and
// written back, so the shop and the battle agree: a damaged count, or the
// -1 (unlimited) older installs kept for weapons that now have a count,
// which reads as a full load.
int32_t GunAmmo(dm::KeyValueStore& store, int index, int32_t capacity);

int32_t ControlType(const dm::KeyValueStore& store);  // 0, 1 or 2 (desktop)
bool EnableSound(const dm::KeyValueStore& store);
bool EnableMusic(const dm::KeyValueStore& store);
// The three levels within 0..1 (a stored value outside, or not a number, is
// logged and read as the nearest valid one) and the mute.
dm::MixLevels SoundLevels(const dm::KeyValueStore& store);
void WriteSoundLevels(dm::KeyValueStore& store, const dm::MixLevels& levels);
int32_t Money(const dm::KeyValueStore& store);                   // never negative
int32_t Gem(const dm::KeyValueStore& store);                     // never negative
int32_t OccupyLevel(const dm::KeyValueStore& store, int level);  // 0 to 100
// The language the player chose (0 or 1), or nothing when none was stored.
std::optional<int> ChosenLanguage(const dm::KeyValueStore& store);

int32_t TotalKill(const dm::KeyValueStore& store);  // never negative
// The fractional gem credit, 0 up to the most "gem" holds; NaN or a value
// outside reads as the nearest of those, logged once.
float ExtraGem(const dm::KeyValueStore& store);

// Raises an indexed record to `value` when that is more than it holds (a
// negative stored value reads as 0); returns whether it rose.
bool RaiseRecord(dm::KeyValueStore& store, const char* prefix, int index, int32_t value);

// Add to "money" (a battle's earnings), "gem" (a level's award) and
// "totalKill". Each sum is whole and saturates at the limits of a 32-bit
// integer instead of wrapping round to a negative count.
void CreditMoney(dm::KeyValueStore& store, int64_t amount);
void AddGems(dm::KeyValueStore& store, int64_t amount);
void AddKills(dm::KeyValueStore& store, int64_t kills);

}  // namespace SavedKeys

}  // namespace dunmarch
