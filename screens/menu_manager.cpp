#include "screens/menu_manager.h"

#include "controls/any_input.h"
#include "controls/control_bindings.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "screens/screen_parts.h"

namespace dunmarch {

int MenuManager::controlphase = 0;

void MenuManager::Awake() {
  controlphase = 0;
  StartTouchScreen();
}

void MenuManager::Start() {
  // The store link leads to a phone store: a desktop has no such page to
  // open, so the button is not offered there.
  if (notonmob)
    if (dm::ScreenPicture* share = butShare.get()) share->gameObject().SetActive(false);
}

void MenuManager::Update() {
  const bool back = ControlBindings::Current().Down(engine().input(), ControlBindings::kBack);
  if (QuitAsked()) {
    if (back) {
      AskQuit(false);
      return;
    }
    ReadTouches();
    return;
  }
  if (records.AnyOpen() && !engine().input().pressedThisFrame().empty()) {
    records.CloseAll();
    return;
  }
  // Back closes the credits; on the menu itself it asks whether to quit.
  if (back) {
    if (creditOn) {
      OpenCredits(false);
    } else if (pageQuit) {
      AskQuit(true);
      return;
    }
  }
  ReadTouches();
  CountIdle();
}

bool MenuManager::QuitAsked() const {
  return Shown(pageQuit);
}

void MenuManager::AskQuit(bool ask) {
  if (!pageQuit) return;  // a layout without the question quits by its button only
  ShowGroup(pageQuit, ask);
  GlobalData::Play2DSound(sounds::kClick);
}

// Only the two answers count; a press anywhere else leaves the question up.
void MenuManager::DealQuitQuestion() {
  if (touchphasetoint != 1) return;
  if (Touched(butQuitYes)) {
    Press(butQuitYes);
    GlobalData::Play2DSound(sounds::kClick);
    engine().RequestQuit();  // the run ends as closing the window ends it, saving first
  } else if (Touched(butQuitNo)) {
    Press(butQuitNo);
    AskQuit(false);
  }
}

void MenuManager::CountIdle() {
  if (!pointerSeen_) {
    pointerSeen_ = true;
    lastPointer_ = engine().input().mousePosition();
  }
  if (AnyInput(engine(), lastPointer_)) {
    idleSeconds = 0.0f;
    return;
  }
  idleSeconds += engine().time().frameTime();
  if (idleSeconds < demoAfterSeconds || !engine().HasScene(kDemoScene)) return;
  idleSeconds = 0.0f;
  engine().LoadScene(kDemoScene);
}

bool MenuManager::Touched(const dm::Ref<dm::ScreenPicture>& button) {
  return Shown(button) && isingui(*button);
}

void MenuManager::dealcontrol() {
  MapTouchPhase();
  if (QuitAsked()) {
    DealQuitQuestion();
    return;
  }
  if (touchphasetoint != 1) return;
  if (creditOn) {
    OpenCredits(false);
    return;
  }
  if (records.AnyOpen()) {
    records.CloseAll();
    return;
  }
  if (Shown(openingStupid) || Touched(butStart)) {
    Press(butStart);
    engine().LoadScene("levelselect");
    GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  if (Touched(butOption)) {
    Press(butOption);
    engine().LoadScene("option");
    GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  // The rest are tested in turn on the same touch.
  if (Touched(butExit)) engine().RequestQuit();
  if (Touched(butShare)) engine().app().OpenURL(storeLink);
  if (Touched(butCredit)) OpenCredits(true);
  const bool ranks = Touched(butLeader);
  const bool medals = Touched(butAchv);
  if (ranks || medals) GlobalData::Play2DSound(sounds::kClick);
  // A phone's buttons lead to its platform's service, which does nothing here.
  if (!notonmob) return;
  if (ranks) records.OpenRanks(engine().store());
  if (medals) records.OpenMedals(engine().store());
}

// Page and flag change together here; dealcontrol and Update trust creditOn without looking at the
// page.
void MenuManager::OpenCredits(bool open) {
  ShowGroup(pageCredit, open);
  creditOn = open;
}

const void* MenuManager::TopWindow() {
  if (QuitAsked()) return pageQuit.get();
  if (creditOn) return pageCredit.get();
  return records.OpenPage();
}

dm::ScreenPicture* MenuManager::DefaultButton() {
  return QuitAsked() ? butQuitNo.get() : nullptr;
}

std::vector<dm::ScreenPicture*> MenuManager::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  if (QuitAsked()) {
    AddShown(targets, butQuitYes);
    AddShown(targets, butQuitNo);
    return targets;
  }
  // The credits and the records pages close on any press.
  if (creditOn || records.AnyOpen()) return targets;
  for (const dm::Ref<dm::ScreenPicture>* b :
       {&butStart, &butOption, &butService, &butCredit, &butLeader, &butAchv, &butShare, &butFB,
        &butTwitter, &butMail, &butExit})
    AddShown(targets, *b);
  return targets;
}

}  // namespace dunmarch
