// Screenshots: the game binary run headless writes the last frame as a PNG
// of the requested size, and a requested capture holds what was drawn.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(RenderCapture, HeadlessRunWritesThePngOfTheRequestedSize) {
  const std::string shot = TempPath("dm_capture_showcase.png");
  const std::string data = TempPath("dm_capture_data");
  // A picture left by an earlier run would otherwise load and hide a run that wrote nothing.
  std::filesystem::remove(shot);
  // The variable prefix applies to this one command and selects SDL's dummy audio driver, so no
  // sound device is needed.
  std::string command = std::string("SDL_AUDIODRIVER=dummy ") + DM_GAME_BINARY +
                        " --headless --scene showcase --frames 3 --seed 3 --size 320x180" +
                        " --data-dir " + data + " --screenshot " + shot + " 2>/dev/null";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code; WEXITSTATUS has meaning only once
  // WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  SDL_FreeSurface(png);
}

using RenderCaptureScene = testing::OffscreenScene;

TEST_F(RenderCaptureScene, ARequestedCaptureHoldsTheDrawnFrame) {
  const std::string shot = TempPath("dm_capture_frame.png");
  std::filesystem::remove(shot);
  // Spans x from -5 to 0, which at 10 pixels per unit fills the left half of the picture, columns
  // 0 to 50.
  Quad(glm::vec3(-2.5f, 0, 0), glm::vec2(5, 10), glm::vec4(1, 0, 0, 1));
  // Requested before Frame, because that call draws the picture to be saved.
  engine_.Get<Renderer>().RequestCapture(shot);
  Frame();
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // A loaded PNG may use another pixel layout; RGBA32 fixes the byte order as red, green, blue,
  // alpha for the reads below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  auto pixel = [&](int x, int y) {
    // Rows are stepped by pitch, in bytes, since a surface may pad them beyond four bytes per
    // pixel.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(pixel(20, 50), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(80, 50), glm::ivec4(0, 0, 0, 255));
  SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace dm
