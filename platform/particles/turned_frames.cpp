/*
 * Builds sheets of pictures turned to evenly spaced angles, and finds the right turn again at draw
 * time. TurnedFrameCache::Get works out the cells as texel rectangles, looks for a sheet under
 * that key and, if there is none, chooses angles and size within the budget and calls Make. Make
 * turns and trims each cell, packs the cutouts onto shelves and copies them to one texture. Frames
 * are stored cell by cell and turn by turn, an order At's index depends on. Texel work has y down;
 * only the stored uv has v up.
 */
#include "platform/particles/turned_frames.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// This is where a shelf wraps, not the final width: Make trims the sheet to its widest shelf.
constexpr int kSheetWidth = 2048;

// One turn before packing: its cut-out pixels (RGBA bytes in memory order).
struct Cutout {
  // Rows follow each other without padding, w * 4 bytes each, unlike a surface's rows, which are
  // pitch bytes apart.
  std::vector<Uint8> pixels;
  int w = 0, h = 0;
  glm::ivec2 at{0};    // where it lies on the sheet
  glm::vec2 lo{0.0f};  // corners around the centre, in the square's sides
  glm::vec2 hi{0.0f};
};

// Samples the cell between texel centres, in premultiplied colour so
// transparent neighbours never darken an edge.
glm::vec4 Sample(const SDL_Surface* s, const glm::ivec4& cell, float u, float v) {
  // Texel centres lie at half values. For u = 10.5 the weight falls wholly on texel 10; for u = 11
  // it is split evenly between 10 and 11.
  const float fx = u - 0.5f, fy = v - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  glm::vec4 sum(0.0f);
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      // Clamping to the cell, not the picture, keeps a strip's neighbouring frames from bleeding
      // in at the edges.
      const int x = std::clamp(x0 + dx, cell.x, cell.x + cell.z - 1);
      const int y = std::clamp(y0 + dy, cell.y, cell.y + cell.w - 1);
      // This expects four bytes per texel with alpha last.
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      const float a = p[3] / 255.0f;
      const float weight = (dx != 0 ? tx : 1.0f - tx) * (dy != 0 ? ty : 1.0f - ty);
      sum += weight * glm::vec4(p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a);
    }
  }
  return sum;
}

