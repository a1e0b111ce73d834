#pragma once
// The demo battle behind the main menu: a battle the autoplayer fights
// under a "DEMO" banner, with the game's music, while nobody touches the
// game. Any input, the battle's end or `demoSeconds` take it back to the
// menu.
//
// It never writes to the player's store: as the demo scene is built the
// player's store (saved as the menu left) is parked and the battle plays on
// a fresh install's store in memory; the menu puts the player's back when it
// is built again (`DemoStore::Restore`), so the battle's money, kills and
// rounds, credited as its scene ends, land in the throwaway store.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace dm {
class Engine;
class KeyValueStore;
}  // namespace dm

namespace dunmarch {

struct FirstStartData;

class DemoStore {
 public:
  // Parks the engine's store and gives it a fresh install's store in
  // memory. A second call while one is parked keeps the first.
  static void Park(dm::Engine& engine, const FirstStartData& fresh);
  // Gives the parked store back; nothing when none is parked.
  static void Restore(dm::Engine& engine);
  static bool parked() { return parked_ != nullptr; }
  static void Reset();

 private:
  static std::unique_ptr<dm::KeyValueStore> parked_;
};

// On the demo scene: ends the demo on any input, at the result, or when
// the demo has run its time.
class DemoWatcher : public dm::Component {
 public:
  float demoSeconds = 120.0f;
  const char* menuScene = "menu";

  void Update() override;

 private:
  bool leaving_ = false;
  bool pointerSeen_ = false;
  glm::vec2 lastPointer_{0.0f};
  float shown_ = 0.0f;  // real seconds the demo has run
};

}  // namespace dunmarch
