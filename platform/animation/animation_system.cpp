/*
 * Keeps a list of component handles without duplicates and, at the end of a frame, ticks the
 * animations they resolve to with the frame's time step. An entry that resolves to null is
 * skipped.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/core/engine.h"

namespace dm {

void AnimationSystem::Register(Animation& animation) {
  const Handle h = animation.handle();
  if (std::find(animations_.begin(), animations_.end(), h) == animations_.end())
    animations_.push_back(h);
}

void AnimationSystem::Unregister(Animation& animation) {
  auto it = std::find(animations_.begin(), animations_.end(), animation.handle());
  if (it != animations_.end()) animations_.erase(it);
}

void AnimationSystem::EndFrame() {
  const float dt = engine_.time().deltaTime();
  // Indexing stays valid if a tick registers another animation and the list grows.
  for (size_t i = 0; i < animations_.size(); ++i) {
    auto* animation = static_cast<Animation*>(engine_.ResolveComponent(animations_[i]));
    if (animation != nullptr) animation->Tick(dt);
  }
}

}  // namespace dm
