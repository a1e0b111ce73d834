#pragma once
// A picture in memory: RGBA pixels that the renderer uploads on first use.
// Textures are shared (std::shared_ptr) between materials, pictures and the
// text cache; the renderer keeps its own device copy for each one it draws.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Surface;

namespace dm {

class Texture {
 public:
  // Takes ownership of `surface`, converting it to RGBA when needed.
  // Returns null (and frees the surface) when the conversion fails.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
  // A blank texture of the given size filled with one colour (0..1 channels).
  static std::shared_ptr<Texture> Solid(int width, int height, const glm::vec4& rgba,
                                        std::string name = "solid");
  // The magenta-and-black checkerboard drawn wherever a picture failed to load.
  static std::shared_ptr<Texture> Fallback();
  // Reads a PNG (or any format SDL_image knows). On failure logs one line
  // naming the file and the reason, and returns the fallback.
  static std::shared_ptr<Texture> Load(const std::string& path);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return glm::vec2(width_, height_); }
  const std::string& name() const { return name_; }
  bool isFallback() const { return fallback_; }
  // Art that lasts as long as its engine may share an atlas page with other
  // pictures (pictures loaded from the art folder are; text and pictures
  // made by code are not).
  bool packable() const { return packable_; }
  void setPackable(bool packable) { packable_ = packable; }
  // Unique for the life of the process; the renderer keys its device copies on it.
  uint64_t id() const { return id_; }
  // Bumped by MarkChanged so the renderer uploads the pixels again.
  uint32_t revision() const { return revision_; }
  // Pixels as RGBA bytes in memory order, rows top to bottom.
  SDL_Surface* surface() const { return surface_; }
  void SetPixel(int x, int y, const glm::vec4& rgba);
  glm::vec4 GetPixel(int x, int y) const;
  void MarkChanged() { ++revision_; }

 private:
  Texture(SDL_Surface* surface, std::string name);

  SDL_Surface* surface_;
  std::string name_;
  int width_;
  int height_;
  uint64_t id_;
  uint32_t revision_ = 0;
  bool fallback_ = false;
  bool packable_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace dm
