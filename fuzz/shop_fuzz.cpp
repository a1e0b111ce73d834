// The weapon shop as the game builds it, opened on a store holding arbitrary
// values (whole numbers, reals with NaN and infinities, text) for money,
// gems, the gem credit and every weapon key, then pressed, turned and left
// in an arbitrary order. Whatever the store held, the shop never shows or
// keeps a negative purse, a level beyond its table or rounds beyond the
// weapon's capacity, and every purchase is paid for.
//
// Input: for each key of Keys() a tag byte (0 absent, 1 whole, 2 real,
// 3 text) and for 1 and 2 four more bytes; then one byte per action.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "scenes/game_setup.h"
#include "screens/upgrade_manager.h"
#include "weapons/standard_weapon_data.h"

namespace {

constexpr int kWeaponKeys = 8;
constexpr size_t kMostActions = 64;

std::vector<std::string> Keys() {
  std::vector<std::string> keys = {"money", "gem", "ExtraGem"};
  for (int i = 0; i < kWeaponKeys; ++i) {
    for (const char* prefix : {"gunHave", "gunAmmo", "gunUpgrade1Level", "gunUpgrade2Level"})
      keys.push_back(prefix + std::to_string(i));
  }
  for (int n = 0; n < 10; ++n) keys.push_back("occupyLevel" + std::to_string(n));
  return keys;
}

const char* const kButtons[] = {"upgradeWithMoneyBut1", "upgradeWithMoneyBut2",
                                "upgradeWithGemBut1",   "upgradeWithGemBut2",
                                "buyAmmoBut",           "unlockWeaponBut"};

dm::Engine& Game() {
  static std::unique_ptr<dm::Engine> engine = [] {
    auto e = std::make_unique<dm::Engine>();
    e->random().Seed(1);
    dm::AppConfig config;
    config.locale = "en_GB.UTF-8";
    e->SetApp(std::make_unique<dm::AppServices>(config));
    std::string error;
    if (!dunmarch::MakeGameSetup().setUp(*e, dm::LaunchOptions{}, error)) {
      std::fprintf(stderr, "the game's content did not load: %s\n", error.c_str());
      std::abort();
    }
    return e;
  }();
  return *engine;
}

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return More() ? data[at++] : 0; }
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
};

void Fill(dm::KeyValueStore& store, Bytes& in) {
  for (const std::string& key : Keys()) {
    switch (in.Byte() % 4) {
      case 1:
        store.SetInt(key, static_cast<int32_t>(in.Word()));
        break;
      case 2: {
        const uint32_t bits = in.Word();
        float real = 0.0f;
        std::memcpy(&real, &bits, sizeof real);
        store.SetFloat(key, real);
        break;
      }
      case 3:
        store.SetString(key, std::to_string(static_cast<int32_t>(in.Word())) + "e" +
                                 std::to_string(in.Byte() % 64));
        break;
      default:
        break;
    }
  }
}

void Click(dm::Engine& e, glm::vec2 at) {
  for (dm::InputEvent::Kind kind :
       {dm::InputEvent::Kind::kMouseDown, dm::InputEvent::Kind::kMouseUp}) {
    dm::InputEvent event;
    event.kind = kind;
    event.position = at;
    e.input().Push(event);
    e.RunFrame(1.0f / 60.0f);
  }
}

void Act(dm::Engine& e, uint8_t action, Bytes& in) {
  const size_t buttons = sizeof kButtons / sizeof kButtons[0];
  if (action % 8 < buttons) {
    dm::GameObject* o = e.FindObject(kButtons[action % 8]);
    dm::ScreenPicture* p = o != nullptr ? o->GetComponent<dm::ScreenPicture>() : nullptr;
    if (p != nullptr) Click(e, p->GetScreenRect().center());
    return;
  }
  if (action % 8 == 6) {  // the wheel, up to a few turns of the strip
    dm::InputEvent wheel;
    wheel.kind = dm::InputEvent::Kind::kMouseWheel;
    wheel.position.y = static_cast<float>(static_cast<int8_t>(in.Byte()));
    e.input().Push(wheel);
  }
  for (int i = 0; i < 1 + action / 32; ++i) e.RunFrame(1.0f / 60.0f);
}

// What a shop shows or keeps must be sound, whatever it was opened on.
void Check(const dunmarch::UpgradeManager& shop) {
  if (shop.money < 0 || shop.gem < 0) std::abort();
  for (size_t i = 0; i < shop.gunData.size(); ++i) {
    const dunmarch::StandardWeaponData* d = shop.gunData[i].get();
    if (d == nullptr) continue;
    if (shop.gunUpgrade1Level[i] < 0 ||
        shop.gunUpgrade1Level[i] >= static_cast<int>(d->firstUpgradePrice.size()))
      std::abort();
    if (shop.gunUpgrade2Level[i] < 0 ||
        shop.gunUpgrade2Level[i] >= static_cast<int>(d->secondUpgradePrice.size()))
      std::abort();
    if (shop.gunAmmo[i] < -1 || shop.gunAmmo[i] > std::max(d->maxAmmo, 0)) std::abort();
    if (shop.gunHave[i] != 0 && shop.gunHave[i] != 1) std::abort();
  }
}

dunmarch::UpgradeManager* Shop(dm::Engine& e) {
  dm::GameObject* o = e.FindObject("Screen");
  return o != nullptr ? o->GetComponent<dunmarch::UpgradeManager>() : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::log::SetQuiet(true);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dm::Engine& e = Game();
  Bytes in{data, size};
  auto store = dm::KeyValueStore::InMemory();
  store->SetInt("controlType", 0);
  Fill(*store, in);
  e.SetStore(std::move(store));
  e.LoadSceneNow("upgrade");
  e.RunFrame(1.0f / 60.0f);
  dunmarch::UpgradeManager* shop = Shop(e);
  if (shop == nullptr) std::abort();
  Check(*shop);
  for (size_t n = 0; n < kMostActions && in.More() && e.currentScene() == "upgrade"; ++n) {
    Act(e, in.Byte(), in);
    if (dunmarch::UpgradeManager* open = Shop(e)) Check(*open);
  }
  // Left by Back: what it keeps is what it showed.
  if (dunmarch::UpgradeManager* open = Shop(e)) {
    const int money = open->money;
    const int gem = open->gem;
    Click(e, open->quitBut->GetScreenRect().center());
    if (e.store().GetInt("money") != money || e.store().GetInt("gem") != gem) std::abort();
  }
  e.LoadSceneNow("blank");
  return 0;
}
