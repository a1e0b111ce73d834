/*
 * Swaps the engine's store for a throwaway one while the demo plays, and decides when the demo
 * ends. Park and Restore are the two halves of the swap; DemoWatcher counts time, looks for input
 * and loads the menu scene once.
 */
#include "autoplay/demo_battle.h"

#include "battle_ui/gui_manager.h"
#include "controls/any_input.h"
#include "game/common.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "screens/first_start.h"

namespace dunmarch {

std::unique_ptr<dm::KeyValueStore> DemoStore::parked_;

void DemoStore::Park(dm::Engine& engine, const FirstStartData& fresh) {
  if (parked_) return;
  dm::KeyValueStore& player = engine.store();
  auto demo = dm::KeyValueStore::InMemory();
  // The player's language and sound switches carry over; nothing else.
  const int lang = SavedKeys::ChosenLanguage(player).value_or(0);
  RunFirstStart(*demo, fresh, lang);
  demo->SetInt(SavedKeys::kEnableSound, SavedKeys::EnableSound(player) ? 1 : 0);
  demo->SetInt(SavedKeys::kEnableMusic, SavedKeys::EnableMusic(player) ? 1 : 0);
  demo->SetInt(SavedKeys::kControlType, 0);
  demo->SetInt(SavedKeys::kRetardLookPlayTut, 1);
  // The swap comes last, since the lines above still read the player's store.
  parked_ = engine.TakeStore();
  engine.SetStore(std::move(demo));
}

void DemoStore::Reset() {
  parked_ = nullptr;
}

void DemoStore::Restore(dm::Engine& engine) {
  if (!parked_) return;
  engine.SetStore(std::move(parked_));
}

void DemoWatcher::Update() {
  if (leaving_) return;
  // The first frame takes the pointer's resting place as the baseline, so it is not mistaken for a
  // movement.
  if (!pointerSeen_) {
    pointerSeen_ = true;
    lastPointer_ = engine().input().mousePosition();
  }
  shown_ += engine().time().frameTime();
  const bool input = AnyInput(engine(), lastPointer_);
  const bool over = GuiManager::controlphase == Common::RESULT_STATS || shown_ >= demoSeconds;
  if (!input && !over) return;
  leaving_ = true;
  // A battle slowed or paused at its end must not pass its time scale on to the menu.
  engine().time().setTimeScale(1.0f);
  engine().LoadScene(menuScene);
}

}  // namespace dunmarch
