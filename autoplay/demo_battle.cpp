/*
 * Swaps the player's store for an in-memory one while a demo battle runs, and leaves the demo when
 * something ends it. The parked store is static, so it outlives the scene change between Park and
 * Restore. The watcher counts real frame time and loads the menu scene once; giving the store back
 * is left to Restore.
 */
#include "autoplay/demo_battle.h"

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "screens/first_start.h"
#include "screens/saved_keys.h"

namespace dunmarch {

std::unique_ptr<dm::KeyValueStore> DemoStore::parked_;

namespace {
// The pointer may drift this far (pixels) without ending the demo.
constexpr float kPointerSlack = 4.0f;
}  // namespace

void DemoStore::Park(dm::Engine& engine, const FirstStartData& fresh) {
  // Without this check a second call would park the demo's own store over the player's and lose
  // it.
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
  // The player's store must be taken out before the new one goes in, and after the reads above
  // have finished with it.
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

bool DemoWatcher::AnyInput(dm::Engine& engine, glm::vec2& lastPointer) {
  const dm::Input& in = engine.input();
  const glm::vec2 pointer = in.mousePosition();
  const bool moved = glm::length(pointer - lastPointer) > kPointerSlack;
  // Updated on every call, so the slack applies to the movement between two calls, not to a
  // running total.
  lastPointer = pointer;
  return moved || in.touchCount() > 0 || in.GetMouseButtonDown() || in.GetMouseButton() ||
         in.mouseScroll() != 0.0f || !in.pressedThisFrame().empty();
}

void DemoWatcher::Update() {
  if (leaving_) return;
  if (!pointerSeen_) {
    pointerSeen_ = true;
    // The first frame takes the pointer as it stands; measured from the zero default, its position
    // alone could count as input.
    lastPointer_ = engine().input().mousePosition();
  }
  shown_ += engine().time().frameTime();
  const bool input = AnyInput(engine(), lastPointer_);
  const bool over = GuiManager::controlphase == Common::RESULT_STATS || shown_ >= demoSeconds;
  if (!input && !over) return;
  leaving_ = true;
  engine().time().setTimeScale(1.0f);
  engine().LoadScene(menuScene);
}

}  // namespace dunmarch
