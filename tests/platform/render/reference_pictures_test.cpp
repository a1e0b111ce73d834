// The battle in each scenery and the showcase, drawn by the game binary,
// against screenshots taken before drawing was made faster: the fast paths
// must keep the picture. Small differences are expected: SDL's triangles
// sample a texture with a bias (the last texel of a row is never shown and
// the rest shift by up to a texel), its rectangle copies sample it evenly, so
// magnified layers and sharp outlines move by a pixel or two. A lost layer, a
// shifted tiling or a wrong blend is far beyond that.
// The battle pictures were taken again when the HUD came to scale with the
// window (at 640 x 360 it is drawn at half its 1280 x 720 size).
// And again when the HUD's ammo plate, weapon button and window panels
// were laid out clear of their borders.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dm {
namespace {

namespace fs = std::filesystem;

int RunGame(const std::string& args, std::string* output) {
  std::string command = std::string(DM_GAME_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output->append(buffer);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Difference {
  double meanChannel = 0.0;  // average absolute difference per channel, 0..255
  double farShare = 0.0;     // share of pixels with a channel off by more than kFar
  static constexpr int kFar = 48;
};

SDL_Surface* LoadRgba(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// Also paints the pixels that are far off into `marks` (white on black).
bool Compare(SDL_Surface* a, SDL_Surface* b, Difference& d, SDL_Surface* marks) {
  if (a->w != b->w || a->h != b->h) return false;
  long long sum = 0, far = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
        sum += diff;
        worst = std::max(worst, diff);
      }
      far += worst > Difference::kFar ? 1 : 0;
      auto* mark = static_cast<Uint8*>(marks->pixels) + y * marks->pitch + x * 4;
      for (int c = 0; c < 3; ++c) mark[c] = worst > Difference::kFar ? 255 : pa[x * 4 + c] / 4;
      mark[3] = 255;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  d.meanChannel = static_cast<double>(sum) / (pixels * 3.0);
  d.farShare = static_cast<double>(far) / pixels;
  return true;
}

struct PictureCase {
  const char* name;
  const char* scene;
};

class ReferencePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ReferencePictures, MatchTheScreenshotsTakenBeforeTheFastPaths) {
  const PictureCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / (std::string("pictures-") + c.name);
  fs::remove_all(dir);
  std::string out;
  // A returning player's store, so no help page covers the battle, playing
  // the touch control set the pictures were taken with.
  ASSERT_EQ(RunGame("--headless --scene blank --frames 1 --data-dir " + dir.string(), &out), 0)
      << out;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "INSERT OR REPLACE INTO kv VALUES('RetardLookPlayTut', 1);"
                         "INSERT OR REPLACE INTO kv VALUES('controlType', 0);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  const fs::path shot = dir / "shot.png";
  ASSERT_EQ(RunGame(std::string("--headless --scene ") + c.scene +
                        " --frames 60 --seed 7 --size 640x360 --data-dir " + dir.string() +
                        " --screenshot " + shot.string(),
                    &out),
            0)
      << out;
  const fs::path reference =
      fs::path(DM_SOURCE_DIR) / "tests/data/render_reference" / (std::string(c.name) + ".png");
  SDL_Surface* want = LoadRgba(reference);
  SDL_Surface* got = LoadRgba(shot);
  ASSERT_NE(want, nullptr) << reference;
  ASSERT_NE(got, nullptr) << shot;
  Difference d;
  SDL_Surface* marks =
      SDL_CreateRGBSurfaceWithFormat(0, got->w, got->h, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_TRUE(Compare(got, want, d, marks)) << "sizes differ";
  // Kept beside the test run (the temporary folder goes with it) to be looked at.
  const fs::path kept = fs::current_path() / "reference_pictures";
  fs::create_directories(kept);
  IMG_SavePNG(marks, (kept / (std::string(c.name) + "_far_off.png")).c_str());
  fs::copy_file(shot, kept / (std::string(c.name) + ".png"), fs::copy_options::overwrite_existing);
  SDL_FreeSurface(marks);
  SDL_FreeSurface(want);
  SDL_FreeSurface(got);
  EXPECT_LT(d.meanChannel, 3.0) << c.name << ": the picture drifted; see " << kept
                                << " and far_off.png";
  EXPECT_LT(d.farShare, 0.02) << c.name << ": pixels far off; see " << kept;
  RecordProperty("meanChannel", std::to_string(d.meanChannel));
  RecordProperty("farShare", std::to_string(d.farShare));
  std::printf("%s: mean channel difference %.3f, far off %.4f%%\n", c.name, d.meanChannel,
              d.farShare * 100.0);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferencePictures,
                         ::testing::Values(PictureCase{"battle_0", "maingame --level 0"},
                                           PictureCase{"battle_1", "maingame --level 1"},
                                           PictureCase{"battle_2", "maingame --level 2"},
                                           PictureCase{"showcase", "showcase"}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dm
