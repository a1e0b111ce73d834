// The window's settings across restarts: the file reads back what was
// written, a damaged line keeps its default, a place on a monitor that is
// gone falls back to the middle of the first one, and the frame cap keeps
// even spacing.
#include "platform/app/display_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/app_services.h"
#include "platform/app/frame_intervals.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/log.h"

namespace dm {
namespace {

TEST(DisplaySettings, ReadBackWhatWasWrittenAndTheDefaultsAreVsyncWithoutCap) {
  const DisplaySettings fresh;
  EXPECT_TRUE(fresh.vsync);
  EXPECT_EQ(fresh.frameCap, 0);
  EXPECT_FALSE(fresh.fullscreen);
  DisplaySettings s;
  s.vsync = false;
  s.frameCap = 120;
  s.fullscreen = true;
  s.placed = true;
  s.x = -1700;
  s.y = 40;
  s.width = 1500;
  s.height = 900;
  s.monitor = "DELL U2720Q 27\"";
  std::vector<std::string> problems;
  EXPECT_EQ(DisplaySettings::FromText(s.ToText(), problems), s);
  EXPECT_TRUE(problems.empty());
}

TEST(DisplaySettings, ABadLineIsNamedAndKeepsItsDefault) {
  const std::string text =
      "vsync maybe\n"
      "frame-cap 75\n"
      "fullscreen on\n"
      "window 10 20 0 900\n"
      "window 10 20 800 600 7\n"
      "colour blue\n"
      "frame-cap 60\r\n";
  std::vector<std::string> problems;
  const DisplaySettings s = DisplaySettings::FromText(text, problems);
  EXPECT_TRUE(s.vsync);
  EXPECT_EQ(s.frameCap, 60) << "a good later line still counts";
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.placed);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("line 1"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("frame-cap 75"), std::string::npos) << problems[1];
}

TEST(DisplaySettings, AppServicesKeepChangesInTheDataFolder) {
  const std::string folder = ::testing::TempDir() + "/dm_display_settings";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  AppConfig config;
  config.dataFolder = folder;
  DisplaySettings heard;
  {
    AppServices app(config);
    app.SetDisplayListener([&](const DisplaySettings& d) { heard = d; });
    DisplaySettings d = app.display();
    d.vsync = false;
    d.frameCap = 60;
    app.ChangeDisplay(d);
  }
  EXPECT_FALSE(heard.vsync) << "the window heard the change at once";
  AppServices again(config);
  EXPECT_FALSE(again.display().vsync);
  EXPECT_EQ(again.display().frameCap, 60);
  // A folder in the file's place: the defaults, and a line in the log.
  std::filesystem::remove(folder + "/display.txt");
  std::filesystem::create_directory(folder + "/display.txt");
  log::SetQuiet(true);
  AppServices broken(config);
  log::SetQuiet(false);
  EXPECT_EQ(broken.display(), DisplaySettings{});
}

struct PlaceCase {
  const char* name;
  std::string monitor;
  int x, y, width, height;
  bool centred;
  int wantMonitor, wantX, wantY, wantWidth, wantHeight;
};

TEST(DisplaySettings, TheWindowOpensWhereItWasOnlyWhileItsMonitorIsThere) {
  const std::vector<Monitor> monitors = {{"Left", -1920, 0, 1920, 1080},
                                         {"Laptop", 0, 0, 1366, 768}};
  const PlaceCase cases[] = {
      {"on the left monitor", "Left", -1800, 100, 1500, 900, false, 0, -1800, 100, 1500, 900},
      {"monitor renamed (unplugged)", "Projector", -1800, 100, 1500, 900, true, 0, 0, 0, 1280, 720},
      {"middle off every monitor", "Laptop", 3000, 100, 800, 600, true, 0, 0, 0, 1280, 720},
      {"larger than its monitor now", "Laptop", 10, 10, 1600, 1000, false, 1, 0, 0, 1366, 768},
      {"hanging off the edge", "Laptop", 900, 300, 800, 600, false, 1, 566, 168, 800, 600},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaySettings saved;
    saved.placed = true;
    saved.monitor = c.monitor;
    saved.x = c.x;
    saved.y = c.y;
    saved.width = c.width;
    saved.height = c.height;
    log::SetQuiet(true);
    const WindowPlace p = ChooseWindowPlace(saved, monitors, 1280, 720, 640, 360);
    log::SetQuiet(false);
    EXPECT_EQ(p.centred, c.centred);
    EXPECT_EQ(p.monitor, c.wantMonitor);
    EXPECT_EQ(p.width, c.wantWidth);
    EXPECT_EQ(p.height, c.wantHeight);
    if (!c.centred) {
      EXPECT_EQ(p.x, c.wantX);
      EXPECT_EQ(p.y, c.wantY);
    }
  }
  const WindowPlace small = ChooseWindowPlace({}, {{"Tiny", 0, 0, 800, 480}}, 1280, 720, 640, 360);
  EXPECT_EQ(small.width, 800);
  EXPECT_EQ(small.height, 480);
}

TEST(FramePacer, SpacesFramesEvenlyAndCountsAgainFromALateFrame) {
  using namespace std::chrono;
  using Ms = duration<double, std::milli>;
  FramePacer pacer;
  pacer.SetCap(60);
  const FramePacer::Clock::time_point t0{};
  auto at = [&](double ms) { return t0 + duration_cast<FramePacer::Clock::duration>(Ms(ms)); };
  auto ms = [&](FramePacer::Clock::time_point p) { return Ms(p - t0).count(); };
  EXPECT_NEAR(ms(pacer.NextStart(at(0))), 0.0, 0.01);
  EXPECT_NEAR(ms(pacer.NextStart(at(5))), 16.667, 0.01) << "a quick frame waits for its time";
  // Ready a little after its time (within the slack): shown at once, and
  // the beat is kept, so small overshoots do not slow the rate.
  EXPECT_NEAR(ms(pacer.NextStart(at(33.9))), 33.9, 0.01);
  EXPECT_NEAR(ms(pacer.NextStart(at(40))), 50.0, 0.01) << "still on the 60 Hz grid";
  // Ready well after its time (but within a frame): shown at once and
  // counted from then; catching up would show the next one after 3 ms.
  EXPECT_NEAR(ms(pacer.NextStart(at(70))), 70.0, 0.01);
  EXPECT_NEAR(ms(pacer.NextStart(at(71))), 86.667, 0.01) << "a whole period after the late one";
  // A stall of several frames: counting starts from its end, no rush of frames.
  EXPECT_NEAR(ms(pacer.NextStart(at(200))), 200.0, 0.01);
  EXPECT_NEAR(ms(pacer.NextStart(at(201))), 216.667, 0.01);
  pacer.SetCap(0);
  EXPECT_NEAR(ms(pacer.NextStart(at(202))), 202.0, 0.01) << "no cap, no wait";
  pacer.SetCap(120);
  pacer.NextStart(at(300));
  EXPECT_NEAR(ms(pacer.NextStart(at(301))), 308.333, 0.01);
}

TEST(FrameIntervals, ReportsTheMedianSpreadAndLongestOfTheFramesShown) {
  using Ms = std::chrono::duration<double, std::milli>;
  auto interval = [](double ms) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(Ms(ms));
  };
  FrameIntervals none;
  EXPECT_EQ(none.PercentileMs(0.5), 0.0);
  // Five distinct intervals noted out of order: the median is the third
  // smallest (a rule rounding the rank down would give the second).
  FrameIntervals five;
  for (double ms : {12.0, 3.0, 7.0, 18.0, 9.0}) five.Note(interval(ms));
  EXPECT_EQ(five.count(), 5);
  EXPECT_NEAR(five.PercentileMs(0.5), 9.0, FrameIntervals::kBinMs);
  EXPECT_NEAR(five.PercentileMs(0.05), 3.0, FrameIntervals::kBinMs);
  EXPECT_NEAR(five.PercentileMs(1.0), 18.0, FrameIntervals::kBinMs);
  // A stall past the histogram's end still counts, and is the longest exactly.
  FrameIntervals stalled;
  const auto t0 = std::chrono::steady_clock::time_point{};
  stalled.NoteShownAt(t0);
  stalled.NoteShownAt(t0 + interval(16.7));
  stalled.NoteShownAt(t0 + interval(16.7 + 350.0));
  EXPECT_EQ(stalled.count(), 2) << "the first frame shown has nothing before it";
  EXPECT_NEAR(stalled.PercentileMs(0.5), 16.7, FrameIntervals::kBinMs);
  EXPECT_GT(stalled.PercentileMs(0.99), 199.0);
  EXPECT_NEAR(stalled.longestMs(), 350.0, 1e-6);
}

}  // namespace
}  // namespace dm
