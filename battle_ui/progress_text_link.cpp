/*
 * Copies the manager's progress string into the HUD text, touching the text only when the two
 * strings differ.
 */
#include "battle_ui/progress_text_link.h"

#include "game/game_manager.h"
#include "platform/ui/screen_text.h"

namespace dunmarch {

void ProgressTextLink::LateUpdate() {
  const GameManager* m = manager.get();
  dm::ScreenText* text = progressText.get();
  if (m == nullptr || text == nullptr || text->text() == m->progressString) return;
  text->setText(m->progressString);
}

}  // namespace dunmarch
