#pragma once
// The game's own content, read and checked once for the tests that build
// scenes or the mech from it (it is never changed after loading).
#include <gtest/gtest.h>

#include <memory>

#include "game/content_paths.h"
#include "scenes/game_content.h"

namespace dunmarch {

inline std::shared_ptr<const GameContent> TestContent() {
  static const std::shared_ptr<const GameContent> content = [] {
    auto c = std::make_shared<GameContent>();
    dm::ContentCheck check;
    const bool loaded = LoadGameContent(ContentRoot(), *c, check);
    EXPECT_TRUE(loaded) << check.Report();
    return loaded ? c : nullptr;
  }();
  return content;
}

}  // namespace dunmarch
