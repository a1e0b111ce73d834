#include "screens/first_start.h"

#include <algorithm>

#include "game/json_fields.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "screens/saved_keys.h"

namespace dunmarch {

bool LoadFirstStartData(const std::string& path, FirstStartData& out, std::string& error) {
  nlohmann::json doc;
  if (!LoadJsonFile(path, path, doc, error)) return false;
  if (!doc.is_object()) {
    error = path + ": must hold one object";
    return false;
  }
  JsonFields fields(doc, path, error);
  std::string comment;
  std::vector<int> ammo;
  if (doc.contains("comment") && !fields.String("comment", comment)) return false;
  if (!fields.IntArray("intiAmmo", ammo, -1, 1000000, out.intiAmmo.size())) return false;
  if (ammo.size() != out.intiAmmo.size()) return fields.Fail("intiAmmo", "must have 10 entries");
  std::copy(ammo.begin(), ammo.end(), out.intiAmmo.begin());
  if (!fields.Int("money", out.money, 0, 1000000000)) return false;
  if (!fields.Int("gem", out.gem, 0, 1000000000)) return false;
  if (!fields.IntArray("ownedWeapons", out.ownedWeapons, 0, 9, 1)) return false;
  return fields.NoOthers();
}

bool RunFirstStart(dm::KeyValueStore& store, const FirstStartData& data) {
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
  store.SetInt(SavedKeys::kLangType, 1);
  if (!store.Save())
    dm::log::Error("the first-start progress could not be saved; it stays for this run");
  return true;
}

}  // namespace dunmarch
