/*
 * Compares the manager's progress string with the text on screen at each late update, and sets it
 * only when they differ.
 */
#include "battle_ui/progress_text_link.h"

#include "game/battle_services.h"
#include "platform/ui/screen_text.h"

namespace dunmarch {

void ProgressTextLink::LateUpdate() {
  const BattleServices* m = manager.get();
  dm::ScreenText* text = progressText.get();
  if (m == nullptr || text == nullptr || text->text() == m->ProgressString()) return;
  text->setText(m->ProgressString());
}

}  // namespace dunmarch
