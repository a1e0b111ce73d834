/*
 * Owns pictures in memory as RGBA32 surfaces and builds them from surfaces, a plain colour or
 * image files. The other factories end in FromSurface, which guarantees the four-byte layout that
 * pixel access relies on. A file that cannot be used yields one shared checkerboard instead of
 * null.
 */
#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/core/log.h"

namespace dm {

namespace {
// Ids are not reused, unlike addresses, so a cache keyed on them cannot mistake a new texture for
// a freed one.
std::atomic<uint64_t> nextTextureId{1};

Uint8 ToByte(float v) {
  // Adding 0.5 rounds to nearest: 0.5 gives 127.5, which becomes 128.
  return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface),
      name_(std::move(name)),
      width_(surface->w),
      height_(surface->h),
      id_(nextTextureId++) {}

Texture::~Texture() {
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  if (surface == nullptr) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The original is freed before the conversion is checked, so the caller gives it up even on
    // failure.
    SDL_FreeSurface(surface);
    if (converted == nullptr) return nullptr;
    surface = converted;
  }
  return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, const glm::vec4& rgba,
                                        std::string name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return nullptr;
  SDL_FillRect(
      s, nullptr,
      SDL_MapRGBA(s->format, ToByte(rgba.x), ToByte(rgba.y), ToByte(rgba.z), ToByte(rgba.w)));
  return FromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Fallback() {
  static std::shared_ptr<Texture> fallback = [] {
    auto t = Solid(16, 16, glm::vec4(0, 0, 0, 1), "fallback");
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Squares are 4 pixels wide: (0,0) sums to 0 and is magenta, (4,0) sums to 1 and stays
        // black.
        if (((x / 4) + (y / 4)) % 2 == 0) t->SetPixel(x, y, glm::vec4(1, 0, 1, 1));
      }
    }
    t->fallback_ = true;
    return t;
  }();
  return fallback;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (s == nullptr) {
    log::Error("cannot load the picture " + path + ": " + IMG_GetError() +
               "; drawing a checkerboard in its place");
    return Fallback();
  }
  auto t = FromSurface(s, path);
  if (!t) {
    log::Error("cannot convert the picture " + path + ": " + SDL_GetError());
    return Fallback();
  }
  t->packable_ = true;
  return t;
}

// Points outside are ignored. The revision does not change, so call MarkChanged after editing a
// picture that has been drawn.
void Texture::SetPixel(int x, int y, const glm::vec4& rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint8* p = row + x * 4;
  p[0] = ToByte(rgba.x);
  p[1] = ToByte(rgba.y);
  p[2] = ToByte(rgba.z);
  p[3] = ToByte(rgba.w);
}

// Points outside read as transparent black.
glm::vec4 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  const Uint8* p = row + x * 4;
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace dm
