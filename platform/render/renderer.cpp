/*
 * Turns registered drawables into frames on an SDL renderer and keeps the device textures they are
 * drawn from. Draw sorts each layer, lets the drawables fill one draw list, submits it and then
 * serves the pending captures. DeviceTexture finds or makes a picture's copy in device_, as a
 * region of an atlas page or a texture of its own, and remakes it when the picture's revision
 * changes. On the software renderer ScalePictures runs after the frame, so its copies serve later
 * frames. These textures belong to the attached target and are released whenever it changes.
 */
#include "platform/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/app/atomic_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace dm {

namespace {

// SDL_image writes PNGs to a stream; this one collects the bytes in memory.
bool EncodePng(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
    auto* bytes = static_cast<std::string*>(ctx->hidden.unknown.data1);
    // Bytes are only ever appended, so the position is always the end: a request relative to it
    // reports the size, whatever the offset, and an absolute seek fails.
    return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(bytes->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  // The last argument makes SDL_image close the stream whether or not it succeeds, and the close
  // callback frees it, so nothing is freed here. No bytes at all counts as a failure.
  return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
  ReleaseDeviceTextures();
}

void Renderer::AttachTarget(SDL_Renderer* target) {
  // SDL textures work only with the renderer that made them, so the old copies go while the old
  // target is still attached. DeviceTexture makes new ones on demand.
  ReleaseDeviceTextures();
  target_ = target;
  software_ = false;
  if (target_ == nullptr) return;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(target_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  engine_.app().setScreenSize(outputSize());
}

void Renderer::DetachTarget() {
  ReleaseDeviceTextures();
  target_ = nullptr;
}

glm::ivec2 Renderer::outputSize() const {
  if (target_ == nullptr) return glm::ivec2(0);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target_, &w, &h);
  return glm::ivec2(w, h);
}

void Renderer::Add(Drawable& drawable, DrawLayer layer) {
  // A slot of -1 means not listed, so adding a drawable twice does nothing, even when the second
  // call names another layer.
  if (drawable.drawSlot_ >= 0) return;
  auto& list = ListOf(layer);
  drawable.drawLayer_ = layer;
  drawable.drawSlot_ = static_cast<int>(list.size());
  drawable.drawSerial_ = nextSerial_++;
  list.push_back(&drawable);
}

void Renderer::Remove(Drawable& drawable) {
  if (drawable.drawSlot_ < 0) return;
  auto& list = ListOf(drawable.drawLayer_);
  const auto slot = static_cast<size_t>(drawable.drawSlot_);
  // The last drawable fills the gap, so removal takes constant time: with slots 0 to 4, removing
  // slot 1 moves the one in slot 4 there. This shuffles the list, which is harmless because the
  // serial, not the slot, decides drawing order. If the drawable is itself the last, its slot is
  // written once more here, so it must be set to -1 afterwards.
  list[slot] = list.back();
  list[slot]->drawSlot_ = static_cast<int>(slot);
  list.pop_back();
  drawable.drawSlot_ = -1;
}

void Renderer::AddCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
    cameras_.push_back(&camera);
}

void Renderer::RemoveCamera(Camera& camera) {
  // The remaining cameras keep their order, so when the main one leaves, the next earliest added
  // takes over.
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

DeviceImage Renderer::DeviceTexture(const TexturePtr& texture, BlendMode blend, Atlas atlas) {
  // Plain colour goes untextured: SDL fills it, and a shared white picture
  // tinted every which way would make SDL redo its copy set-up each time.
  if (target_ == nullptr || !texture) return DeviceImage{};
  const TexturePtr& source = texture;
  DeviceEntry& entry = device_[source->id()];
  // Index 0 holds the blended sizes and index 1 the additive ones; ScalePictures walks them in the
  // same order. Other targets get null, as they have no copies scaled ahead.
  ScaledSizes* scaled = software_ ? &entry.scaled[blend == BlendMode::kAdditive ? 1 : 0] : nullptr;
  const bool current = entry.revision == source->revision();
  // A new entry has neither a page nor a texture, so it passes both of these checks and is built
  // below, whatever its revision.
  if (entry.page >= 0 && current)
    return ImageOf(entry, PageCopy(entry.page, blend), entry.region, false, scaled);
  if (entry.texture != nullptr && current)
    return ImageOf(entry, entry.texture, SDL_Rect{0, 0, 0, 0}, entry.opaque, scaled);
  // The picture changed, so its own texture and scaled copies are out of date. The page and region
  // are left alone, because Pack uses them to put the new pixels in the old place.
  if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  // Redrawn: scaled again when next asked for.
  for (ScaledSizes& s : entry.scaled) s.Release();
  entry.texture = nullptr;
  entry.source = source;
  entry.revision = source->revision();
  entry.opaque = IsOpaque(source->surface());
  entry.plain = IsPlain(source->surface(), entry.colour);
  // Opaque art stays apart, drawn unblended; the rest shares pages.
  if (!entry.opaque && atlas != Atlas::kNone && Pack(*source, atlas, entry))
    return ImageOf(entry, PageCopy(entry.page, blend), entry.region, false, scaled);
  // Clearing the page sends later calls to the entry's own texture, which serves both blend modes.
  entry.page = -1;
  entry.texture = Upload(source->surface());
  if (entry.texture == nullptr) {
    log::Error("cannot upload the picture " + source->name() + ": " + SDL_GetError());
    return DeviceImage{};
  }
  entry.info = DeviceTextureInfo{};
  DrawList::Attach(entry.texture, &entry.info);
  return ImageOf(entry, entry.texture, SDL_Rect{0, 0, 0, 0}, entry.opaque, scaled);
}

DeviceImage Renderer::ImageOf(const DeviceEntry& entry, SDL_Texture* texture, SDL_Rect region,
                              bool opaque, ScaledSizes* scaled) {
  DeviceImage image{texture, region, opaque, scaled};
  image.plain = entry.plain;
  image.colour = entry.colour;
  return image;
}

void Renderer::Preload(const TexturePtr& texture, Atlas atlas) {
  // For a picture on a page, each call makes sure of the page's copy for one blend mode. For one
  // with a texture of its own, the second call finds what the first made.
  DeviceTexture(texture, BlendMode::kAlpha, atlas);
  DeviceTexture(texture, BlendMode::kAdditive, atlas);
}

// Finds a place for the picture on a page of the same use, writes it there with its border, and
// records page and region in the entry. A false result is no error to report: DeviceTexture then
// gives the picture its own texture.
bool Renderer::Pack(const Texture& texture, Atlas atlas, DeviceEntry& entry) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(target_, &info);
  if ((info.flags & SDL_RENDERER_SOFTWARE) == 0 || !texture.packable()) return false;
  // One texel of border on each side. The largest picture that fits a page of 1024 is therefore
  // 1022 texels wide or high.
  const int w = texture.width() + 2, h = texture.height() + 2;
  if (w > kPageSize || h > kPageSize) return false;
  SDL_Surface* native = SDL_ConvertSurfaceFormat(texture.surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  if (native == nullptr) return false;
  // A redrawn picture of the same size keeps its place.
  int page = entry.page;
  SDL_Rect spot{entry.region.x - 1, entry.region.y - 1, w, h};
  if (page < 0 || entry.region.w != texture.width() || entry.region.h != texture.height()) {
    page = -1;
    for (size_t i = 0; i < pages_.size() && page < 0; ++i) {
      AtlasPage& p = *pages_[i];
      if (p.use != atlas) continue;
      // The shelf is full to the right, so a new one starts below its tallest picture. With the
      // cursor at 900, a width of 130 would end at 1030, past 1024, so the picture goes to the
      // left edge of the next shelf.
      if (p.cursorX + w > kPageSize) {
        p.shelfY += p.shelfHeight;
        p.cursorX = 0;
        p.shelfHeight = 0;
      }
      if (p.shelfY + h > kPageSize) continue;
      spot = SDL_Rect{p.cursorX, p.shelfY, w, h};
      p.cursorX += w;
      // The shelf grows to its tallest picture, so the next shelf cannot overlap it.
      p.shelfHeight = std::max(p.shelfHeight, h);
      page = static_cast<int>(i);
    }
  }
  if (page < 0) {
    auto fresh = std::make_unique<AtlasPage>();
    fresh->pixels =
        SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fresh->pixels == nullptr) {
      SDL_FreeSurface(native);
      return false;
    }
    SDL_FillRect(fresh->pixels, nullptr, 0);
    fresh->use = atlas;
    // The picture takes the top left corner of the new page, so the first shelf already starts
    // with its width and height used.
    fresh->cursorX = w;
    fresh->shelfHeight = h;
    spot = SDL_Rect{0, 0, w, h};
    pages_.push_back(std::move(fresh));
    page = static_cast<int>(pages_.size()) - 1;
  }
  // The picture at one texel in, its edge texels repeated around it.
  AtlasPage& p = *pages_[static_cast<size_t>(page)];
  SDL_LockSurface(native);
  for (int y = 0; y < h; ++y) {
    // Clamping repeats the edge. For a picture 10 rows high, h is 12: rows 0 and 1 both read
    // source row 0, and rows 10 and 11 both read row 9.
    const int sy = std::clamp(y - 1, 0, native->h - 1);
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(native->pixels) +
                                                       sy * native->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(p.pixels->pixels) +
                                         (spot.y + y) * p.pixels->pitch) +
               spot.x;
    for (int x = 0; x < w; ++x) to[x] = from[std::clamp(x - 1, 0, native->w - 1)];
  }
  SDL_UnlockSurface(native);
  SDL_FreeSurface(native);
  const auto* rows =
      static_cast<const Uint8*>(p.pixels->pixels) + spot.y * p.pixels->pitch + spot.x * 4;
  // Only the copies that exist need the new rectangle. One made later by PageCopy takes the whole
  // page from the surface, so the surface has to be written first in either case.
  for (SDL_Texture* copy : p.copies) {
    if (copy != nullptr) SDL_UpdateTexture(copy, &spot, rows, p.pixels->pitch);
  }
  entry.page = page;
  // The region leaves the border out; the next Pack of this entry subtracts the one texel again to
  // find its spot.
  entry.region = SDL_Rect{spot.x + 1, spot.y + 1, texture.width(), texture.height()};
  return true;
}

