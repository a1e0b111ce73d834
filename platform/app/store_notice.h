#pragma once
// A line across the top of every screen while progress is not being kept: a
// data folder that can't be written, no usable folder at all, or a save the
// disk refused. A player should never play on believing the game is saved.
#include <string>

#include "platform/app/app_services.h"
#include "platform/core/component.h"

namespace dm {

class Engine;
class KeyValueStore;

class StoreNotice : public Component {
 public:
  void Update() override;

  // What the line says now, in the device's language ("" when all is well).
  static std::string TextFor(const KeyValueStore& store, SystemLanguage language);
};

// Makes the notice object, kept across scene loads.
void AddStoreNotice(Engine& engine);

}  // namespace dm
