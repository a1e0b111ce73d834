/*
 * Turns key presses into screenshot requests. Update asks FileNames which table rows match this
 * frame's keys, then hands the renderer one path per name. FileNames gets the input and the screen
 * size as arguments, so its result does not depend on the component.
 */
#include "services/screen_capture.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace dunmarch {

namespace {

struct Shot {
  const char* key;
  const char* phone;
  const char* tablet;
};

// Each name starts with a slash, which is why Update can join folder and name without a separator.
constexpr Shot kShots[] = {
    {"f", "/FratureImage.png", "/FratureImage.png"},
    {"s", "/1_Phone_Start.png", "/1_Tablet_Start.png"},
    {"m", "/2_Phone_Menu.png", "/2_Tablet_Menu.png"},
    {"l", "/3_Phone_SelectLevel.png", "/3_Tablet_SelectLevel.png"},
    {"a", "/4_Phone_Level1.png", "/4_Tablet_Level1.png"},
    {"b", "/5_Phone_Level2.png", "/5_Tablet_Level2.png"},
    {"c", "/6_Phone_Level3.png", "/6_Tablet_Level3.png"},
    {"d", "/7_Phone_Level4.png", "/7_Tablet_Level4.png"},
    {"e", "/8_Phone_Level5.png", "/8_Tablet_Level5.png"},
};

}  // namespace

std::vector<std::string> screencapture::FileNames(const dm::Input& input, glm::ivec2 screen) {
  std::vector<std::string> names;
  // Guards the division below: a screen without height yields no names.
  if (screen.y <= 0) return names;
  // 1920 x 1080 gives about 1.78, a phone; 1024 x 768 gives about 1.33, a tablet.
  const bool phone = static_cast<double>(screen.x) / static_cast<double>(screen.y) >= kPhoneRatio;
  for (const Shot& s : kShots) {
    if (input.GetKeyDown(s.key)) names.emplace_back(phone ? s.phone : s.tablet);
  }
  return names;
}

void screencapture::Update() {
  const std::vector<std::string> names = FileNames(engine().input(), engine().app().screenSize());
  if (names.empty()) return;
  const std::string& folder = engine().app().persistentDataPath();
  if (folder.empty()) {
    dm::log::Warn("screenshot keys: no data folder, nothing saved");
    return;
  }
  // Written after this frame is drawn; a failure is logged there.
  for (const std::string& name : names) engine().Get<dm::Renderer>().RequestCapture(folder + name);
}

}  // namespace dunmarch
