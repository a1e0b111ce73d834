/*
 * Keeps pictures already stretched to the size they are drawn at, so that drawing can copy pixels
 * instead of scaling them. ScaledSizes::For picks the slot for a size, Ask records what a frame
 * wanted and whether the size held still, and Make later builds the copy from that record. Make
 * also sorts the result into square cells, clear, blended or covering, and uploads up to two bands
 * of rows: one to copy without blending and one to blend.
 */
#include "platform/render/scaled_picture.h"

#include <algorithm>

namespace dm {

namespace {

// A device copy of rows [top, bottom) of `pixels` (ARGB8888, `width` wide).
SDL_Texture* Upload(SDL_Renderer* target, const std::vector<Uint32>& pixels, int width, int top,
                    int bottom, SDL_BlendMode mode) {
  SDL_Texture* t = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     width, bottom - top);
  if (t == nullptr) return nullptr;
  // The pixels are packed without padding, so row `top` starts at top * width and the pitch is
  // four bytes a pixel.
  const Uint32* rows = pixels.data() + static_cast<size_t>(top) * static_cast<size_t>(width);
  if (SDL_UpdateTexture(t, nullptr, rows, width * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(t, mode);
  return t;
}

}  // namespace

void ScaledPicture::Ask(glm::ivec2 whole, uint64_t frame, double pixels) {
  if (wantedFrame == frame) {
    // Two sizes in one frame: none is steady.
    if (whole != wanted) steady = false;
    // Adds up all that was drawn at this size in the frame; the caller weighs the sum against the
    // screen when it decides whether a copy pays.
    wantedPixels += pixels;
    return;
  }
  // Compares with the previous request, so it must come before the fields are overwritten. Asked
  // for 200x100 in frames 7 and 8, it is steady in 8; 210x100 in frame 9 makes it unsteady again.
  steady = wantedFrame + 1 == frame && whole == wanted;
  wanted = whole;
  wantedFrame = frame;
  wantedPixels = pixels;
}

bool ScaledPicture::Make(SDL_Renderer* target, SDL_Surface* source, BlendMode blend) {
  Release();
  SDL_Surface* native = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (native == nullptr) return false;
  // A texel to spare each way (the edge repeated): a piece snapped to
  // whole pixels may be one wider than the picture.
  const int w = wanted.x + 1, h = wanted.y + 1;
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Each pixel shows the texel under its centre, as SDL's stretch picks it.
  auto from = [](int at, int texels, int pixels) {
    // With 4 texels over 8 pixels, pixel 3 takes texel 7 * 4 / 16 = 1. The spare pixel 8 would
    // give 4, past the end, and is held at texel 3. The product is taken in 64 bits so that large
    // sizes do not overflow.
    return std::min(texels - 1, static_cast<int>((static_cast<int64_t>(2 * at + 1) * texels) /
                                                 (2 * static_cast<int64_t>(pixels))));
  };
  std::vector<int> fromX(static_cast<size_t>(w));
  // The columns are the same for every row, so the divisions are done once.
  for (int x = 0; x < w; ++x) fromX[static_cast<size_t>(x)] = from(x, native->w, wanted.x);
  SDL_LockSurface(native);
  for (int y = 0; y < h; ++y) {
    const int sy = from(y, native->h, wanted.y);
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(native->pixels) +
                                                       sy * native->pitch);
    Uint32* to = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) to[x] = from[fromX[static_cast<size_t>(x)]];
  }
  SDL_UnlockSurface(native);
  SDL_FreeSurface(native);

  // Sorting the squares. Only an alpha-blended picture has covering ones:
  // an added picture never hides what is behind it.
  columns = (w + kCell - 1) / kCell;
  rows = (h + kCell - 1) / kCell;
  cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), kClear);
  // The ranges start inside out, top below bottom, so a band that no cell widens is recognised as
  // empty.
  int coverTop = h, coverBottom = 0, drawnTop = h, drawnBottom = 0;
  bool anyBlended = false;
  for (int row = 0; row < rows; ++row) {
    const int y0 = row * kCell, y1 = std::min(h, y0 + kCell);
    for (int column = 0; column < columns; ++column) {
      const int x0 = column * kCell, x1 = std::min(w, x0 + kCell);
      bool anyShown = false, allCover = blend == BlendMode::kAlpha;
      for (int y = y0; y < y1; ++y) {
        const Uint32* p = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
          const Uint32 alpha = p[x] >> 24;
          anyShown = anyShown || alpha != 0;
          allCover = allCover && alpha == 255;
        }
      }
      // One see-through texel keeps a cell from covering, and one visible texel keeps it from
      // being clear.
      const Cell cell = allCover ? kCovering : (anyShown ? kBlended : kClear);
      cells[static_cast<size_t>(row * columns + column)] = cell;
      if (cell == kCovering) {
        coverTop = std::min(coverTop, y0);
        coverBottom = std::max(coverBottom, y1);
      }
      anyBlended = anyBlended || cell == kBlended;
      if (cell != kClear) {
        drawnTop = std::min(drawnTop, y0);
        drawnBottom = std::max(drawnBottom, y1);
      }
    }
  }
  const SDL_BlendMode mode =
      blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  bool ok = true;
  // The band runs from the first covering cell row to the last and may hold other cells in
  // between; `cells` tells which are which.
  if (coverBottom > coverTop) {
    covering.texture = Upload(target, pixels, w, coverTop, coverBottom, SDL_BLENDMODE_NONE);
    SDL_SetTextureUserData(covering.texture, &covering.info);
    covering.top = coverTop;
    covering.bottom = coverBottom;
    ok = covering.texture != nullptr;
  }
  // A picture that covers wherever it shows needs no blended copy; drawn
  // see-through, it goes out stretched as before.
  if (ok && anyBlended) {
    // This band spans every row with anything visible, covering cells included.
    blended.texture = Upload(target, pixels, w, drawnTop, drawnBottom, mode);
    SDL_SetTextureUserData(blended.texture, &blended.info);
    blended.top = drawnTop;
    blended.bottom = drawnBottom;
    ok = blended.texture != nullptr;
  }
  if (!ok) {
    Release();
    return false;
  }
  // Set only once everything is uploaded, so a failed attempt leaves the size at zero.
  size = wanted;
  return true;
}

// A finished copy of the size comes first. Next is a slot asked for it in this frame or the one
// before, so that its steadiness can build up. Otherwise the slot unused the longest is handed
// out, still holding its old copy until Make replaces it.
ScaledPicture& ScaledSizes::For(glm::ivec2 whole, uint64_t frame) {
  for (ScaledPicture& s : sizes) {
    if (s.made() && s.size == whole) return s;
  }
  for (ScaledPicture& s : sizes) {
    if (s.wanted == whole && s.wantedFrame + 1 >= frame) return s;
  }
  ScaledPicture* oldest = &sizes[0];
  for (ScaledPicture& s : sizes) {
    if (s.wantedFrame < oldest->wantedFrame) oldest = &s;
  }
  return *oldest;
}

void ScaledSizes::Release() {
  for (ScaledPicture& s : sizes) s.Release();
}

void ScaledPicture::Release() {
  for (Band* band : {&covering, &blended}) {
    if (band->texture != nullptr) SDL_DestroyTexture(band->texture);
    *band = Band{};
  }
  // The request fields, such as `wanted` and `steady`, are left as they are: Make calls this first
  // and then builds from `wanted`.
  size = glm::ivec2(0);
  columns = rows = 0;
  cells.clear();
  kept = false;
}

}  // namespace dm
