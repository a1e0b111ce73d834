#pragma once
// Small helpers the menu screens share: whether a button is shown, showing
// and hiding a panel with all its parts, changing a button's face so that
// its pressed-face switcher keeps it, and a tap's pressed face.
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace dm {
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

// The button exists, is switched on and sits on a shown object.
bool Shown(const dm::Ref<dm::ScreenPicture>& button);
bool Shown(const dm::ObjectRef& group);
// Shows a panel with all its parts, or hides it.
void ShowGroup(const dm::ObjectRef& group, bool shown);
void ShowPicture(const dm::Ref<dm::ScreenPicture>& picture, bool shown);
// A new normal face; a pressed-face switcher on the button returns to it.
void SetFace(const dm::Ref<dm::ScreenPicture>& button, const dm::TexturePtr& face);
// The pressed face for a few frames, when the button has one.
void Press(const dm::Ref<dm::ScreenPicture>& button);
void SetText(const dm::Ref<dm::ScreenText>& text, const std::string& value);

// The two-entry arrays of the game are indexed by this: 0 English, 1 Chinese.
int Lang();

}  // namespace dunmarch
