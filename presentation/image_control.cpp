#include "presentation/image_control.h"

#include "game/global_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

void ImageControl::Awake() {
  // The game's language, as every other localised element uses: it already
  // follows the device (every Chinese variant) unless the player chose.
  langIndex = GlobalData::langType == 1 ? 1 : 0;
  dm::ScreenPicture* image = gameObject().GetComponent<dm::ScreenPicture>();
  const dm::TexturePtr& sprite = mySprites[static_cast<size_t>(langIndex)];
  if (image != nullptr && sprite) image->setTexture(sprite);
}

}  // namespace dunmarch
