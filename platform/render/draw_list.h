#pragma once
// Collects the frame's triangles in screen pixels and sends them to SDL at
// the end of the frame in as few SDL_RenderGeometry calls as the order
// allows: consecutive triangles that share a device texture and blend mode
// go out together. Before they go, rectangle copies hidden behind unblended
// copies drawn later are cut to what shows or left out.
//
// On SDL's software renderer a stretched picture is drawn 1:1 from a copy
// of it scaled to its size on screen once that size has held for two frames
// (ScaledPicture), its clear squares left out and its covering ones
// unblended.
//
// Texture coordinates come in the game's convention (v up, repeating); the
// list maps them onto SDL's (v down, clamped) by cutting every triangle that
// spans several repeats of its texture into one piece per repeat.
//
// SDL's software renderer (the headless front end) draws a pair of indexed
// triangles as one rectangle copy when they share the top-left to
// bottom-right diagonal, each lists its right-angled corner second and the
// corners have one colour; otherwise it walks every triangle's whole bounding
// box. Axis-aligned quads (sprites, tiled layers cut per repeat, screen
// pictures, upright particles) are therefore sent in exactly that form, snapped
// to whole pixels, and unblended when the picture and its colour are opaque.
//
// The software renderer also maps a textured triangle
// with 32-bit sums of its doubled fixed-point area times texel coordinates;
// a triangle much larger than the screen overflows them and smears its
// texture, or reads outside it and crashes (a stretched picture nearly the
// window's size sent as triangles). Such triangles, and such rectangles,
// are cut into pieces that fit.
#include <SDL.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/scaled_picture.h"

namespace dm {

struct DrawVertex {
  glm::vec2 position;  // pixels, origin top-left
  glm::vec2 uv;        // game convention: v up, any range
  glm::vec4 color;     // 0..1 per channel, already tinted
};

// One call to SDL: kept when recording (for the benchmark's raw replay).
struct RecordedBatch {
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// A picture on the device: a texture of its own, or a part of a shared atlas
// page, and whether every pixel of it is opaque.
struct DeviceImage {
  SDL_Texture* texture = nullptr;  // null draws plain colour
  SDL_Rect region{0, 0, 0, 0};     // texels of `texture` it fills; empty: all of it
  bool opaque = false;
  // The picture scaled to the size it is drawn at, on the software
  // renderer (null elsewhere): owned by the renderer, made when asked for.
  ScaledSizes* scaled = nullptr;
  // Every texel the same (a shade): its rectangles go out as plain colour,
  // `colour` times their tint, which costs SDL far less than a stretch.
  bool plain = false;
  SDL_Color colour{0, 0, 0, 0};
};

struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
  // Pixels written this frame (inside the target) by how they were drawn:
  // over what was there, blended, added; and how many of all of them were
  // stretched copies. Their sum over the target's size is the overdraw.
  double opaquePixels = 0.0;
  double blendedPixels = 0.0;
  double additivePixels = 0.0;
  double stretchedCopyPixels = 0.0;
  double pixels() const { return opaquePixels + blendedPixels + additivePixels; }
};

class DrawList {
 public:
  // Room for a busy frame made at once, so the busiest frame yet (a window
  // over a big wave) grows no list mid-battle.
  DrawList();
  void Begin(SDL_Renderer* target);
  // Sets the picture and blend mode of the triangles that follow; pictures
  // on the same atlas page go out in the same call.
  void SetState(const DeviceImage& image, BlendMode blend);
  void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
  // Indexed triangles; shared vertices stay shared when the mesh sits inside
  // one repeat of its texture (the common case, and cheaper for SDL).
  void AddMesh(const DrawVertex* vertices, int vertexCount, const uint16_t* indices,
               int indexCount);
  // Closes the pending batch; nothing goes to SDL before Submit.
  void Flush();
  // Sends the frame: pieces hidden behind unblended copies drawn after
  // them are cut away or left out, the target is cleared to `background`
  // unless an unblended copy covers all of it, and each batch goes out in
  // one SDL_RenderGeometry call.
  void Submit(const SDL_Color& background);
  uint64_t frame() const { return frame_; }
  const DrawStats& stats() const { return stats_; }
  // Room for a drawable to build its vertices in, shared by all of them so a
  // newly made one draws without allocating.
  std::vector<DrawVertex>& scratch() { return scratch_; }
  void setRecording(std::vector<RecordedBatch>* out) { recording_ = out; }