// The cell stretched to a square of `side` texels, turned by `degrees`
// (counter-clockwise on screen) and cut to the texels it covers.
Cutout Turn(const SDL_Surface* s, const glm::ivec4& cell, int side, float degrees) {
  // A turned square needs up to its diagonal, about 1.4142 sides, plus a small margin: side 64
  // gives 91 + 2 = 93.
  const int room = static_cast<int>(std::ceil(static_cast<float>(side) * 1.4143f)) + 2;
  const float half = 0.5f * static_cast<float>(room), sideF = static_cast<float>(side);
  const float rad = degrees * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
  std::vector<Uint8> full(static_cast<size_t>(room) * room * 4, 0);
  int minX = room, minY = room, maxX = -1, maxY = -1;
  for (int y = 0; y < room; ++y) {
    for (int x = 0; x < room; ++x) {
      const float X = static_cast<float>(x) + 0.5f - half, Y = static_cast<float>(y) + 0.5f - half;
      // Screen point back to the upright square (y down on both).
      const float a = X * c - Y * sn, b = X * sn + Y * c;
      // Each output texel is traced back to the source, so the turned picture has no holes; points
      // outside the square stay transparent.
      if (std::abs(a) > 0.5f * sideF || std::abs(b) > 0.5f * sideF) continue;
      const float u = static_cast<float>(cell.x) + (a / sideF + 0.5f) * static_cast<float>(cell.z);
      const float v = static_cast<float>(cell.y) + (b / sideF + 0.5f) * static_cast<float>(cell.w);
      const glm::vec4 p = Sample(s, cell, u, v);
      // Such alpha would round to 0, and skipping it also avoids dividing by almost nothing when
      // the colour is un-premultiplied below.
      if (p.w < 0.5f / 255.0f) continue;
      Uint8* out = &full[(static_cast<size_t>(y) * room + x) * 4];
      for (int k = 0; k < 3; ++k)
        out[k] = static_cast<Uint8>(std::clamp(p[k] / p.w, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[3] = static_cast<Uint8>(std::clamp(p.w, 0.0f, 1.0f) * 255.0f + 0.5f);
      if (out[3] == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  Cutout cut;
  // No texel was visible. The cutout keeps w = 0, which Pack skips and Make records as an empty
  // frame.
  if (maxX < 0) return cut;
  cut.w = maxX - minX + 1;
  cut.h = maxY - minY + 1;
  cut.pixels.resize(static_cast<size_t>(cut.w) * cut.h * 4);
  for (int y = 0; y < cut.h; ++y) {
    const Uint8* from = &full[(static_cast<size_t>(y + minY) * room + minX) * 4];
    std::copy(from, from + cut.w * 4, &cut.pixels[static_cast<size_t>(y) * cut.w * 4]);
  }
  // An opaque cell with side 64 at 0 degrees has half = 46.5 and covers columns 14 to 78, so lo.x
  // is -0.508 and hi.x is 0.508. The + 1 below takes the far edge of the last texel.
  cut.lo = glm::vec2(static_cast<float>(minX) - half, static_cast<float>(minY) - half) / sideF;
  cut.hi =
      glm::vec2(static_cast<float>(maxX + 1) - half, static_cast<float>(maxY + 1) - half) / sideF;
  return cut;
}

// Shelves across the sheet, a texel of clear edge around each turn so the
// nearest texel at a copy's edge is never its neighbour's. Returns the height.
int Pack(std::vector<Cutout>& cuts) {
  int x = 1, y = 1, shelf = 0;
  for (Cutout& cut : cuts) {
    if (cut.w == 0) continue;
    // With cutouts 700 wide, two fit at x = 1 and 702; a third would start at 1403 and end past
    // 2048, so it opens a new shelf below the tallest cutout of this one.
    if (x + cut.w + 1 > kSheetWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    cut.at = glm::ivec2(x, y);
    x += cut.w + 1;
    shelf = std::max(shelf, cut.h);
  }
  return y + shelf + 1;
}

}  // namespace

std::shared_ptr<TurnedFrames> TurnedFrames::Make(const Texture& source,
                                                 const std::vector<glm::ivec4>& cells, int angles,
                                                 int side) {
  SDL_Surface* s = source.surface();
  if (s == nullptr || cells.empty() || angles <= 0 || side <= 0) return nullptr;
  std::vector<Cutout> cuts;
  cuts.reserve(cells.size() * static_cast<size_t>(angles));
  for (const glm::ivec4& cell : cells) {
    for (int i = 0; i < angles; ++i)
      cuts.push_back(
          Turn(s, cell, side, 360.0f * static_cast<float>(i) / static_cast<float>(angles)));
  }
  const int height = Pack(cuts);
  int width = 1;
  for (const Cutout& cut : cuts) width = std::max(width, cut.at.x + cut.w + 1);
  auto out = std::make_shared<TurnedFrames>();
  // The sheet starts fully transparent, which is what keeps the gaps between cutouts clear.
  out->sheet_ = Texture::Solid(width, height, glm::vec4(0.0f), source.name() + " turned");
  if (!out->sheet_) return nullptr;
  out->cells_ = static_cast<int>(cells.size());
  out->angles_ = angles;
  SDL_Surface* sheet = out->sheet_->surface();
  const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
  for (const Cutout& cut : cuts) {
    Frame f;
    if (cut.w > 0) {
      for (int y = 0; y < cut.h; ++y) {
        Uint8* to =
            static_cast<Uint8*>(sheet->pixels) + (cut.at.y + y) * sheet->pitch + cut.at.x * 4;
        const Uint8* from = &cut.pixels[static_cast<size_t>(y) * cut.w * 4];
        std::copy(from, from + cut.w * 4, to);
      }
      // The cutout's bottom edge, measured from the sheet's top, is flipped to give the lower-left
      // corner in uv.
      f.uvOffset =
          glm::vec2(static_cast<float>(cut.at.x), size.y - static_cast<float>(cut.at.y + cut.h)) /
          size;
      f.uvScale = glm::vec2(static_cast<float>(cut.w), static_cast<float>(cut.h)) / size;
      f.lo = cut.lo;
      f.hi = cut.hi;
      f.empty = false;
    }
    // Empty turns are stored too, or later frames would shift and At would return the wrong ones.
    out->frames_.push_back(f);
  }
  return out;
}

const TurnedFrames::Frame& TurnedFrames::At(int cell, float degrees) const {
  const float step = 360.0f / static_cast<float>(angles_);
  // Rotation is not kept within one circle, so the index wraps both ways. With 32 angles the step
  // is 11.25: 355 degrees rounds to 32 and becomes 0, and -20 rounds to -2 and becomes 30.
  int turn = static_cast<int>(std::lround(degrees / step)) % angles_;
  if (turn < 0) turn += angles_;
  const int c = std::clamp(cell, 0, cells_ - 1);
  return frames_[static_cast<size_t>(c * angles_ + turn)];
}

std::shared_ptr<const TurnedFrames> TurnedFrameCache::Get(const TexturePtr& source,
                                                          glm::ivec2 tiles, glm::vec2 uvOffset,
                                                          glm::vec2 uvScale) {
  if (!source || source->width() <= 0 || source->height() <= 0) return nullptr;
  const glm::vec2 size = source->size();
  std::vector<glm::ivec4> cells;
  glm::ivec4 one(0);
  if (tiles.x > 0 && tiles.y > 0) {
    // Whole-number division drops leftover texels at the right and bottom: 130 texels over 4 tiles
    // gives cells of 32.
    const int w = source->width() / tiles.x, h = source->height() / tiles.y;
    if (w <= 0 || h <= 0) return nullptr;
    for (int f = 0; f < tiles.x * tiles.y; ++f)
      cells.emplace_back(f % tiles.x * w, f / tiles.x * h, w, h);
  } else {
    // Only a cell inside one repeat of the picture can be turned alone.
    if (uvScale.x <= 0.0f || uvScale.y <= 0.0f || uvOffset.x < 0.0f || uvOffset.y < 0.0f ||
        uvOffset.x + uvScale.x > 1.0001f || uvOffset.y + uvScale.y > 1.0001f)
      return nullptr;
    // The uv offset marks the lower-left corner, while cells start at the top-left. At height 256,
    // offset 0.25 and scale 0.5 give a top row of 64 and 128 rows.
    one = glm::ivec4(static_cast<int>(std::lround(uvOffset.x * size.x)),
                     static_cast<int>(std::lround((1.0f - uvOffset.y - uvScale.y) * size.y)),
                     static_cast<int>(std::lround(uvScale.x * size.x)),
                     static_cast<int>(std::lround(uvScale.y * size.y)));
    if (one.z <= 0 || one.w <= 0) return nullptr;
    cells.push_back(one);
  }
  // The revision is part of the key, so a changed picture gets a new sheet. For a strip, one stays
  // all zero and tiles tells the entries apart.
  const Key key{source->id(), source->revision(), tiles, one};
  auto it = sheets_.find(key);
  if (it != sheets_.end()) return it->second;
  const int count = static_cast<int>(cells.size());
  int side = std::max(cells[0].z, cells[0].w);
  int angles = kAngles;
  // Counting in double avoids integer overflow with large strips.
  auto texels = [&](int a, int s) { return static_cast<double>(count) * a * s * s; };
  // Angles are cut before size. Sixteen cells of 256 by 256 exceed the budget at 32 angles and
  // still at 16, so the side becomes sqrt(4194304 / 256) = 128.
  if (texels(angles, side) > kTexelBudget) angles = kMinAngles;
  if (texels(angles, side) > kTexelBudget)
    side = std::max(
        1, static_cast<int>(std::sqrt(static_cast<double>(kTexelBudget) / (count * angles))));
  std::shared_ptr<const TurnedFrames> sheet = TurnedFrames::Make(*source, cells, angles, side);
  // A null result is stored as well, so a failed sheet is not attempted again for the same key.
  sheets_[key] = sheet;
  return sheet;
}

}  // namespace dm
