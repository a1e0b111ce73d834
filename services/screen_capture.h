#pragma once
// Store screenshots for developers: a letter key saves the current frame as
// a PNG named after the screen and the device class (phone when the screen
// is at least 1.55 times as wide as it is high, else tablet) into the data
// folder. Placed only with --capture-keys, as the letters are also play keys.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace dm {
class Input;
}

namespace dunmarch {

class screencapture : public dm::Component {
 public:
  static constexpr double kPhoneRatio = 1.55;

  void Update() override;

  // The file names (from the table only) for the keys pressed this frame,
  // in the table's order.
  static std::vector<std::string> FileNames(const dm::Input& input, glm::ivec2 screen);
};

}  // namespace dunmarch
