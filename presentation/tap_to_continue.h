#pragma once
// A developer shortcut screen: two buttons in the top-left corner that jump
// to the level select and to the options.
#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace dunmarch {

class TapToContinue : public dm::Component {
 public:
  static constexpr dm::Rect kTestRect{10, 10, 100, 100};
  static constexpr dm::Rect kOptionRect{10, 120, 100, 100};

  void OnGUI() override;
};

}  // namespace dunmarch
