/*
 * Lets the engine draw into a surface in memory through SDL's software renderer.
 * OffscreenFrontend::Create makes the target first, then a frontend that owns it and attaches it
 * to the engine's Renderer until destroyed. Failures in creation come back as null with the reason
 * in error.
 */
#include <SDL_image.h>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/window/presentation.h"

namespace dm {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(glm::ivec2 size, std::string& error) {
  // ARGB8888 is the software renderer's own order: its blended and scaled
  // copies have fast loops for it and none for RGBA.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    // No OffscreenTarget owns the surface yet, so it has to be freed here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(surface, renderer));
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it must go first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

glm::ivec4 OffscreenTarget::Pixel(int x, int y) const {
  // SDL may hold drawing commands back in a batch; flushing puts them into the surface before it
  // is read.
  SDL_RenderFlush(renderer_);
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return glm::ivec4(0);
  // Pitch counts bytes, so the row is found through a byte pointer before x steps in 32-bit
  // pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
  return glm::ivec4(r, g, b, a);
}

std::unique_ptr<Frontend> OffscreenFrontend::Create(Engine& engine, const LaunchOptions& options,
                                                    std::string& error) {
  auto target = OffscreenTarget::Create(options.size, error);
  if (!target) return nullptr;
  return std::unique_ptr<Frontend>(
      new OffscreenFrontend(engine, std::move(target), options.frameTime));
}

OffscreenFrontend::OffscreenFrontend(Engine& engine, std::unique_ptr<OffscreenTarget> target,
                                     float frameTime)
    : engine_(engine), target_(std::move(target)), frameTime_(frameTime) {
  // The parameter has been moved from by now, so the renderer is reached through the member.
  engine_.Get<Renderer>().AttachTarget(target_->renderer());
}

OffscreenFrontend::~OffscreenFrontend() {
  // This runs before the members are destroyed, so the Renderer lets go while the target still
  // exists.
  if (Renderer* r = engine_.Find<Renderer>()) r->DetachTarget();
}

bool OffscreenFrontend::Capture(Engine& engine, const std::string& path, std::string& error) {
  return engine.Get<Renderer>().CaptureNow(path, error);
}

}  // namespace dm