SDL_Texture* Renderer::PageCopy(int page, BlendMode blend) {
  AtlasPage& p = *pages_[static_cast<size_t>(page)];
  const int which = blend == BlendMode::kAdditive ? 1 : 0;
  // A reference into the page, so the texture created below is stored there for later calls.
  SDL_Texture*& copy = p.copies[which];
  if (copy != nullptr) return copy;
  copy = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize,
                           kPageSize);
  if (copy == nullptr) {
    log::Error(std::string("cannot make an atlas page: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(copy, nullptr, p.pixels->pixels, p.pixels->pitch);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(copy, which == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  // The texture keeps a pointer to this info. Pages are held by unique_ptr, so it stays valid when
  // pages_ grows.
  p.infos[which] = DeviceTextureInfo{};
  DrawList::Attach(copy, &p.infos[which]);
  return copy;
}

SDL_Texture* Renderer::Upload(SDL_Surface* surface) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(target_, &info);
  if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
  }
  // The software renderer copies fastest between surfaces of its own order,
  // and its smoothed scaling goes through temporary surfaces on every copy;
  // its triangles sample the nearest texel anyway, so pictures look the same.
  SDL_Texture* texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
  if (texture == nullptr) return nullptr;
  if (!CopyInBands(surface, texture)) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

bool Renderer::CopyInBands(SDL_Surface* surface, SDL_Texture* texture) {
  // A band of rows at a time: a whole converted copy beside the texture's
  // own would double a large picture while it goes up (the level map's
  // 4400x1800 would need 63 MB for a moment instead of 32).
  constexpr int kBandRows = 32;
  const int rowBytes = surface->w * 4;
  // One band is reused for the whole picture: at 4400 wide it takes 4400 * 4 * 32 = 563,200 bytes.
  std::vector<Uint8> band(static_cast<size_t>(rowBytes) * kBandRows);
  if (SDL_LockSurface(surface) != 0) return false;
  bool copied = true;
  for (int y = 0; y < surface->h && copied; y += kBandRows) {
    // The last band may be short: 1800 rows make 56 full bands, 1792 rows, and one of 8.
    const int rows = std::min(kBandRows, surface->h - y);
    const Uint8* from = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const SDL_Rect rect{0, y, surface->w, rows};
    copied = SDL_ConvertPixels(surface->w, rows, surface->format->format, from, surface->pitch,
                               SDL_PIXELFORMAT_ARGB8888, band.data(), rowBytes) == 0 &&
             SDL_UpdateTexture(texture, &rect, band.data(), rowBytes) == 0;
  }
  SDL_UnlockSurface(surface);
  return copied;
}

bool Renderer::IsOpaque(SDL_Surface* surface) {
  if (surface->format->Amask == 0) return true;
  // When the pixels cannot be read the answer is no, which only costs speed: an opaque picture
  // looks the same drawn blended.
  if (SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // The masked bits are compared in place, without shifting, so this works wherever the format
      // keeps its alpha. A single texel below full alpha settles it.
      if ((row[x] & surface->format->Amask) != surface->format->Amask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

bool Renderer::IsPlain(SDL_Surface* surface, SDL_Color& colour) {
  // Read in the picture's own format: a large one is never copied for this.
  if (surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
  bool plain = true;
  for (int y = 0; y < surface->h && plain; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w && plain; ++x) plain = row[x] == first;
  }
  SDL_UnlockSurface(surface);
  // The colour is filled in from the first pixel even when the picture is not plain, so it means
  // something only together with a true result.
  SDL_GetRGBA(first, surface->format, &colour.r, &colour.g, &colour.b, &colour.a);
  return plain;
}

void Renderer::ReleaseDeviceTextures() {
  // Entries and pages hold raw SDL pointers, so each texture is destroyed before the containers
  // are cleared.
  for (auto& [id, entry] : device_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    for (ScaledSizes& s : entry.scaled) s.Release();
  }
  device_.clear();
  for (auto& page : pages_) {
    for (SDL_Texture* copy : page->copies) {
      if (copy != nullptr) SDL_DestroyTexture(copy);
    }
    SDL_FreeSurface(page->pixels);
  }
  pages_.clear();
}

void Renderer::PruneDeviceTextures() {
  for (auto it = device_.begin(); it != device_.end();) {
    // The entry holds its picture weakly, so it notices here that the last owner let go. Atlas
    // pages are not touched: they stay until ReleaseDeviceTextures.
    if (it->second.source.expired()) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      for (ScaledSizes& s : it->second.scaled) s.Release();
      it = device_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::DrawLayerSorted(DrawLayer layer, DrawContext& context) {
  auto& list = ListOf(layer);
  // The scratch list keeps its capacity between frames, and depth and order are asked for once per
  // drawable instead of at every comparison.
  sortScratch_.clear();
  for (Drawable* d : list)
    sortScratch_.push_back(SortItem{d->DrawDepth(), d->DrawOrder(), d->drawSerial_, d});
  std::sort(sortScratch_.begin(), sortScratch_.end(), [](const SortItem& a, const SortItem& b) {
    // Greater depth is farther away and drawn first: depth 5 goes before depth 2, and at equal
    // depth order 0 goes before order 1, which lands in front. The serial is unique, so full ties
    // keep the order of adding and do not flicker from frame to frame.
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  for (const SortItem& item : sortScratch_) item.drawable->Draw(context);
}

void Renderer::Draw() {
  if (target_ == nullptr) return;
  const glm::ivec2 screen = outputSize();
  engine_.app().setScreenSize(screen);
  Camera* camera = mainCamera();
  glm::vec4 bg = camera != nullptr ? camera->backgroundColor() : glm::vec4(0, 0, 0, 1);
  // Adding a half rounds to the nearest step: 0.5 becomes 128, and values outside 0 to 1 are
  // clamped first.
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  list_.Begin(target_);
  DrawContext context{*this, list_, screen};
  if (camera != nullptr) {
    context.worldToPixel = camera->WorldToPixelMatrix(screen);
    // The orthographic size is half the visible height in units: 720 pixels at a size of 5 give 72
    // pixels per unit.
    context.pixelsPerUnit = static_cast<float>(screen.y) / (2.0f * camera->orthographicSize());
    DrawLayerSorted(DrawLayer::kWorld, context);
  }
  // Both remaining layers are placed in pixels already, so they need no camera and are drawn even
  // without one.
  context.worldToPixel = glm::mat4(1.0f);
  context.pixelsPerUnit = 1.0f;
  DrawLayerSorted(DrawLayer::kScreen, context);
  DrawLayerSorted(DrawLayer::kOverlay, context);
  list_.Submit(SDL_Color{byte(bg.x), byte(bg.y), byte(bg.z), 255});
  stats_ = list_.stats();
  // SDL queues its drawing; this makes it run before scaled copies are made or released and before
  // the frame is read back.
  SDL_RenderFlush(target_);
  if (software_) ScalePictures();

  for (const std::string& path : pendingCaptures_) {
    std::string error;
    if (CaptureNow(path, error)) {
      log::Info("wrote screenshot " + path);
    } else {
      log::Error("screenshot " + path + " failed: " + error);
    }
  }
  // A failed capture is logged and dropped, not tried again with the next frame.
  pendingCaptures_.clear();
  // Looking through all entries each frame would be wasteful, so it happens every 600 frames, or
  // at once after a scene was unloaded.
  if (++framesDrawn_ % 600 == 0 || pruneSoon_) PruneDeviceTextures();
  pruneSoon_ = false;
}

void Renderer::PrepareScreen(const std::vector<Drawable*>& drawables) {
  if (target_ == nullptr) return;
  const glm::ivec2 screen = outputSize();
  engine_.app().setScreenSize(screen);
  // Two frames running at the same sizes: the scaled copies are made after the second.
  preparing_ = true;
  // ScaledPicture::Ask calls a size steady only if the frame before asked for it too, so a single
  // pass would leave nothing to scale.
  for (int pass = 0; pass < 2; ++pass) {
    list_.Begin(target_);
    DrawContext context{*this, list_, screen};
    context.worldToPixel = glm::mat4(1.0f);
    context.pixelsPerUnit = 1.0f;
    for (Drawable* d : drawables) d->Draw(context);
    list_.Flush();
    if (software_) ScalePictures();
  }
  preparing_ = false;
  list_.Begin(target_);  // nothing of it is sent
}

void Renderer::ScalePictures() {
  const uint64_t frame = list_.frame();
  const glm::ivec2 screen = outputSize();
  const double screenPixels = static_cast<double>(screen.x) * static_cast<double>(screen.y);
  for (auto& [id, entry] : device_) {
    for (int which = 0; which < 2; ++which) {
      const BlendMode blend = which == 1 ? BlendMode::kAdditive : BlendMode::kAlpha;
      for (ScaledPicture& s : entry.scaled[which].sizes)
        ScaleAsked(entry, s, blend, frame, screenPixels);
    }
  }
}

void Renderer::ScaleAsked(DeviceEntry& entry, ScaledPicture& s, BlendMode blend, uint64_t frame,
                          double screenPixels) {
  // Not drawn for ten seconds: the memory back.
  constexpr uint64_t kForgetFrames = 600;
  // Nothing asked for this size in the frame just drawn, so the only question is whether to let
  // its copy go.
  if (s.wantedFrame != frame) {
    // The screen's pictures (windows, the highlight) are few and shown again.
    const bool screen =
        entry.page >= 0 && pages_[static_cast<size_t>(entry.page)]->use == Atlas::kScreen;
    if (s.made() && !s.kept && !screen && s.wantedFrame + kForgetFrames < frame) s.Release();
    return;
  }
  // An unsteady size is still changing and would be out of date at once. The other two cases are
  // already made, or failed before at this very size.
  if (!s.steady || s.wanted == s.size || s.wanted == s.refused) return;
  // Small stretches cost little; a picture many screens large would cost
  // more memory than it saves time.
  const double wholePixels = static_cast<double>(s.wanted.x) * static_cast<double>(s.wanted.y);
  // On a 1280x720 screen, 921,600 pixels, a picture must cover at least 14,400 of them, about
  // 120x120, and its whole scaled size may not exceed 5,529,600.
  if (s.wantedPixels < screenPixels / 64.0 || wholePixels > 6.0 * screenPixels ||
      s.wanted.x > 8192 || s.wanted.y > 8192)
    return;
  // The picture may have been let go since it was drawn; then there is nothing to scale and no
  // error to log.
  TexturePtr source = entry.source.lock();
  if (source && s.Make(target_, source->surface(), blend)) {
    // Make releases the old copy, which clears this flag, so it has to be set afterwards.
    s.kept = preparing_;
    return;
  }
  if (!source) return;
  // Remembering the size keeps a failure from being retried and logged every frame.
  s.refused = s.wanted;
  log::Error("cannot scale the picture " + source->name() + ": " + SDL_GetError());
}

bool Renderer::CaptureNow(const std::string& path, std::string& error) {
  if (target_ == nullptr) {
    error = "nothing has been drawn: no render target";
    return false;
  }
  const glm::ivec2 size = outputSize();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (shot == nullptr) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok) {
    // The frame is opaque; keep stray alpha from additive blends out of the file.
    auto* px = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < size.y; ++y) {
      // RGBA32 names the byte order in memory, so alpha is the fourth byte of a pixel on any
      // machine. Rows are stepped by the pitch, which may be wider than the picture.
      for (int x = 0; x < size.x; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    }
    std::string png;
    ok = EncodePng(shot, png);
    if (!ok) error = std::string("cannot encode the picture: ") + IMG_GetError();
    // Whole or not at all: a full disk never leaves half a picture.
    ok = ok && WriteFileAtomically(path, png, error);
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace dm
