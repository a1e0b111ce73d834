#pragma once
// Text drawn with SDL2_ttf: a Latin face (DejaVu Sans, regular and bold) and
// a CJK face (WenQuanYi Micro Hei), found at run time in the usual Debian
// places or where $DUNMARCH_FONT_SANS, $DUNMARCH_FONT_SANS_BOLD and
// $DUNMARCH_FONT_CJK point. A string with a character the Latin face lacks
// (any Chinese) is drawn whole in the CJK face. Rendered strings are cached
// as white textures (outlines keep their own colour) and tinted when drawn.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/core/system.h"
#include "platform/render/texture.h"

namespace dm {

class Engine;

enum class FontFace { kSans, kSansBold, kCjk };

struct TextStyle {
  FontFace face = FontFace::kSans;
  int size = 24;    // pixels
  int outline = 0;  // pixels of outline around the glyphs
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  int wrapWidth = 0;  // pixels; 0 keeps one line (newlines still break)
};

class TextCache : public EngineSystem {
 public:
  explicit TextCache(Engine& engine);
  ~TextCache() override;

  // The string drawn in white (outline in its colour); null for an empty
  // string or when no font could be opened.
  TexturePtr Render(std::string_view utf8, const TextStyle& style);
  // The face a string is drawn with in this style.
  FontFace FaceFor(std::string_view utf8, FontFace wanted);
  // The font file found for a face, or "" when none.
  static std::string FontPath(FontFace face);
  size_t cachedCount() const { return cache_.size(); }

  void EndFrame() override;

 private:
  struct Entry {
    TexturePtr texture;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(FontFace face, int size, int outline);
  TexturePtr RenderUncached(const std::string& text, FontFace face, const TextStyle& style);

  std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> cache_;
  std::string keyScratch_;
  uint64_t frame_ = 0;
  bool reportedMissing_[3] = {false, false, false};
};

}  // namespace dm
