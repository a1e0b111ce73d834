#pragma once
// A piece of battle scenery that exists in some of the three scenery
// variants: it takes the variant's picture, or hides itself (with its
// children) where the variant has none.
#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace dunmarch {

class ChangeTexture : public dm::Component {
 public:
  static constexpr int kVariants = 3;

  dm::Ref<dm::MeshRenderer> myRenderer;
  std::array<dm::TexturePtr, kVariants> myTexture{};
  std::array<bool, kVariants> have{true, true, true};

  void Awake() override;
};

}  // namespace dunmarch
