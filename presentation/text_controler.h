#pragma once
// Sets up a screen text for the current language when it is created: font,
// font look and size per language, the text per language, and its colour.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_cache.h"

namespace dunmarch {

class TextControler : public dm::Component {
 public:
  static constexpr float kSizeFactor = 0.6f;

  dm::ObjectRef myTF;              // the element's object; this object when unset
  dm::Ref<dm::ScreenText> myText;  // the text on myTF when unset
  glm::vec4 color{1.0f};
  bool haveMutilLang = false;
  bool useSingleText = false;
  bool justChangeTheStupidText = false;
  std::array<dm::FontFace, 2> fonts{dm::FontFace::kSans, dm::FontFace::kCjk};
  // The font look per language: pixel size, outline and outline colour.
  std::array<dm::TextStyle, 2> fontsMat{};
  std::array<float, 2> fontsSize{1.0f, 1.0f};
  std::array<std::string, 2> fontsText{};

  void Awake() override;

 private:
  void UseLanguageFont(dm::ScreenText& text, int lang) const;
};

}  // namespace dunmarch
