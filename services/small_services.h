#pragma once
// Small platform components: the review request flag, the link to the
// maker's store page, an object hidden in Chinese, and an object kept across
// scene loads.
#include <array>
#include <string>

#include "platform/core/component.h"

namespace dunmarch {

class AskForReview : public dm::Component {
 public:
  std::array<std::string, 2> reviewTitle{"Do you like this game?", "你喜欢这个游戏吗？"};
  std::array<std::string, 2> reviewText{"Please review the game if you do!",
                                        "如果喜欢，请为我们5星评价，这是对我们最大的支持！"};

  void Awake() override;
};

// Opens the maker's store page (a content setting) in the desktop's browser.
class clikMore : public dm::Component {
 public:
  std::string storeLink;

  void OnClick();
};

// Out of the camera's view when the game runs in Chinese.
class GFWSuck : public dm::Component {
 public:
  static constexpr float kHideRise = 99.0f;

  void Awake() override;
};

class DontDelete : public dm::Component {
 public:
  void Awake() override;
};

}  // namespace dunmarch
