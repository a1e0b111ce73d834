#pragma once
// A picture scaled ahead of time to the size it is drawn at, for SDL's
// software renderer: a stretched copy costs it many times a 1:1 copy (up to
// thirty times an unblended one), and the backdrops of every scene are
// stretched to the window. The drawing asks for the size each frame; once
// the same size has been asked for two frames running (the window's scale
// changed and settled), the renderer makes the copy, and from then on the
// picture's pieces go out 1:1.
//
// The scaled picture is also cut into squares of kCell pixels, each clear
// (nothing to draw), covering (every pixel opaque: drawn unblended, and it
// hides what is behind) or blended. It lives in up to two device copies,
// each only the rows it needs: the covering rows unblended, and every row
// that is not clear in the picture's own blend mode (for squares that blend,
// and for the whole picture when it is drawn see-through).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"

namespace dm {

// What the drawing keeps about a device texture, as its SDL user data (the
// renderer owns it, beside the texture).
struct DeviceTextureInfo {
  // Rectangle copies by tint (colour 1, alpha 2) and stretch (4).
  static constexpr int kKinds = 8;
  bool opaque = false;          // every pixel covers what is behind it
  uint64_t copyFrame = 0;       // the frame its copies were last sent in
  int copyKind = 0;             // the one kind sent as copies in that frame
  float copyArea[kKinds] = {};  // pixels asked for by kind in that frame
};

struct ScaledPicture {
  static constexpr int kCell = 32;
  enum Cell : uint8_t { kClear, kBlended, kCovering };

  // One device copy: rows [top, bottom) of the scaled picture.
  struct Band {
    SDL_Texture* texture = nullptr;
    int top = 0, bottom = 0;
    DeviceTextureInfo info;
  };

  // Made at this size (0 while none is made); its copies hold a texel more
  // each way, the edge repeated.
  glm::ivec2 size{0};
  Band covering;  // unblended
  Band blended;   // in the picture's blend mode
  int columns = 0, rows = 0;
  std::vector<uint8_t> cells;  // rows * columns, top row first

  // What the drawing asked for: the size of the frame `wantedFrame`, whether
  // the frame before asked for the same, and how many pixels it stretched.
  glm::ivec2 wanted{0};
  uint64_t wantedFrame = 0;
  bool steady = false;
  double wantedPixels = 0.0;
  glm::ivec2 refused{0};  // a size the device would not take: not asked again
  // Made ahead for a picture shown later (a window's): kept while unused.
  bool kept = false;

  Cell CellAt(int column, int row) const {
    return static_cast<Cell>(cells[static_cast<size_t>(row * columns + column)]);
  }
  bool made() const { return size.x > 0; }
  // Notes that frame `frame` draws the picture at `whole` pixels, `pixels` of them.
  void Ask(glm::ivec2 whole, uint64_t frame, double pixels);
  // Scales `source` (any 32-bit surface) to `wanted` with nearest sampling,
  // as SDL's stretched copies sample, and puts it on `target`. False (and
  // nothing kept) when the device refuses.
  bool Make(SDL_Renderer* target, SDL_Surface* source, BlendMode blend);
  void Release();
};

// The scaled copies of one picture in one blend mode: a few sizes, for a
// picture drawn at several at once (buildings at their depths).
struct ScaledSizes {
  static constexpr int kSizes = 4;
  ScaledPicture sizes[kSizes];

  // The copy for the picture drawn `whole` pixels large in frame `frame`:
  // the one made or being asked for at that size, else the one asked for
  // longest ago.
  ScaledPicture& For(glm::ivec2 whole, uint64_t frame);
  void Release();
};

}  // namespace dm
