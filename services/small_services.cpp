/*
 * Independent components, three acting once in Awake and one on a click, that work on the engine,
 * their own object or the shared GlobalData.
 */
#include "services/small_services.h"

#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

void AskForReview::Awake() {
  if (!GlobalData::alreadyAskForReview) GlobalData::alreadyAskForReview = true;
}

void clikMore::OnClick() {
  engine().app().OpenURL(storeLink);
}

void GFWSuck::Awake() {
  if (GlobalData::langType != 1) return;
  dm::Transform& t = gameObject().transform();
  // The rise is added to the placed position, so x and z stay as they were.
  t.setPosition(t.position() + glm::vec3(0.0f, kHideRise, 0.0f));
}

void DontDelete::Awake() {
  engine().KeepAcrossScenes(gameObject());
}

}  // namespace dunmarch
