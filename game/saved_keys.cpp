/*
 * Reads and writes the game's saved values, with one table giving each key its default and the
 * range checks applied on reading. The named functions go through ReadInt or ReadFloat, which find
 * the default by looking the key up in that table. Functions that add to a balance start from the
 * range-checked value, so a bad stored number is replaced at the next credit. GunAmmo is the
 * reader that also writes its correction back.
 */
#include "game/saved_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/whole_numbers.h"
#include "platform/store/kv_store.h"

namespace dunmarch::SavedKeys {

namespace {

// An indexed row matches its name followed by digits alone: for a prefix "gun", the keys "gun7"
// and "gun12" match, but "gun" and "gun7x" do not. Rows are tried in table order and the first
// match wins.
const SavedKey* Find(const std::string& key) {
  for (const SavedKey& entry : Table()) {
    if (!entry.indexed) {
      if (entry.name == key) return &entry;
      continue;
    }
    // Requires at least one character after the prefix; all_of is true for an empty range, so the
    // bare prefix would otherwise pass as indexed.
    if (key.size() <= entry.name.size() || key.compare(0, entry.name.size(), entry.name) != 0)
      continue;
    const std::string digits = key.substr(entry.name.size());
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return &entry;
  }
  return nullptr;
}

// "1e+30", "nan", "0.5": a stored real as the log shows it.
std::string ShortReal(float value) {
  // Seven significant digits take at most 13 characters, as in "-1.234567e-38", so nothing is cut
  // off.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// A key missing from the table quietly defaults to 0, so a new key with another default needs its
// row.
float DefaultOf(const std::string& key) {
  const SavedKey* entry = Find(key);
  return entry == nullptr ? 0.0f : entry->defaultValue;
}

}  // namespace

// Each row holds the key or prefix, its type, its default and whether an index follows. The table
// is built on the first call and stays unchanged until the process ends, so the pointers Find
// returns remain valid.
const std::vector<SavedKey>& Table() {
  using T = SavedKeyType;
  static const std::vector<SavedKey> table = {
      {kFirstVision, T::kFloat, 0, false},
      {kMoney, T::kInt, 0, false},
      {kGem, T::kInt, 0, false},
      {kExtraGem, T::kFloat, 0, false},
      {kGunHave, T::kInt, 0, true},
      {kGunAmmo, T::kInt, 0, true},
      {kGunUpgrade1Level, T::kInt, 0, true},
      {kGunUpgrade2Level, T::kInt, 0, true},
      {kOccupyLevel, T::kInt, 0, true},
      {kRecordKills, T::kInt, 0, true},
      {kRecordSeconds, T::kInt, 0, true},
      {kMedal, T::kInt, 0, true},
      {kLastGameTaveoverAnArea, T::kInt, 0, false},
      {kLastGameTaveoverAreaNum, T::kInt, 0, false},
      {kLastLevel, T::kInt, 0, false},
      {kTotalKill, T::kInt, 0, false},
      {kRetardLookLevelTut, T::kInt, 0, false},
      {kRetardLookPlayTut, T::kInt, 0, false},
      {kEnableSound, T::kInt, 1, false},
      {kEnableMusic, T::kInt, 1, false},
      {kControlType, T::kInt, 0, false},
      {kLangType, T::kInt, 0, false},
      {kVolumeMaster, T::kFloat, 1, false},
      {kVolumeMusic, T::kFloat, 1, false},
      {kVolumeEffects, T::kFloat, 1, false},
      {kSoundMuted, T::kInt, 0, false},
  };
  return table;
}

std::string Indexed(const char* prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

int32_t ReadInt(const dm::KeyValueStore& store, const std::string& key) {
  // The default arrives as a float, which is exact for whole numbers up to 16777216; a larger
  // integer default could be rounded here.
  return store.GetInt(key, static_cast<int32_t>(DefaultOf(key)));
}

float ReadFloat(const dm::KeyValueStore& store, const std::string& key) {
  return store.GetFloat(key, DefaultOf(key));
}

// Corrects only what the caller sees and leaves the store alone: a control type stored as 7 reads
// as 2. lo must not exceed hi, as std::clamp requires.
int32_t ReadInt(const dm::KeyValueStore& store, const std::string& key, int32_t lo, int32_t hi) {
  const int32_t stored = ReadInt(store, key);
  const int32_t kept = std::clamp(stored, lo, hi);
  if (kept != stored) {
    store.WarnOnce(key, "stored \"" + key + "\" = " + std::to_string(stored) + " is out of range " +
                            std::to_string(lo) + " to " + std::to_string(hi) + "; read as " +
                            std::to_string(kept));
  }
  return kept;
}

// The unlimited marker counts only for the gun kUnlimitedGun; on another gun it reads as a full
// load. With a capacity of 30, a stored 45 becomes 30 and is written back, so the next read with
// that capacity finds nothing to correct.
int32_t GunAmmo(dm::KeyValueStore& store, int index, int32_t capacity) {
  const std::string key = Indexed(kGunAmmo, index);
  const int32_t stored = ReadInt(store, key);
  if (stored == kUnlimitedAmmo && index == kUnlimitedGun) return stored;
  // A negative capacity counts as 0, which keeps the clamp's lower bound from exceeding its upper
  // one.
  const int32_t most = std::max(capacity, 0);
  const int32_t kept = stored == kUnlimitedAmmo ? most : std::clamp(stored, 0, most);
  if (kept == stored) return kept;
  dm::log::Warn("stored \"" + key + "\" = " + std::to_string(stored) + " is out of range 0 to " +
                std::to_string(most) + "; read as " + std::to_string(kept));
  store.SetInt(key, kept);
  return kept;
}

int32_t ControlType(const dm::KeyValueStore& store) {
  return ReadInt(store, kControlType, 0, 2);
}
bool EnableSound(const dm::KeyValueStore& store) {
  return ReadInt(store, kEnableSound) != 0;
}
bool EnableMusic(const dm::KeyValueStore& store) {
  return ReadInt(store, kEnableMusic) != 0;
}
namespace {

float ReadLevel(const dm::KeyValueStore& store, const char* key) {
  const float stored = ReadFloat(store, key);
  // Clamping alone would let NaN through and turn infinity into full volume, so both take the
  // key's default instead. Finite values are clamped: 1.5 becomes 1 and -0.2 becomes 0.
  const float kept = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : DefaultOf(key);
  // NaN differs from every number, so it is reported here too.
  if (kept != stored) {
    dm::log::Warn("stored \"" + std::string(key) + "\" = " + std::to_string(stored) +
                  " is out of range 0 to 1; read as " + std::to_string(kept));
  }
  return kept;
}

}  // namespace

// Stores the value only when it beats the record, and returns whether it did: with 12 held, 12
// returns false and 13 is written. A negative record counts as 0, so a value of 0 or less is never
// recorded.
bool RaiseRecord(dm::KeyValueStore& store, const char* prefix, int index, int32_t value) {
  const std::string key = Indexed(prefix, index);
  const int32_t held = std::max(ReadInt(store, key), 0);
  if (value <= held) return false;
  store.SetInt(key, value);
  return true;
}

dm::MixLevels SoundLevels(const dm::KeyValueStore& store) {
  dm::MixLevels levels;
  levels.master = ReadLevel(store, kVolumeMaster);
  levels.music = ReadLevel(store, kVolumeMusic);
  levels.effects = ReadLevel(store, kVolumeEffects);
  levels.muted = ReadInt(store, kSoundMuted) != 0;
  return levels;
}

// Passes the levels on as given; the limit of 0 to 1 is applied when SoundLevels reads them back.
void WriteSoundLevels(dm::KeyValueStore& store, const dm::MixLevels& levels) {
  store.SetFloat(kVolumeMaster, levels.master);
  store.SetFloat(kVolumeMusic, levels.music);
  store.SetFloat(kVolumeEffects, levels.effects);
  store.SetInt(kSoundMuted, levels.muted ? 1 : 0);
}

int32_t Money(const dm::KeyValueStore& store) {
  return ReadInt(store, kMoney, 0, std::numeric_limits<int32_t>::max());
}
int32_t Gem(const dm::KeyValueStore& store) {
  return ReadInt(store, kGem, 0, std::numeric_limits<int32_t>::max());
}

int32_t OccupyLevel(const dm::KeyValueStore& store, int level) {
  return ReadInt(store, Indexed(kOccupyLevel, level), 0, 100);
}

std::optional<int> ChosenLanguage(const dm::KeyValueStore& store) {
  // A plain read gives 0 both for a stored 0 and for no entry. The empty result keeps them apart,
  // so GlobalData can follow the system language only when nothing was chosen.
  if (!store.HasKey(kLangType)) return std::nullopt;
  return ReadInt(store, kLangType, 0, 1);
}

float ExtraGem(const dm::KeyValueStore& store) {
  const float stored = ReadFloat(store, kExtraGem);
  // Whole gems beyond what "gem" can hold are no credit at all.
  constexpr float kMost = static_cast<float>(std::numeric_limits<int32_t>::max());
  // NaN becomes 0 and positive infinity becomes kMost. As a float kMost is 2147483648, one above
  // the int32 limit, so whole gems taken from the result need a wider type, such as the 64-bit
  // amount AddGems accepts.
  const float kept = std::isnan(stored) ? 0.0f : std::clamp(stored, 0.0f, kMost);
  if (kept != stored || std::isnan(stored)) {
    store.WarnOnce(kExtraGem, std::string("stored \"") + kExtraGem + "\" = " + ShortReal(stored) +
                                  " is out of range 0 to " + ShortReal(kMost) + "; read as " +
                                  ShortReal(kept));
  }
  return kept;
}

// The balance is range-checked before the sum: a stored -50 plus a credit of 200 writes 200, not
// 150. The saturating add stops at the limit where a plain 32-bit sum would overflow.
void CreditMoney(dm::KeyValueStore& store, int64_t amount) {
  store.SetInt(kMoney, dm::AddSaturated(Money(store), amount));
}

void AddGems(dm::KeyValueStore& store, int64_t amount) {
  store.SetInt(kGem, dm::AddSaturated(Gem(store), amount));
}

void AddKills(dm::KeyValueStore& store, int64_t kills) {
  store.SetInt(kTotalKill, dm::AddSaturated(TotalKill(store), kills));
}

int32_t TotalKill(const dm::KeyValueStore& store) {
  return ReadInt(store, kTotalKill, 0, std::numeric_limits<int32_t>::max());
}

}  // namespace dunmarch::SavedKeys
