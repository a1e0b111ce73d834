/*
 * Renders strings to textures and keeps them between frames. Render settles the face through
 * FaceFor, builds a key from the style and text, and calls RenderUncached when the key is new.
 * RenderUncached breaks the lines, draws the fill and lays it over an optional outline, with fonts
 * from Font, which keeps its own table. EndFrame advances the frame count by which old entries are
 * judged and dropped.
 */
#include "platform/ui/text_cache.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"

namespace dm {

namespace {

// Not a hard cap: at or below this count nothing is dropped, and above it entries in recent use
// still stay.
constexpr size_t kCacheSoftLimit = 512;
constexpr uint64_t kKeepFrames = 120;

// Decodes the code point at `i` and moves past it; malformed bytes read as
// U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow, or -1 if it cannot start a character. For E4 B8 AD,
  // 0xE4 has two more, and its low four bits with six from each follower make U+4E2D.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A bad lead byte, or a sequence cut off by the end of the string, uses up one byte, so callers'
  // loops still move forward.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void AppendNumber(std::string& out, long long value) {
  // Room for any 64-bit value with its sign. The bar added after the digits keeps 1 then 23 apart
  // from 12 then 3.
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
  out.push_back('|');
}

std::string FirstExisting(const char* envName, std::initializer_list<const char*> paths) {
  // A variable that is set wins without a check that the file exists, so a wrong path shows up
  // when Font tries to open it. An empty one counts as unset.
  if (const char* env = std::getenv(envName); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined is passed over instead of
  // throwing.
  for (const char* p : paths) {
    if (std::filesystem::exists(p, ec)) return p;
  }
  return "";
}

bool IsCjk(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// The next piece a line may break after: a word with the spaces after it,
// or one CJK character (those lines break anywhere).
size_t PieceEnd(std::string_view s, size_t from) {
  size_t i = from;
  const uint32_t first = NextCodepoint(s, i);
  if (IsCjk(first)) return i;
  // A word also ends where a CJK character begins, so a line may break between the two. Comparing
  // single bytes works because UTF-8 never uses ASCII values inside a longer character.
  while (i < s.size() && s[i] != ' ' && s[i] != '\n') {
    size_t next = i;
    if (IsCjk(NextCodepoint(s, next))) return i;
    i = next;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

int LineWidth(TTF_Font* font, const std::string& line) {
  int w = 0;
  int h = 0;
  // Spaces at the end do not count, so a word that just fits is not pushed down by the space after
  // it. A failed measurement reads as 0 and forces no break.
  std::string trimmed = line;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (trimmed.empty() || TTF_SizeUTF8(font, trimmed.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The text with a line break wherever the line would grow wider than
// `width` in `font`, so that the fill and its wider outline break alike.
std::string BreakLines(TTF_Font* font, const std::string& text, int width) {
  std::string out;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += line + '\n';
      line.clear();
      ++i;
      continue;
    }
    const size_t end = PieceEnd(text, i);
    const std::string piece = text.substr(i, end - i);
    // The break comes before the piece that would overflow. A piece too wide by itself stays whole
    // on its own line, since an empty line is never broken.
    if (!line.empty() && LineWidth(font, line + piece) > width) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + '\n';
      line.clear();
    }
    line += piece;
    i = end;
  }
  return out + line;
}

}  // namespace

std::string TextCache::FontPath(FontFace face) {
  switch (face) {
    case FontFace::kSans:
      return FirstExisting("DUNMARCH_FONT_SANS", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                  "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                                  "/usr/share/fonts/TTF/DejaVuSans.ttf"});
    case FontFace::kSansBold:
      return FirstExisting("DUNMARCH_FONT_SANS_BOLD",
                           {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"});
    case FontFace::kCjk:
      return FirstExisting("DUNMARCH_FONT_CJK", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                                 "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                                                 "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
  }
  return "";
}

TextCache::TextCache(Engine&) {
  if (TTF_Init() != 0) log::Error(std::string("cannot start the font library: ") + TTF_GetError());
}

TextCache::~TextCache() {
  // Fonts must be closed while the library is still running, so TTF_Quit comes last.
  cache_.clear();
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  TTF_Quit();
}

TTF_Font* TextCache::Font(FontFace face, int size, int outline) {
  // The outline is a setting on the font object itself, so each outline width needs its own font;
  // sharing one would change the fill too.
  auto key = std::make_tuple(static_cast<int>(face), size, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string path = FontPath(face);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), size, 0);
  // One message per face is enough, as the same failure would return for each new size.
  if (font == nullptr && !reportedMissing_[static_cast<int>(face)]) {
    reportedMissing_[static_cast<int>(face)] = true;
    log::Error("cannot open a font for " +
               std::string(face == FontFace::kCjk ? "Chinese" : "Latin") + " text" +
               (path.empty() ? std::string(": none found (install fonts-dejavu-core and "
                                           "fonts-wqy-microhei, or set $DUNMARCH_FONT_*)")
                             : ": " + path + ": " + TTF_GetError()));
  }
  if (font != nullptr) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  // A null is stored as well, so a font that failed to open is not tried again on later calls.
  fonts_[key] = font;
  return font;
}

FontFace TextCache::FaceFor(std::string_view utf8, FontFace wanted) {
  if (wanted == FontFace::kCjk) return wanted;
  // Only glyph coverage is asked here, so one fixed size serves texts of all sizes. If this font
  // is missing, plain ASCII keeps the wanted face and other characters lead to the CJK one.
  TTF_Font* latin = Font(wanted, 16, 0);
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodepoint(utf8, i);
    if (cp < 0x80 || cp == '\n') continue;
    if (latin == nullptr || !TTF_GlyphIsProvided32(latin, cp)) return FontFace::kCjk;
  }
  return wanted;
}

TexturePtr TextCache::Render(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  const FontFace face = FaceFor(utf8, style.face);
  // Built in a kept string: a steady frame's texts look up without allocating.
  std::string& key = keyScratch_;
  // The key holds what affects the pixels, with the face as settled above and not as asked for.
  // The text goes last because it may contain bars itself.
  key.clear();
  AppendNumber(key, static_cast<int>(face));
  AppendNumber(key, style.size);
  AppendNumber(key, style.outline);
  for (int c = 0; c < 4; ++c) AppendNumber(key, static_cast<int>(style.outlineColor[c] * 255));
  AppendNumber(key, static_cast<long long>(style.wrapWidth));
  key.append(utf8);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    // Marks the entry as used this frame, which keeps EndFrame from dropping it.
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  TexturePtr t = RenderUncached(std::string(utf8), face, style);
  // A null result is cached too, so a string that cannot be drawn is not attempted every frame.
  cache_[key] = Entry{t, frame_};
  return t;
}

TexturePtr TextCache::RenderUncached(const std::string& text, FontFace face,
                                     const TextStyle& style) {
  const int size = style.size < 4 ? 4 : style.size;
  TTF_Font* fill = Font(face, size, 0);
  if (fill == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // Lines are broken once, by the fill's widths; a wrap width of 0 then
  // breaks only at those newlines, in the fill and the outline alike.
  const std::string lines = style.wrapWidth > 0 ? BreakLines(fill, text, style.wrapWidth) : text;
  auto render = [&](TTF_Font* font, SDL_Color color) {
    return TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), color, 0);
  };
  SDL_Surface* body = render(fill, white);
  if (body == nullptr) return nullptr;
  if (style.outline <= 0) return Texture::FromSurface(body, "text");

  TTF_Font* outlined = Font(face, size, style.outline);
  // From here on, a failure in making the outline falls back to the plain fill, so the text still
  // appears.
  if (outlined == nullptr) return Texture::FromSurface(body, "text");
  auto byte = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f); };
  SDL_Color rim{byte(style.outlineColor.x), byte(style.outlineColor.y), byte(style.outlineColor.z),
                byte(style.outlineColor.w)};
  SDL_Surface* back = render(outlined, rim);
  if (back == nullptr) return Texture::FromSurface(body, "text");
  SDL_Surface* canvas = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(back);
  if (canvas == nullptr) return Texture::FromSurface(body, "text");
  // Blending lets the rim show through wherever the fill is clear; a plain copy would overwrite
  // it.
  SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
  // The outlined text is larger by the outline width on each side, so the fill moves in by that
  // much to sit in the middle.
  SDL_Rect at{style.outline, style.outline, body->w, body->h};
  SDL_BlitSurface(body, nullptr, canvas, &at);
  SDL_FreeSurface(body);
  return Texture::FromSurface(canvas, "text");
}

void TextCache::EndFrame() {
  ++frame_;
  if (cache_.size() <= kCacheSoftLimit) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 100 stays through frame 220 and may go in frame 221. Taking the
    // iterator from erase keeps the loop valid.
    it = frame_ - it->second.lastUsed > kKeepFrames ? cache_.erase(it) : std::next(it);
  }
}

}  // namespace dm
