// A large picture goes up to the software renderer holding one copy of itself
// beside the original, not two: the level map alone is 32 MB a copy.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/texture.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using testing::Near;
using UploadScene = testing::OffscreenScene;

// SDL's heap in use while a watch is held, and its highest point.
class SdlHeapWatch {
 public:
  SdlHeapWatch() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    live_ = peak_ = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
  }
  ~SdlHeapWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  static long long peak() { return peak_; }

 private:
  static void Count(void* p, long long sign) {
    if (p == nullptr) return;
    live_ += sign * static_cast<long long>(malloc_usable_size(p));
    peak_ = std::max(peak_, live_);
  }
  static void* Malloc(size_t n) {
    void* p = std::malloc(n);
    Count(p, 1);
    return p;
  }
  static void* Calloc(size_t n, size_t size) {
    void* p = std::calloc(n, size);
    Count(p, 1);
    return p;
  }
  static void* Realloc(void* p, size_t n) {
    Count(p, -1);
    void* q = std::realloc(p, n);
    Count(q != nullptr ? q : p, 1);
    return q;
  }
  static void Free(void* p) {
    Count(p, -1);
    std::free(p);
  }
  SDL_malloc_func malloc_ = nullptr;
  SDL_calloc_func calloc_ = nullptr;
  SDL_realloc_func realloc_ = nullptr;
  SDL_free_func free_ = nullptr;
  static inline long long live_ = 0, peak_ = 0;
};

TEST_F(UploadScene, ALargePictureGoesUpWithOneCopyAndShowsItsOwnColours) {
  // Too large for an atlas page, with a see-through texel so it is blended.
  const int w = 2000, h = 1000;
  TexturePtr map = Texture::Solid(w, h, glm::vec4(1, 0.5f, 0, 1));
  map->SetPixel(0, 0, glm::vec4(0, 0, 0, 0));
  map->setPackable(true);
  const long long pictureBytes = static_cast<long long>(w) * h * 4;
  {
    SdlHeapWatch watch;
    ASSERT_NE(engine_.Get<Renderer>().DeviceTexture(map).texture, nullptr);
    EXPECT_LT(SdlHeapWatch::peak(), pictureBytes * 5 / 4)
        << "the upload held more than the texture's own copy";
  }
  Quad(glm::vec3(0), glm::vec2(10), glm::vec4(1), map);
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(255, 128, 0)));
}

}  // namespace
}  // namespace dm
