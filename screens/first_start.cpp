/*
 * Checks the first-start grants read from JSON and writes them into the key-value store, guarded
 * by a stored flag so that later calls change nothing. Loading hands data out only when the
 * document passed its checks. RunFirstStart takes a plain struct, so a caller may also fill the
 * grants itself.
 */
#include "screens/first_start.h"

#include <algorithm>

#include "game/saved_keys.h"
#include "platform/content/json_fields.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace dunmarch {

bool FirstStartFromJson(const nlohmann::json& doc, const std::string& shownName,
                        FirstStartData& out, dm::ContentCheck& check) {
  dm::JsonFields fields(doc, shownName, check);
  FirstStartData data;
  std::string comment;
  std::vector<int> ammo;
  if (fields.Has("comment")) fields.String("comment", comment);
  // The array's size is passed as both the least and the greatest count, so exactly ten values are
  // needed and the copy cannot overrun.
  if (fields.IntArray("intiAmmo", ammo, -1, 1000000, data.intiAmmo.size(), data.intiAmmo.size()))
    std::copy(ammo.begin(), ammo.end(), data.intiAmmo.begin());
  fields.Int("money", data.money, 0, 1000000000);
  fields.Int("gem", data.gem, 0, 1000000000);
  fields.IntArray("ownedWeapons", data.ownedWeapons, 0, 9, 1);
  fields.NoOthers();
  if (!fields.ok()) return false;
  out = std::move(data);
  return true;
}

bool LoadFirstStartData(const std::string& path, FirstStartData& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  return dm::LoadJsonFile(path, path, doc, check) && FirstStartFromJson(doc, path, out, check);
}

bool RunFirstStart(dm::KeyValueStore& store, const FirstStartData& data, int lang) {
  // A missing flag reads as 0, which marks a first start; setting it next makes a following call
  // return false.
  if (store.GetFloat(SavedKeys::kFirstVision, 0.0f) != 0.0f) return false;
  store.SetFloat(SavedKeys::kFirstVision, 1.0f);
  for (int i = 0; i < static_cast<int>(data.intiAmmo.size()); ++i) {
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade1Level, i), 0);
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade2Level, i), 0);
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, i), data.intiAmmo[static_cast<size_t>(i)]);
  }
  store.SetInt(SavedKeys::kMoney, data.money);
  store.SetInt(SavedKeys::kGem, data.gem);
  for (int weapon : data.ownedWeapons)
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, weapon), 1);
  // A lang other than 1 is stored as 0.
  store.SetInt(SavedKeys::kLangType, lang == 1 ? 1 : 0);
  if (!store.Save())
    dm::log::Error("the first-start progress could not be saved; it stays for this run");
  // True means the grants were written to the store, even when saving it failed.
  return true;
}

}  // namespace dunmarch