  // The colours a material's tint gives: the main pass and, for a doubled
  // tint brighter than neutral, an additive pass on top (alpha 0 when none).
  static void TintColors(const Material& m, glm::vec4& main, glm::vec4& extra);
  static glm::vec4 TintColors(const glm::vec4& color, TintMode mode, glm::vec4& extra);
  // Gives a device texture what the drawing keeps about it; `info` must
  // outlive the texture.
  static void Attach(SDL_Texture* texture, DeviceTextureInfo* info);
  static DeviceTextureInfo* InfoOf(SDL_Texture* texture);

 private:
  // One SDL call: triangles [first, first + count) of indices_, their
  // vertices from vertices_[base] on.
  struct Batch {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    int base, first, count;
  };
  // A piece of a batch: a rectangle copy (4 vertices from `vertex`, 6
  // indices from `index`) or a triangle; left out once hidden.
  struct Piece {
    int index, vertex;
    bool copy, hidden;
  };
  // A rectangle of the target an unblended copy wrote, pixels [lo, hi).
  struct Cover {
    glm::vec2 lo, hi;
  };
  static constexpr int kMaxCovers = 24;
  // Adds the pixels of `indices` over `vertices` to the frame's figures.
  void CountPixels(SDL_BlendMode blend, const SDL_Vertex* vertices, const int* indices, int count);
  // Makes the batch draw `texture` in `mode`, closing the batch pending in another.
  void UseBatch(SDL_Texture* texture, SDL_BlendMode mode);
  void UseBlend(SDL_BlendMode mode) { UseBatch(texture_, mode); }
  // Pieces hidden behind the unblended copies drawn after them: cut to what
  // shows (1:1 copies and plain colour) or left out (anything hidden whole).
  void CullHidden();
  // The part of a rectangle copy that `covers` leave showing, cutting only
  // where a cover spans the whole width or height.
  static void Uncover(glm::vec2& lo, glm::vec2& hi, const Cover* covers, int count);
  void AddCover(glm::vec2 lo, glm::vec2 hi);
  bool IsRectCopy(int index, int vertex, int end) const;
  // A stretched piece drawn from the picture scaled ahead of time, 1:1 and
  // square by square: clear ones left out, covering ones unblended. False
  // when there is no such copy at this size yet (it is asked for).
  bool EmitPrescaled(glm::vec2 lo, glm::vec2 st0, glm::vec2 st1, glm::vec2 pixLo, glm::vec2 pixHi,
                     const SDL_Color& color);
  // A rectangle of a one-colour picture, as plain colour.
  void EmitPlain(glm::vec2 pixLo, glm::vec2 pixHi, const SDL_Color& tint);
  // The squares of one class in texels [t0, t1) of the scaled picture, as
  // runs along each row of squares, placed with texel t0 at pixel `at`.
  void EmitCells(const ScaledPicture& s, ScaledPicture::Cell cell, const ScaledPicture::Band& band,
                 SDL_BlendMode mode, glm::ivec2 t0, glm::ivec2 t1, glm::vec2 at,
                 const SDL_Color& color);
  // An axis-aligned rectangle with uv along its sides and one colour: sent as
  // rectangle pieces, one per texture repeat. False when the quad is not one.
  bool AddRectQuad(const DrawVertex* vertices, const uint16_t* indices);
  // SDL sets a texture's copies up again, allocating, whenever they change
  // between tinted and not, or between stretched and not: in a frame, a
  // texture's copies are all of one kind, the one that covered most pixels
  // in its last frame, and pieces of `area` pixels of another go as triangles.
  bool KeepsCopyKind(const SDL_Color& color, bool scaled, float area);
  // The quad as two triangles that SDL does not take for a copy.
  void AddQuadTriangles(const DrawVertex& tl, const DrawVertex& tr, const DrawVertex& br,
                        const DrawVertex& bl);
  // One piece inside a single repeat; uv in SDL's convention (v down, 0..1),
  // `st0` at the top-left corner and `st1` at the bottom-right.
  void EmitRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 st0, glm::vec2 st1, const SDL_Color& color);
  // Part of a copy along one axis: pixels [p0, p1) show texels [t0, t1).
  struct Span {
    float p0, p1, t0, t1;
  };
  // Cuts pixels [p0, p1) showing texels [t0, t1) to what lies in [0, limit):
  // up to three spans, the texels cut by an edge apart. Returns how many.
  static int ClipSpan(float p0, float p1, float t0, float t1, float limit, Span* out);
  // A piece from whole texels [t0, t1) of the current texture.
  void PushTexels(glm::vec2 lo, glm::vec2 hi, glm::vec2 t0, glm::vec2 t1, const SDL_Color& color);
  // A piece, in the form SDL copies or as triangles; uv in SDL's convention.
  void PushRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 st0, glm::vec2 st1, const SDL_Color& color,
                bool asCopy);
  void Emit(const DrawVertex& v, const glm::vec2& cell);
  SDL_Vertex Convert(const DrawVertex& v, const glm::vec2& cell) const;
  void ClipIntoCell(const DrawVertex* tri, const glm::vec2& cell);
  // A triangle of the current mesh, cut per texture repeat (and per grid
  // square when cutToGrid_).
  void AddPiece(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
  void EmitTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                    const glm::vec2& cell);
  // Twice a triangle's pixel area times the texture's larger side, which the
  // software renderer's sums must stay clear of.
  float MappingLoad(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) const;

  SDL_Renderer* target_ = nullptr;
  glm::vec2 targetSize_{1e9f};           // pixels
  SDL_Texture* texture_ = nullptr;       // the picture set by SetState
  SDL_Texture* batchTexture_ = nullptr;  // of the pending triangles
  ScaledSizes* scaled_ = nullptr;        // the picture's scaled copies
  bool plain_ = false;                   // the picture is one colour
  SDL_Color plainColour_{0, 0, 0, 0};
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;       // asked for by SetState
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;  // of the pending triangles
  SDL_BlendMode rectBlend_ = SDL_BLENDMODE_BLEND;   // of the rectangle being cut
  glm::ivec2 rectWhole_{0};                         // its picture's size on screen
  bool opaque_ = false;                             // the current texture is opaque
  glm::vec2 texSize_{0.0f};                         // the picture's texels, 0 when untextured
  glm::vec2 texOrigin_{0.0f};  // where the picture starts on its texture, texels
  glm::vec2 pageSize_{1.0f};   // the whole texture's texels
  float texels_ = 0.0f;        // the whole texture's larger side, 0 when untextured
  bool cutToGrid_ = false;     // the current mesh is too large for the software renderer
  // The whole frame's vertices and indices, sent at Submit.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int batchBase_ = 0, batchFirst_ = 0;  // where the pending batch starts
  std::vector<Batch> batches_;
  std::vector<Piece> pieces_;
  std::vector<int> sendIndices_;
  Cover covers_[kMaxCovers];
  int coverCount_ = 0;
  std::vector<DrawVertex> scratch_;
  uint64_t frame_ = 0;  // counts Begin calls
  DrawStats stats_;
  std::vector<RecordedBatch>* recording_ = nullptr;
};

}  // namespace dm
