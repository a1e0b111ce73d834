// The store screenshot keys: phone or tablet names by the screen's shape,
// several keys in one frame, and real PNG files in the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/input/input.h"
#include "services/screen_capture.h"
#include "tests/platform/render/render_fixture.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;

// Queues one key-down event for each name and hands back the input in the state of a single frame.
// BeginFrame comes after the pushes, because it takes the queued events into the frame whose keys
// are then asked for.
dm::Input Pressed(const std::vector<std::string>& keys) {
  dm::Input input;
  for (const std::string& k : keys) {
    dm::InputEvent e;
    e.kind = dm::InputEvent::Kind::kKeyDown;
    e.key = k;
    input.Push(e);
  }
  input.BeginFrame();
  return input;
}

TEST(ScreenCaptureNames, PhoneOrTabletByTheScreensShapeAndEveryKeyOfTheFrame) {
  struct Case {
    glm::ivec2 screen;
    std::vector<std::string> keys;
    std::vector<std::string> names;
  };
  // Width divided by height picks the name: 1920/1080 is about 1.78, a phone, and 2048/1536 is
  // about 1.33, a tablet. At a height of 1000, one pixel of width decides, since 1.549 already
  // counts as a tablet. Keys that stand for no screenshot give an empty list.
  const Case cases[] = {
      {{1920, 1080}, {"a"}, {"/4_Phone_Level1.png"}},
      {{2048, 1536}, {"a"}, {"/4_Tablet_Level1.png"}},
      {{1550, 1000}, {"l"}, {"/3_Phone_SelectLevel.png"}},  // exactly 1.55: a phone
      {{1549, 1000}, {"l"}, {"/3_Tablet_SelectLevel.png"}},
      {{2048, 1536}, {"f"}, {"/FratureImage.png"}},
      {{1920, 1080}, {"m", "s"}, {"/1_Phone_Start.png", "/2_Phone_Menu.png"}},  // table order
      {{1920, 1080}, {"x", "space"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys) + " at " + std::to_string(c.screen.x));
    EXPECT_EQ(screencapture::FileNames(Pressed(c.keys), c.screen), c.names);
  }
}

using ScreenCapture = dm::testing::OffscreenScene;

TEST_F(ScreenCapture, TwoKeysInOneFrameWriteBothPngsIntoTheDataFolder) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folders.
  const fs::path dir = fs::temp_directory_path() / ("dm-capture-keys-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  dm::AppConfig config;
  config.dataFolder = dir.string();
  // A square screen has a ratio of 1, below the phone limit of 1.55, so the files checked at the
  // end carry the tablet names.
  config.screenSize = {100, 100};
  engine_.SetApp(std::make_unique<dm::AppServices>(config));
  engine_.CreateObject("keys").AddComponent<screencapture>();
  Frame();
  // Both events are queued before the one Frame() that follows, so they fall into the same frame,
  // and neither key may hide the other.
  for (const char* k : {"s", "m"}) {
    dm::InputEvent e;
    e.kind = dm::InputEvent::Kind::kKeyDown;
    e.key = k;
    engine_.input().Push(e);
  }
  Frame();
  EXPECT_TRUE(fs::is_regular_file(dir / "1_Tablet_Start.png"));
  EXPECT_TRUE(fs::is_regular_file(dir / "2_Tablet_Menu.png"));
  fs::remove_all(dir);
}

TEST(ScreenCaptureFlag, OnlyTheDevelopmentFlagPlacesTheKeys) {
  std::string error;
  const auto plain = dm::ParseLaunchOptions({}, error);
  const auto flagged = dm::ParseLaunchOptions({"--capture-keys"}, error);
  // Both results are dereferenced below, so the test has to stop here if either parse failed.
  ASSERT_TRUE(plain && flagged) << error;
  EXPECT_FALSE(plain->captureKeys);
  EXPECT_TRUE(flagged->captureKeys);
  EXPECT_NE(dm::LaunchHelp("").find("--capture-keys"), std::string::npos);
}

}  // namespace
}  // namespace dunmarch
