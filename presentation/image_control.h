#pragma once
// Shows the English or the Chinese version of a picture, chosen once when
// it is created.
#include <array>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace dunmarch {

class ImageControl : public dm::Component {
 public:
  int langIndex = 0;
  std::array<dm::TexturePtr, 2> mySprites{};  // English, Chinese

  void Awake() override;
};

}  // namespace dunmarch
