/*
 * Supplies the walker kind's two callbacks: one parses an entry's own fields into a std::any, the
 * other adds the component and copies them onto it.
 */
#include "enemies/walker.h"

#include <any>

#include "enemies/enemy_catalogue.h"
#include "platform/core/game_object.h"

namespace dunmarch {

void Walker::DoAction() {
  ++steps;
  WalkStep(false);
}

namespace {

// The walker's own fields, as the catalogue gives them.
struct WalkerFields {
  float stride = 1.0f;
};

std::any ReadWalker(dm::JsonFields& f, const EnemyEntry&) {
  WalkerFields w;
  f.Float("stride", w.stride, 0.1f, 10.0f);
  return w;
}

Enemy& AddWalker(dm::GameObject& root, const EnemyEntry& e) {
  Walker& w = root.AddComponent<Walker>();
  // The pointer form of any_cast yields null on another type instead of throwing, leaving the
  // default stride.
  if (const auto* f = std::any_cast<WalkerFields>(&e.kindData)) w.stride = f->stride;
  return w;
}

}  // namespace

RobotKind WalkerKind() {
  return {ReadWalker, AddWalker};
}

}  // namespace dunmarch
