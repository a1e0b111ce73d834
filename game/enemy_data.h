#pragma once
// The battle's enemy catalogue: one template per enemy type number, the
// numbers the level rows and the spawner use. Each template's data block
// carries what the battle manager needs before a copy exists: "genHeight"
// and "genHeightOffset" (placement above the ground point). A spawn request
// for a type it does not hold is logged and skipped.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace dunmarch {

class EnemyData : public dm::Component {
 public:
  std::vector<dm::Template> enemyTemplate;
};

}  // namespace dunmarch
