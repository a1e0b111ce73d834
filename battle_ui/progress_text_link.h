#pragma once
// Shows the battle manager's goal progress ("12/100") on the HUD.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class ScreenText;
}

namespace dunmarch {

class BattleServices;

class ProgressTextLink : public dm::Component {
 public:
  dm::Ref<BattleServices> manager;
  dm::Ref<dm::ScreenText> progressText;

  // After the manager's goal check, so the text shows this frame's count.
  void LateUpdate() override;
};

}  // namespace dunmarch
