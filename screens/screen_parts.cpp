/*
 * Gives the menu screens helpers that accept references to parts a screen may lack: with no object
 * behind the reference they do nothing, or answer that it isn't shown. Callers can therefore pass
 * a button, panel or text without testing it first.
 */
#include "screens/screen_parts.h"

#include "game/global_data.h"
#include "game/object_tree.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "presentation/texture_controler.h"

namespace dunmarch {

bool Shown(const dm::Ref<dm::ScreenPicture>& button) {
  const dm::ScreenPicture* picture = button.get();
  return picture != nullptr && picture->isActiveAndEnabled();
}

bool Shown(const dm::ObjectRef& group) {
  const dm::GameObject* object = group.get();
  return object != nullptr && object->activeInHierarchy();
}

void ShowGroup(const dm::ObjectRef& group, bool shown) {
  if (dm::GameObject* object = group.get()) SetActiveWithChildren(*object, shown);
}

void ShowPicture(const dm::Ref<dm::ScreenPicture>& picture, bool shown) {
  if (dm::ScreenPicture* p = picture.get()) p->gameObject().SetActive(shown);
}

void SetFace(const dm::Ref<dm::ScreenPicture>& button, const dm::TexturePtr& face) {
  dm::ScreenPicture* picture = button.get();
  if (picture == nullptr || !face) return;
  picture->setTexture(face);
  // The switcher keeps its own normal faces, so the new one has to be stored there as well as on
  // the picture.
  TextureControler* faces = picture->gameObject().GetComponent<TextureControler>();
  if (faces == nullptr || faces->langIndex < 0) return;
  const size_t at = static_cast<size_t>(faces->langIndex);
  // With langIndex 1 and an empty list, the list grows to two entries and entry 0 stays empty.
  if (faces->unPushedTexture.size() <= at) faces->unPushedTexture.resize(at + 1);
  faces->unPushedTexture[at] = face;
}

void Press(const dm::Ref<dm::ScreenPicture>& button) {
  dm::ScreenPicture* picture = button.get();
  if (picture == nullptr) return;
  if (TextureControler* faces = picture->gameObject().GetComponent<TextureControler>())
    faces->BePushed();
}

void SetText(const dm::Ref<dm::ScreenText>& text, const std::string& value) {
  if (dm::ScreenText* t = text.get()) t->setText(value);
}

int Lang() {
  // Whatever langType holds, the result is 0 or 1 and fits a two-entry array.
  return GlobalData::langType == 1 ? 1 : 0;
}

}  // namespace dunmarch
