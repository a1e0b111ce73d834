#pragma once
// Gives its object's renderer the material of the game's material variant.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace dunmarch {

class TextureChanger : public dm::Component {
 public:
  std::vector<dm::MaterialPtr> mats;

  void Awake() override;
};

}  // namespace dunmarch
