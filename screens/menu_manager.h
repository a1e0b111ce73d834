#pragma once
// The main menu ("menu"): to the level select and the options, quit, the
// maker's page in the application store (on a phone), a credits page that any tap
// closes, and on a desktop the player's records and medals (RecordsPages).
// Back (Escape, the pad's B) on the menu itself asks whether to quit: yes
// quits as closing the window does, no or back again stays (no is the
// default, so a second Enter does not quit by surprise). While the opening
// picture shows, any tap starts the game. Left untouched for `demoAfterSeconds` it shows the demo
// battle ("demo"), when the game has one.
#include <string>

#include <glm/glm.hpp>

#include "controls/touch_screen.h"
#include "platform/core/ref.h"
#include "screens/records_pages.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class MenuManager : public TouchScreen {
 public:
  dm::Ref<dm::ScreenPicture> butStart;
  dm::Ref<dm::ScreenPicture> butOption;
  dm::Ref<dm::ScreenPicture> butService;
  dm::Ref<dm::ScreenPicture> butExit;
  dm::Ref<dm::ScreenPicture> butShare;
  dm::Ref<dm::ScreenPicture> butCredit;
  dm::Ref<dm::ScreenPicture> butLeader;
  dm::Ref<dm::ScreenPicture> butAchv;
  dm::Ref<dm::ScreenPicture> butFB;
  dm::Ref<dm::ScreenPicture> butTwitter;
  dm::Ref<dm::ScreenPicture> butMail;
  dm::ObjectRef pageCredit;
  bool creditOn = false;
  dm::ObjectRef openingStupid;
  dm::ObjectRef pageQuit;
  dm::Ref<dm::ScreenPicture> butQuitYes;
  dm::Ref<dm::ScreenPicture> butQuitNo;
  static int controlphase;
  // On a desktop the ranks and medals buttons open the player's own pages.
  RecordsPages records;

  // The maker's page in the application store (a content setting).
  std::string storeLink;

  static constexpr const char* kDemoScene = "demo";
  float demoAfterSeconds = 30.0f;
  float idleSeconds = 0.0f;  // real seconds since the last input

  void Awake() override;
  void Start() override;
  void Update() override;
  void dealcontrol() override;

  // The buttons shown now, for the keyboard's and gamepad's highlight.
  std::vector<dm::ScreenPicture*> PadTargets() override;
  // The credits page, a records page or the quit question, while open.
  const void* TopWindow() override;
  // The quit question opens on no.
  dm::ScreenPicture* DefaultButton() override;
  bool QuitAsked() const;

 private:
  bool Touched(const dm::Ref<dm::ScreenPicture>& button);
  void OpenCredits(bool open);
  void AskQuit(bool ask);
  void DealQuitQuestion();
  void CountIdle();

  bool pointerSeen_ = false;
  glm::vec2 lastPointer_{0.0f};
};

}  // namespace dunmarch
