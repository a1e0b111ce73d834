/*
 * Draws two immediate-mode buttons and loads the matching scene in the same OnGUI call that
 * reports the press.
 */
#include "presentation/tap_to_continue.h"

#include "platform/core/engine.h"
#include "platform/ui/gui.h"

namespace dunmarch {

void TapToContinue::OnGUI() {
  dm::Gui& gui = engine().Get<dm::Gui>();
  if (gui.Button(kTestRect, "Test")) engine().LoadScene("levelselect");
  if (gui.Button(kOptionRect, "Option")) engine().LoadScene("option");
}

}  // namespace dunmarch
