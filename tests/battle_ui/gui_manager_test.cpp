// The battle controls: fingers into button states and the shooting
// direction for both control sets, the larger hit areas, pressed faces, the
// weapon panel's frame-counted easing and weapon choice, the pause button,
// the ammo readout, and the HUD content laid out for the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "battle_ui/battle_hud.h"
#include "battle_ui/gui_manager.h"
#include "battle_ui/stupid_flying_weapon_but.h"
#include "controls/control_bindings.h"
#include "game/common.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "player/player.h"
#include "presentation/texture_controler.h"
#include "tests/support/recording_sound.h"
#include "tests/support/window_grace.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

// One step of the engine. The panel and the pressed faces are counted in frames, so the tests
// count calls to Frame() and not seconds.
constexpr float kFrame = 1.0f / 60.0f;
using K = dm::InputEvent::Kind;

// A plain white texture told apart by its name. The tests compare texture pointers, never pixels.
dm::TexturePtr Face(const char* name) {
  return dm::Texture::Solid(2, 2, glm::vec4(1.0f), name);
}

// A hand-laid battle screen at 1280 x 720 with both control sets, a weapon
// panel of three slots (0 owned, 1 not owned, 2 owned) and a mech whose
// slot objects show which weapon is in hand.
class GuiManagerTest : public ::testing::Test {
 protected:
  // Only the engine, the app and the sound; the screen is built by Build(), because the control
  // set has to be chosen before it.
  void SetUp() override {
    GlobalData::ResetAll();
    dm::AppConfig config;
    config.platform = dm::Platform::kAndroid;
    engine_.SetApp(std::make_unique<dm::AppServices>(config));
    sound_ = &engine_.CreateObject("sound").AddComponent<RecordingSound>();
    GlobalData::sound2D = sound_;
  }
  // The guns' shared data, the panel's fly rate and the phase are static and outlive engine_. A
  // test that ends with the panel half open would otherwise hand that state to the next one.
  void TearDown() override {
    Gun::ClearShared();
    GlobalData::ResetAll();
    GuiManager::weaponButFlyRate = 0.0f;
    GuiManager::controlphase = Common::FIGHT_STATS;
  }

  dm::ScreenPicture& Pic(const char* name, dm::GameObject* group, dm::Rect r) {
    dm::GameObject& o = engine_.CreateObject(name, group);
    return o.AddComponent<dm::ScreenPicture>(Face(name), r);
  }
  // Gives p one face for each state, both at index 0: the unpressed one is the picture's own
  // texture and the pressed one is new. Calling it twice on a picture would add a second
  // controller.
  TextureControler& Faces(dm::ScreenPicture& p) {
    TextureControler& f = p.gameObject().AddComponent<TextureControler>();
    f.unPushedTexture = {p.texture()};
    f.pushedTexture = {Face("pressed")};
    return f;
  }

  // Builds the whole screen for one control set. controlType is stored first, since GuiManager
  // reads its choice of set when it starts. The mech and panel come before the GUI, which takes
  // pointers to them, and the frame at the end lets everything start.
  void Build(int controlType) {
    GlobalData::controlType = controlType;
    BuildMech();
    dm::GameObject& set0 = engine_.CreateObject("set0");
    dm::GameObject& set1 = engine_.CreateObject("set1");
    dm::GameObject& panel = engine_.CreateObject("panel");
    BuildPanel(panel);
    gui_ = &engine_.CreateObject("gui").AddComponent<GuiManager>();
    GuiManager& g = *gui_;
    g.player = mech_;
    g.controlButSets = {&set0, &set1};
    // Set 0: the visible walk buttons sit inside larger hit areas.
    g.leftButGUI = &Pic("left", &set0, {40, 40, 100, 100});
    g.leftButLargerGUI = &Pic("leftLarge", &set0, {0, 0, 180, 220});
    g.leftButSpt = &Faces(*g.leftButGUI);
    g.rightButGUI = &Pic("right", &set0, {220, 40, 100, 100});
    // Begins at x = 180, exactly where the left area ends, so a touch on the shared edge must go
    // to one button and not to both.
    g.rightButLargerGUI = &Pic("rightLarge", &set0, {180, 0, 180, 220});
    g.rightButSpt = &Faces(*g.rightButGUI);
    g.jumpButGUI = &Pic("jump", &set0, {800, 40, 120, 120});
    g.jumpButSpt = &Faces(*g.jumpButGUI);
    g.firePadGUI = &Pic("pad", &set0, {1000, 60, 200, 200});
    // This larger area both takes the touch and gives the aim its origin. Its centre is 940 + 170
    // = 1110 and 0 + 200 = 200, while the drawn pad's centre is 1100, 160.
    g.firePadBigGUI = &Pic("padBig", &set0, {940, 0, 340, 400});
    g.changeWeaponButGUI = &Pic("weapon", &set0, {800, 200, 120, 90});
    g.changeWeaponButSpt = &Faces(*g.changeWeaponButGUI);
    // Set 1.
    g.retard_movePadGUI = &Pic("movePad", &set1, {20, 20, 300, 300});
    g.retard_fireButGUI = &Pic("fire", &set1, {1060, 40, 180, 180});
    g.retard_fireButSpt = &Faces(*g.retard_fireButGUI);
    g.retard_jumpButGUI = &Pic("jump1", &set1, {880, 40, 140, 140});
    g.retard_jumpButSpt = &Faces(*g.retard_jumpButGUI);
    g.retard_changeWeaponButGUI = &Pic("weapon1", &set1, {1080, 260, 120, 90});
    g.retard_changeWeaponButSpt = &Faces(*g.retard_changeWeaponButGUI);
    g.pauseButGUI = &Pic("pause", nullptr, {1190, 630, 70, 70});
    g.pauseButSpt = &Faces(*g.pauseButGUI);
    g.weaponGroup = &panel;
    // The four lists run in parallel: entry i of each describes the same button, and
    // weaponSelectIndex says which gun it stands for, here gun i.
    for (size_t i = 0; i < slots_.size(); ++i) {
      g.weaponSelectGUI.push_back(slots_[i]);
      g.weaponSelectSpt.push_back(slotFaces_[i]);
      g.weaponSelectButSpt.push_back(slotButtons_[i]);
      g.weaponSelectIndex.push_back(static_cast<int>(i));
    }
    dm::GameObject& pauseWindow = engine_.CreateObject("pauseWindow");
    g.pauseGroup = &pauseWindow;
    g.resumeGUI = &Pic("resume", &pauseWindow, {540, 300, 200, 80});
    pauseWindow.SetActive(false);
    // The first frame picks the visible set and caches the hit areas, so pictures moved after it
    // test whether those areas are measured again.
    engine_.RunFrame(kFrame);  // Start
  }

  // Three guns, of which slot 1 is not owned. The mech and its guns are disabled so that they act
  // only when the GUI asks, and 30 of 120 rounds gives the ammo bars a fraction of 0.25.
  void BuildMech() {
    dm::GameObject& o = engine_.CreateObject("mech");
    mech_ = &o.AddComponent<Player>();
    mech_->setEnabled(false);  // only its weapon slots take part
    for (int slot = 0; slot < 3; ++slot) {
      dm::GameObject& g = engine_.CreateObject("gun" + std::to_string(slot), &o);
      Gun& gun = g.AddComponent<Gun>();
      gun.setEnabled(false);
      gun.have = slot == 1 ? 0 : 1;
      gun.ammo = 30;
      gun.maxAmmo = 120;
      gun.hameIcon = Face("held");
      gun.selectIcon = Face("heldPressed");
      gun.noHaveIcon = Face("locked");
      mech_->gunGO.push_back(&g);
      mech_->gunSpt.push_back(&gun);
      // The active gun object is the one in hand, which is what InHand() reads; it has to agree
      // with curGunIndex below.
      g.SetActive(slot == 0);
    }
    mech_->curGunIndex = 0;
    Gun::player = mech_;
  }

  // Lays the slots out from the middle of the screen, since each is anchored at 0.5, 0.5, which is
  // 640, 360. With offsets of -300 + 220 x slot they span x 340 to 500, 560 to 720 and 780 to 940,
  // all at y 360 to 460. The taps in the tests are worked out from these numbers.
  void BuildPanel(dm::GameObject& panel) {
    dm::GameObject& start = engine_.CreateObject("start", &panel);
    start.transform().setPosition({0.5f, 0.2f, 0.0f});
    for (int slot = 0; slot < 3; ++slot) {
      dm::ScreenPicture& p =
          Pic("slot", &panel, {static_cast<float>(-300 + 220 * slot), 0, 160, 100});
      p.transform().setPosition({0.5f, 0.5f, 2.0f});
      stupidFlyingWeaponBut& b = p.gameObject().AddComponent<stupidFlyingWeaponBut>();
      b.startPos = &start;
      b.myGunIndex = slot;
      b.myTextureControler = &Faces(p);
      dm::GameObject& bar = engine_.CreateObject("bar", &p.gameObject());
      bar.AddComponent<dm::ScreenPicture>(Face("bar"), dm::Rect{0, 0, 100, 10});
      b.myAmmoBar = &bar.AddComponent<ammoBar>();
      // A maximum length of 1 makes the bar's x scale equal to the fraction of ammo left.
      b.myAmmoBar->myMaxLength = 1.0f;
      // Kept in slot order, because Build() pairs these lists with the guns by index.
      slots_.push_back(&p);
      slotFaces_.push_back(p.gameObject().GetComponent<TextureControler>());
      slotButtons_.push_back(&b);
    }
  }

  // Queues the event for the next frame. The mouse helper of the desktop tests goes through here
  // as well, with finger 0.
  void Touch(K kind, glm::vec2 at, int finger) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    e.fingerId = finger;
    engine_.input().Push(e);
  }
  // Waits for a window to settle, then lands and lifts in two separate frames. Finger 9 is an id
  // that the tests' own touches don't use, so a tap can be mixed with fingers still held down.
  void Tap(glm::vec2 at, int finger = 9) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Touch(K::kTouchDown, at, finger);
    Frame();
    Touch(K::kTouchUp, at, finger);
    Frame();
  }
  void Frame() { engine_.RunFrame(kFrame); }
  // Frames until the panel leaves `phase`.
  int FramesIn(int phase) {
    // Counts the frame on which the phase changes too. The limit of 100 turns a panel that never
    // finishes into a failed count instead of a test that hangs.
    int frames = 0;
    while (GuiManager::controlphase == phase && frames < 100) {
      Frame();
      ++frames;
    }
    return frames;
  }
  bool InHand(int slot) const { return mech_->gunGO[static_cast<size_t>(slot)]->activeSelf(); }

  dm::Engine engine_;
  RecordingSound* sound_ = nullptr;
  Player* mech_ = nullptr;
  GuiManager* gui_ = nullptr;
  std::vector<dm::ScreenPicture*> slots_;
  std::vector<TextureControler*> slotFaces_;
  std::vector<stupidFlyingWeaponBut*> slotButtons_;
};

TEST_F(GuiManagerTest, StartShowsTheChosenSetAndCachesTheLargerHitAreas) {
  Build(0);
  EXPECT_EQ(gui_->controlButSetType, 0);
  EXPECT_TRUE(gui_->controlButSets[0]->activeInHierarchy());
  EXPECT_FALSE(gui_->controlButSets[1]->activeInHierarchy());
  // The cached area is the larger one, from 0, 0, and not the visible button's 40, 40, 100, 100.
  EXPECT_EQ(gui_->leftButRect, (dm::Rect{0, 0, 180, 220}));
  EXPECT_EQ(gui_->firePadRect, (dm::Rect{940, 0, 340, 400}));
  EXPECT_FALSE(gui_->weaponGroup->activeSelf()) << "the panel waits hidden";
}

TEST_F(GuiManagerTest, TwoFingersWalkAndAimInTheSameFrame) {
  Build(0);
  // Both fingers land before the one frame, so each has to be matched to its own control by its id
  // and position.
  Touch(K::kTouchDown, {60, 60}, 1);
  Touch(K::kTouchDown, {1150, 200}, 2);
  Frame();
  // Button states are 1 on landing, 2 while held, 3 on the lift and 0 otherwise. They are worked
  // out anew each frame, so a reader that skips a frame misses the 1 or the 3.
  EXPECT_EQ(gui_->leftBut, 1);
  EXPECT_EQ(gui_->rightBut, 0);
  EXPECT_EQ(gui_->shootDir, glm::vec3(1150 - 1110, 200 - 200, 0)) << "from the pad's centre";
  Frame();
  EXPECT_EQ(gui_->leftBut, 2) << "held";
  // Lifting on the pad still aims in that frame.
  Touch(K::kTouchUp, {1000, 100}, 2);
  Frame();
  // 1000 - 1110 = -110 and 100 - 200 = -100: the place of the lift is used, not the last place
  // held.
  EXPECT_EQ(gui_->shootDir, glm::vec3(-110, -100, 0));
  Frame();
  EXPECT_EQ(gui_->shootDir, glm::vec3(0.0f)) << "no finger on the pad: zero";
  EXPECT_EQ(gui_->leftBut, 2);
  Touch(K::kTouchUp, {60, 60}, 1);
  Frame();
  EXPECT_EQ(gui_->leftBut, 3) << "lifted";
  Frame();
  EXPECT_EQ(gui_->leftBut, 0) << "states last one frame";
}

// The left and bottom edges belong to an area, the right and top edges do not. That is why 180,
// 100 presses right alone and 100, 220 presses nothing.
TEST_F(GuiManagerTest, HitAreasFollowTheirEdgesAndTheirOrder) {
  Build(0);
  struct Case {
    glm::vec2 at;
    int left, right, jump;
    bool aims;
  };
  const Case cases[] = {
      {{0, 0}, 1, 0, 0, false},  // the larger area's corner, outside the visible button
      {{179.9f, 219.9f}, 1, 0, 0, false},
      {{180, 100}, 0, 1, 0, false},  // left area's right edge is the right area's left edge
      {{100, 220}, 0, 0, 0, false},  // top edge: outside
      {{800, 40}, 0, 0, 1, false},
      {{940, 399.9f}, 0, 0, 0, true},  // the big pad area, far from the drawn pad
      {{939.9f, 100}, 0, 0, 0, false},
  };
  // Each case uses a new finger id and lifts it before the next one, so a held state can't leak
  // from case to case. The id goes up on the lift, which keeps landing and lift on the same
  // finger.
  int finger = 1;
  for (const Case& c : cases) {
    Touch(K::kTouchDown, c.at, finger);
    Frame();
    EXPECT_EQ(gui_->leftBut, c.left) << c.at.x << "," << c.at.y;
    EXPECT_EQ(gui_->rightBut, c.right) << c.at.x << "," << c.at.y;
    EXPECT_EQ(gui_->jumpBut, c.jump) << c.at.x << "," << c.at.y;
    EXPECT_EQ(gui_->shootDir != glm::vec3(0.0f), c.aims) << c.at.x << "," << c.at.y;
    Touch(K::kTouchUp, c.at, finger++);
    Frame();
  }
}

TEST_F(GuiManagerTest, SlidingOntoJumpHoldsItAndSlidingOntoTheWeaponButtonDoesNothing) {
  Build(0);
  // Lands on the fire pad, so the finger reaches the jump button as a move and never as a landing.
  Touch(K::kTouchDown, {1100, 150}, 1);
  Frame();
  Touch(K::kTouchMove, {850, 100}, 1);
  Frame();
  EXPECT_EQ(gui_->jumpBut, 2) << "held, which the controller does not jump on";
  Touch(K::kTouchMove, {850, 250}, 1);
  Frame();
  // The weapon button answers to landings alone, so neither the panel nor the click sound may
  // follow from the slide.
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_TRUE(sound_->played.empty());
}

TEST_F(GuiManagerTest, PressedFacesLastTwoFramesAfterAHoldAndFiveAfterATap) {
  Build(0);
  TextureControler& left = *gui_->leftButSpt;
  // One frame for the landing and one held, so that the lift ends a real hold; a release in the
  // landing frame would be a tap.
  Touch(K::kTouchDown, {60, 60}, 1);
  Frame();
  Frame();
  Touch(K::kTouchUp, {60, 60}, 1);
  Frame();
  int frames = 0;
  // Counts from the frame after the lift until the face is released, with 20 as a stop in case it
  // never is.
  while (left.bePushedInfo > 0 && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(gui_->leftButGUI->texture(), left.unPushedTexture[0]);

  // The finger is never lifted here, so the five frames come from the landing itself and not from
  // how long the button is held.
  Touch(K::kTouchDown, {850, 250}, 2);  // opens the panel: a five-frame press
  Frame();
  EXPECT_EQ(gui_->changeWeaponButGUI->texture(), gui_->changeWeaponButSpt->pushedTexture[0]);
  frames = 0;
  while (gui_->changeWeaponButSpt->bePushedInfo > 0 && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 5);
}

TEST_F(GuiManagerTest, PanelOpensInEighteenFramesTakesAnOwnedWeaponAndClosesInEighteen) {
  Build(0);
  Touch(K::kTouchDown, {850, 250}, 1);
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::SHOW_WEAPON_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(gui_->weaponGroup->activeSelf());
  EXPECT_TRUE(slots_[0]->gameObject().activeInHierarchy()) << "opening shows the buttons again";
  EXPECT_EQ(sound_->played, std::vector<std::string>{sounds::kClick});
  const float afterFirst = GuiManager::weaponButFlyRate;
  // The first easing step has already run in the frame that opened the panel, so that frame must
  // be added to the count that follows.
  EXPECT_NEAR(afterFirst, 0.12f, 1e-6f);
  EXPECT_EQ(FramesIn(Common::SHOW_WEAPON_STATS) + 1, GuiManager::kPanelFrames);
  EXPECT_EQ(GuiManager::controlphase, Common::CHANGE_WEAPON_STATS);
  // Compared exactly: the easing has to finish on 1 itself, because the slots' final places are
  // derived from it.
  EXPECT_EQ(GuiManager::weaponButFlyRate, 1.0f);
  Frame();  // the buttons place themselves before the panel eases
  EXPECT_EQ(slots_[2]->transform().position(), glm::vec3(0.5f, 0.5f, 2.0f)) << "at its place";
  EXPECT_NEAR(slots_[2]->gameObject().GetComponentInChildren<ammoBar>()->transform().localScale().x,
              0.25f, 1e-6f)
      << "30 of 120 rounds";

  Touch(K::kTouchUp, {850, 250}, 1);
  // The point is 790, 370, just inside slot 2, which spans 780 to 940 by 360 to 460.
  Tap({640 + 140 + 10, 360 + 10});  // slot 2
  EXPECT_FALSE(InHand(0));
  EXPECT_TRUE(InHand(2));
  EXPECT_EQ(mech_->curGunIndex, 2);
  // The weapon button on the HUD takes over the new gun's two icons, so it shows what is now in
  // hand.
  EXPECT_EQ(gui_->changeWeaponButSpt->unPushedTexture[0], mech_->gunSpt[2]->hameIcon);
  EXPECT_EQ(gui_->changeWeaponButSpt->pushedTexture[0], mech_->gunSpt[2]->selectIcon);
  EXPECT_EQ(slotFaces_[2]->bePushedInfo, 4) << "pressed for five frames, one gone";
  EXPECT_EQ(GuiManager::controlphase, Common::CLOSE_WEAPON_STATS);
  // The tap took two frames of the closing: its landing, and the lift.
  EXPECT_EQ(FramesIn(Common::CLOSE_WEAPON_STATS) + 2, GuiManager::kPanelFrames);
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_EQ(GuiManager::weaponButFlyRate, 0.0f);
  // The fight stays frozen until the panel has gone completely; time runs again only together with
  // the return to the fight.
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_FALSE(gui_->weaponGroup->activeSelf());
}

TEST_F(GuiManagerTest, AnUnownedWeaponKeepsThePanelOpenAndATapOutsideClosesIt) {
  Build(0);
  Tap({850, 250});
  FramesIn(Common::SHOW_WEAPON_STATS);
  ASSERT_EQ(GuiManager::controlphase, Common::CHANGE_WEAPON_STATS);
  EXPECT_EQ(slots_[1]->texture(), mech_->gunSpt[1]->noHaveIcon) << "not owned";
  EXPECT_EQ(slotFaces_[1]->pushedTexture[0], mech_->gunSpt[1]->noHaveIcon);
  // Dropped so that the next check counts the click of the tap on the locked slot and not the one
  // that opened the panel.
  sound_->played.clear();
  // The point is 570, 370, inside slot 1, which spans 560 to 720. It has to be told apart from a
  // tap outside every slot, because that one closes the panel.
  Tap({640 - 80 + 10, 360 + 10});  // slot 1, not owned
  EXPECT_EQ(GuiManager::controlphase, Common::CHANGE_WEAPON_STATS);
  EXPECT_TRUE(InHand(0));
  EXPECT_EQ(sound_->played, std::vector<std::string>{sounds::kClick}) << "every landing clicks";
  // Far from the three slots: it closes the panel and keeps the gun in hand.
  Tap({100, 650});
  EXPECT_EQ(GuiManager::controlphase, Common::CLOSE_WEAPON_STATS);
  EXPECT_TRUE(InHand(0));
  EXPECT_EQ(mech_->curGunIndex, 0);
}

TEST_F(GuiManagerTest, ControlSetOneSteersAimsAndTapsOnlyOnLanding) {
  Build(1);
  EXPECT_FALSE(gui_->controlButSets[0]->activeInHierarchy());
  // 70 - 170 = -100 with no height difference, so shootDir is expected to be -100, 0. This set
  // reports its steering through shootDir.
  Touch(K::kTouchDown, {70, 170}, 1);    // move pad, left of its centre
  Touch(K::kTouchDown, {1100, 100}, 2);  // fire
  Touch(K::kTouchDown, {900, 60}, 3);    // jump
  Touch(K::kTouchDown, {1100, 300}, 4);  // next weapon
  Frame();
  EXPECT_EQ(gui_->shootDir, glm::vec3(-100, 0, 0));
  EXPECT_EQ(gui_->retard_fireBut, 1);
  EXPECT_EQ(gui_->retard_jumpBut, 1);
  EXPECT_EQ(gui_->retard_changeWeaponBut, 1);
  Frame();
  EXPECT_EQ(gui_->retard_fireBut, 2);
  EXPECT_EQ(gui_->retard_jumpBut, 0) << "jump and weapon only on the landing frame";
  EXPECT_EQ(gui_->retard_changeWeaponBut, 0);
  // The lifts come at 0, 0, away from the buttons the fingers were on. Two frames follow because
  // the lift is still reported in the first one.
  for (int finger = 1; finger <= 4; ++finger) Touch(K::kTouchUp, {0, 0}, finger);
  Frame();
  Frame();
  EXPECT_EQ(gui_->shootDir, glm::vec3(0.0f));
  EXPECT_EQ(gui_->retard_fireBut, 0);
}

TEST_F(GuiManagerTest, PauseFreezesTheFightUntilResumed) {
  Build(0);
  Tap({1200, 650});
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(gui_->pauseGroup->activeSelf());
  // Finger 1 is kept apart from the tap's finger 9 and lifted before resuming, so it can't be
  // taken for a held walk afterwards.
  Touch(K::kTouchDown, {60, 60}, 1);
  Frame();
  EXPECT_EQ(gui_->leftBut, 0) << "the controls are dead while paused";
  Touch(K::kTouchUp, {60, 60}, 1);
  Frame();
  // Inside the resume button, which spans 540 to 740 by 300 to 380.
  Tap({600, 320});
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_FALSE(gui_->pauseGroup->activeSelf());
}

TEST_F(GuiManagerTest, EscapePausesTheFightAndResumesIt) {
  Build(0);
  // Sends the key going down but never up, and leaves no settling frames. Each press must still
  // count as new and act in its own frame.
  const auto escape = [this] {
    dm::InputEvent e;
    e.kind = K::kKeyDown;
    e.key = "escape";
    engine_.input().Push(e);
    Frame();
  };
  escape();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  escape();
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
}

TEST_F(GuiManagerTest, HitAreasFollowTheWindowWhenItChangesSize) {
  Build(0);
  // Anchors the pad at half the screen's width after its area was cached, so its place now depends
  // on the window size.
  gui_->firePadBigGUI->transform().setPosition({0.5f, 0.0f, 0.0f});
  engine_.app().setScreenSize({1600, 900});
  // On a screen 1600 wide the pad starts at 800 + 940 = 1740, so 1741 is inside it. The area
  // cached in Build() ended at 1280, so this touch aims only if the area has been measured again.
  Touch(K::kTouchDown, {800 + 940 + 1, 10}, 1);
  Frame();
  EXPECT_NE(gui_->shootDir, glm::vec3(0.0f));
}

// The ammo readout through the battle manager.
TEST(GuiManagerAmmoReadout, ChangeBulletTextShowsUnlimitedEmptyAndCounts) {
  dm::Engine engine;
  engine.SetApp(std::make_unique<dm::AppServices>(dm::AppConfig{}));
  engine.BeginBatch();
  GameManager& manager = engine.CreateObject("manager").AddComponent<GameManager>();
  manager.levelDiffDatas = {LevelDiffData{}};
  engine.EndBatch();
  dm::ScreenText& text = engine.CreateObject("count").AddComponent<dm::ScreenText>("?");
  dm::GameObject& barObject = engine.CreateObject("bar");
  barObject.AddComponent<dm::ScreenPicture>(nullptr, dm::Rect{0, 0, 200, 12});
  ammoBar& bar = barObject.AddComponent<ammoBar>();
  bar.myMaxLength = 1.0f;
  manager.bulletCountText = &text;
  manager.playerUsingWeaponAmmoBarSpt = &bar;
  // A count of -1 stands for unlimited: no text and a bar of 198. On the 200-pixel bar, 25 of 100
  // gives 0.25 x 200 = 50. Half rounds are shown as such, and 0 of 0 must give an empty bar and
  // not the result of dividing by zero.
  struct Case {
    float count, maxAmmo;
    const char* shown;
    float width;
  };
  for (Case c : {Case{-1, 30, "", 198}, Case{0, 30, "0", 0}, Case{25, 100, "25", 50},
                 Case{12.5f, 50, "12.5", 50}, Case{0, 0, "0", 0}}) {
    manager.ChangeBulletText(c.count, c.maxAmmo);
    EXPECT_EQ(text.text(), c.shown) << c.count;
    EXPECT_NEAR(barObject.GetComponent<dm::ScreenPicture>()->pixelInset().width, c.width, 1e-3f)
        << c.count << " of " << c.maxAmmo;
  }
}

// The HUD content: both sets laid out so every control can be reached.
class GuiManagerContent : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(GuiManagerContent, BothSetsFitTheScreenAndNoControlHidesAnother) {
  BattleHudLayout layout;
  dm::ContentCheck check;
  // Asserted, because every later check reads the layout; the report says what in the content was
  // refused.
  ASSERT_TRUE(BattleHudLayout::Load(ContentPath("ui/battle_hud.json"), layout, check))
      << check.Report();
  // Each set gets its own engine, since the choice is read from GlobalData when the HUD starts. It
  // therefore has to be stored before BuildBattleHud and the first frame.
  for (int set = 0; set < 2; ++set) {
    GlobalData::ResetAll();
    GlobalData::controlType = set;
    dm::Engine engine;
    dm::AppConfig config;
    config.screenSize = GetParam();
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    GameManager& manager = engine.CreateObject("manager").AddComponent<GameManager>();
    GuiManager& gui = *BuildBattleHud(engine, layout, manager, nullptr).gui;
    engine.RunFrame(kFrame);
    const dm::Rect screen{0, 0, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)};
    // The width test rejects a rectangle that was never filled in; an empty one at 0, 0 would
    // otherwise count as being on the screen. Touching the screen's edge is allowed.
    auto inside = [&](const dm::Rect& r) {
      return r.width > 0 && r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
             r.y + r.height <= screen.height;
    };
    // Strict comparisons, so areas that merely share an edge don't overlap: 0 to 180 and 180 to
    // 360 are clear of each other.
    auto overlap = [](const dm::Rect& a, const dm::Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
             b.y < a.y + a.height;
    };
    EXPECT_TRUE(inside(gui.pauseButRect));
    std::vector<dm::Rect> taps;
    // The fire pad is left out of taps. It is held clear of the pause button and the top bar, but
    // not compared with the other four controls.
    if (set == 0) {
      taps = {gui.leftButRect, gui.rightButRect, gui.jumpButRect, gui.changeWeaponButRect};
      EXPECT_TRUE(inside(gui.firePadRect));
      EXPECT_FALSE(overlap(gui.pauseButRect, gui.firePadRect)) << "the pad would swallow pause";
      EXPECT_FALSE(overlap(gui.changeWeaponButRect, gui.jumpButRect));
      EXPECT_EQ(gui.weaponSelectGUI.size(), gui.weaponSelectIndex.size());
      EXPECT_GE(gui.weaponSelectGUI.size(), 5u) << "the starting slot 4 is in the panel";
    } else {
      taps = {gui.retard_movePadRect, gui.retard_fireButRect, gui.retard_jumpButRect,
              gui.retard_changeWeaponButRect};
    }
    // Each window's buttons are on the screen and clear of each other.
    const std::vector<std::vector<dm::Ref<dm::ScreenPicture>>> windows = {
        {gui.resumeGUI, gui.exitGUI},
        {gui.exitYesGUI, gui.exitNoGUI},
        {gui.reviveGUI, gui.returnGUI, gui.closeGUI}};
    // A window is compared with itself only, each button against the ones before it. Buttons of
    // different windows may share a place, because the phase decides which window takes the touch.
    for (size_t w = 0; w < windows.size(); ++w) {
      for (size_t i = 0; i < windows[w].size(); ++i) {
        ASSERT_TRUE(windows[w][i]) << "window " << w << " button " << i;
        const dm::Rect r = windows[w][i]->GetScreenRect();
        EXPECT_TRUE(inside(r)) << "window " << w << " button " << i;
        for (size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(overlap(r, windows[w][j]->GetScreenRect()))
              << "window " << w << " buttons " << i << ", " << j;
        }
      }
    }
    EXPECT_TRUE(inside(gui.helpShower->GetScreenRect())) << "the help page fits the screen";
    // The top bar's panels keep clear of each other and of every control.
    std::vector<dm::Rect> bar = {gui.pauseButRect};
    // These are found by the ids the layout gives them, so renaming one there has to be followed
    // here.
    for (const char* id : {"hpFrame", "shieldFrame", "progressPanel", "ammoPanel"}) {
      dm::GameObject* o = engine.FindObject(id);
      ASSERT_NE(o, nullptr) << id;
      bar.push_back(o->GetComponent<dm::ScreenPicture>()->GetScreenRect());
    }
    std::vector<dm::Rect> controls = taps;
    // The pad joins the list used against the top bar and for the minimum size, which leaves taps
    // itself unchanged for the overlap checks.
    if (set == 0) controls.push_back(gui.firePadRect);
    for (size_t i = 0; i < bar.size(); ++i) {
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(overlap(bar[i], bar[j])) << "bar " << i << ", " << j;
      for (size_t c = 0; c < controls.size(); ++c)
        EXPECT_FALSE(overlap(bar[i], controls[c]))
            << "set " << set << " bar " << i << ", control " << c;
    }
    // However small the window, a finger still finds every control.
    for (const dm::Rect& r : controls) {
      // minTouchPixels is a fixed floor while the rest scales with the window, so the smallest
      // screens are the ones most likely to break this.
      EXPECT_GE(r.width, layout.minTouchPixels);
      EXPECT_GE(r.height, layout.minTouchPixels);
    }
    EXPECT_GE(gui.pauseButRect.width, layout.minTouchPixels);
    for (size_t i = 0; i < taps.size(); ++i) {
      EXPECT_TRUE(inside(taps[i])) << "set " << set << " control " << i;
      EXPECT_FALSE(overlap(taps[i], gui.pauseButRect)) << "set " << set << " control " << i;
      for (size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(overlap(taps[i], taps[j])) << "set " << set << " controls " << i << ", " << j;
      }
    }
  }
  // This fixture has no TearDown of its own, so the shared settings and the phase are put back
  // here.
  GlobalData::ResetAll();
  GuiManager::controlphase = Common::FIGHT_STATS;
}

// Seven 16:9 sizes from 640 x 360 up to 3840 x 2160, and one window taller than it is wide, where
// controls placed by width are the most crowded.
INSTANTIATE_TEST_SUITE_P(GuiManagerScreens, GuiManagerContent,
                         ::testing::Values(glm::ivec2(640, 360), glm::ivec2(800, 450),
                                           glm::ivec2(960, 540), glm::ivec2(1280, 720),
                                           glm::ivec2(1920, 1080), glm::ivec2(2560, 1440),
                                           glm::ivec2(3840, 2160), glm::ivec2(700, 900)));

// The desktop player: the mouse stands in for the finger, the keyboard walks,
// jumps, pauses and changes weapon, and a camera puts the mech on screen.
class DesktopControlsTest : public GuiManagerTest {
 protected:
  // The camera has to exist for the aim, which starts from where the mech appears on the screen.
  // 720 pixels over 10 units of height give 72 a unit, so 2, -1 lands at 640 + 144 = 784 and 360 -
  // 72 = 288.
  void BuildDesktop(int controlType) {
    dm::GameObject& eye = engine_.CreateObject("camera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<dm::Camera>();  // 5 units up: 72 pixels a unit at 1280 x 720
    Build(controlType);
    // Set by hand because the fixture runs as Android; with it the keyboard, mouse and pad are
    // taken as controls.
    gui_->notonmob = true;
    mech_->transform().setPosition({2.0f, -1.0f, 0.0f});  // on screen at (784, 288)
  }
  void Key(K kind, const char* name) {
    dm::InputEvent e;
    e.kind = kind;
    e.key = name;
    engine_.input().Push(e);
  }
  // Hides the inherited Tap that takes a point, so in the desktop tests Tap means a key and
  // pointer clicks go through Mouse(). The key goes down and up within one frame, so the press has
  // to be noticed even though the key is no longer held when the frame runs.
  void Tap(const char* name) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Key(K::kKeyDown, name);
    Key(K::kKeyUp, name);
    Frame();
  }
  void Mouse(K kind, glm::vec2 at) { Touch(kind, at, 0); }
};

TEST_F(DesktopControlsTest, KeysWalkWhileTheMouseAimsFromTheMechAndFires) {
  BuildDesktop(GuiManager::kDesktopControls);
  Key(K::kKeyDown, "d");
  // 884 - 784 = 100 and 388 - 288 = 100. The aim is taken from the mech and not from a pad's
  // centre.
  Mouse(K::kMouseDown, {884, 388});
  Frame();
  // A key gives the held state, 2, at once; there is no landing state as there is with a finger.
  EXPECT_EQ(gui_->rightBut, 2);
  EXPECT_EQ(gui_->leftBut, 0);
  EXPECT_FLOAT_EQ(gui_->shootDir.x, 100.0f);
  EXPECT_FLOAT_EQ(gui_->shootDir.y, 100.0f);
  // Moves with the button still down, so the aim follows and the fire goes on: 684 - 784 = -100,
  // level with the mech.
  Mouse(K::kMouseMove, {684, 288});
  Frame();
  EXPECT_EQ(gui_->rightBut, 2) << "a held key walks on without new events";
  EXPECT_FLOAT_EQ(gui_->shootDir.x, -100.0f);
  EXPECT_FLOAT_EQ(gui_->shootDir.y, 0.0f);
  Key(K::kKeyUp, "d");
  Mouse(K::kMouseUp, {684, 288});
  Frame();
  EXPECT_EQ(gui_->rightBut, 0);
  EXPECT_EQ(gui_->shootDir, glm::vec3(0.0f)) << "the button let go stops firing";
  // Jumps are edge-triggered: holding the key jumps once.
  Key(K::kKeyDown, "space");
  Frame();
  EXPECT_EQ(gui_->jumpBut, 1);
  Frame();
  EXPECT_EQ(gui_->jumpBut, 0);
  // The pause button still answers the mouse, and that click does not fire.
  Mouse(K::kMouseDown, {1220, 660});
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  // The click has to be used up by the pause button. Otherwise the mech would fire towards the
  // corner of the screen in the frame that pauses.
  EXPECT_EQ(gui_->shootDir, glm::vec3(0.0f));
}

TEST_F(DesktopControlsTest, AClickShorterThanAFrameOnJumpStillJumpsOnce) {
  BuildDesktop(0);
  // Down and up arrive in the same frame. Looking just at whether the button is held would miss
  // the click, so the landing itself has to be remembered for that frame.
  Mouse(K::kMouseDown, {860, 100});
  Mouse(K::kMouseUp, {860, 100});
  Frame();
  EXPECT_EQ(gui_->jumpBut, 1);
  Frame();
  EXPECT_EQ(gui_->jumpBut, 0);
}

TEST_F(DesktopControlsTest, SlotKeysWheelAndQETakeOnlyOwnedWeapons) {
  BuildDesktop(GuiManager::kDesktopControls);
  // Guns 0 and 2 are owned. From 2, e wraps round to 0, and from 0 it skips 1 and reaches 2. With
  // two owned guns either direction leads to the other one, so these cases prove the skipping and
  // the wrapping, not which way the wheel goes.
  struct Case {
    const char* key;  // or nullptr for a wheel turn
    float wheel;
    int inHand;
  };
  for (Case c : {Case{"3", 0, 2}, Case{"2", 0, 2},  // slot 2 is not bought
                 Case{"e", 0, 0}, Case{"e", 0, 2}, Case{"q", 0, 0}, Case{nullptr, -1, 2},
                 Case{nullptr, 1, 0}, Case{"1", 0, 0}}) {
    if (c.key != nullptr) {
      Tap(c.key);
    } else {
      dm::InputEvent e;
      e.kind = K::kMouseWheel;
      // A wheel turn travels in the event's y position; there is no separate field for it here.
      e.position.y = c.wheel;
      engine_.input().Push(e);
      Frame();
    }
    EXPECT_EQ(mech_->curGunIndex, c.inHand) << (c.key ? c.key : "wheel");
    EXPECT_TRUE(InHand(c.inHand));
    EXPECT_FALSE(InHand(1));
  }
}

TEST_F(DesktopControlsTest, EscapeAndPPauseEnterResumesAndEscapeBacksOutOfTheExitQuestion) {
  BuildDesktop(GuiManager::kDesktopControls);
  dm::GameObject& confirm = engine_.CreateObject("confirm");
  gui_->exitConfirmGroup = &confirm;
  Tap("p");
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  Tap("return");
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  Tap("escape");
  // The question is opened by hand, phase and window together, as its button would leave them.
  // Escape has to step back one window at a time, to the pause and not straight to the fight.
  GuiManager::controlphase = Common::IS_EXIT_STATS;
  confirm.SetActive(true);
  Tap("escape");
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_FALSE(confirm.activeSelf());
  // Keys of the fight do nothing while paused.
  Tap("3");
  EXPECT_EQ(mech_->curGunIndex, 0);
}

// A gamepad through the same events the window sends.
class GamepadControlsTest : public DesktopControlsTest {
 protected:
  // For buttons key holds the name and value stays 0; for axes key names the axis and position.x
  // carries its reading. A reading stays in force until another event for that axis replaces it.
  void Pad(K kind, const char* name = "", float value = 0.0f) {
    dm::InputEvent e;
    e.kind = kind;
    e.key = name;
    e.position.x = value;
    engine_.input().Push(e);
  }
};

TEST_F(GamepadControlsTest, SticksWalkAndAimThroughTheirDeadZonesAndTheTriggerFires) {
  BuildDesktop(GuiManager::kDesktopControls);
  Pad(K::kPadConnected);
  Pad(K::kPadAxis, "leftx", 0.2f);  // a drifting stick, inside its dead zone
  Frame();
  EXPECT_EQ(gui_->rightBut, 0);
  Pad(K::kPadAxis, "leftx", -0.9f);
  Frame();
  EXPECT_EQ(gui_->leftBut, 2);
  Pad(K::kPadAxis, "righttrigger", 1.0f);
  Frame();
  // The left stick is still at -0.9 from before, so with no aim yet the shot goes to the left.
  EXPECT_LT(gui_->shootDir.x, 0.0f) << "never aimed: fires the way it walks";
  EXPECT_EQ(gui_->shootDir.y, 0.0f);
  Pad(K::kPadAxis, "rightx", 0.0f);
  Pad(K::kPadAxis, "righty", 0.9f);  // straight up
  Frame();
  EXPECT_EQ(gui_->shootDir.x, 0.0f);
  EXPECT_GT(gui_->shootDir.y, 0.0f);
  // Centring the stick must not stop the fire or reset its direction, because the trigger alone
  // decides whether shots are fired.
  Pad(K::kPadAxis, "righty", 0.0f);
  Frame();
  EXPECT_GT(gui_->shootDir.y, 0.0f) << "the stick let go keeps its last aim";
  Pad(K::kPadAxis, "righttrigger", 0.3f);
  Frame();
  EXPECT_EQ(gui_->shootDir, glm::vec3(0.0f)) << "a trigger under half is let go";
  Pad(K::kPadButtonDown, "a");
  // The right shoulder goes from gun 0 past the unowned slot 1 to gun 2.
  Pad(K::kPadButtonDown, "rightshoulder");
  Frame();
  EXPECT_EQ(gui_->jumpBut, 1);
  EXPECT_EQ(mech_->curGunIndex, 2) << "the next owned weapon";
  Frame();
  EXPECT_EQ(gui_->jumpBut, 0) << "a held A jumps once";
}

TEST_F(GamepadControlsTest, StartPausesAResumesWithoutJumpingAndUnpluggingPauses) {
  BuildDesktop(GuiManager::kDesktopControls);
  Pad(K::kPadConnected);
  Pad(K::kPadButtonDown, "start");
  Pad(K::kPadButtonUp, "start");
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  // The pause window has just opened and needs to settle before it takes the press.
  for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
  Pad(K::kPadButtonDown, "a");
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  // The same button means resume in the window and jump in the fight. The press has to be spent on
  // the window, or the mech would jump in the frame that resumes.
  EXPECT_EQ(gui_->jumpBut, 0) << "the press that resumed is not a jump";
  Pad(K::kPadButtonUp, "a");
  Pad(K::kPadAxis, "leftx", 1.0f);
  Frame();
  EXPECT_EQ(gui_->rightBut, 2);
  // Unplugged with the stick pushed fully right and no event to centre it, so the last reading has
  // to be thrown away, as the final check shows.
  Pad(K::kPadDisconnected);
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  Pad(K::kPadButtonDown, "b");
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS) << "B backs out of the pause";
  Frame();
  EXPECT_EQ(gui_->rightBut, 0) << "the unplugged stick no longer walks";
}

TEST_F(GamepadControlsTest, TheMovePadSetSteersWithTheLeftStick) {
  BuildDesktop(1);
  // The stick takes the place of a finger on the move pad, so it shows in shootDir; the trigger
  // shows as a held fire button, 2.
  Pad(K::kPadAxis, "leftx", -1.0f);
  Pad(K::kPadAxis, "righttrigger", 1.0f);
  Frame();
  EXPECT_LT(gui_->shootDir.x, 0.0f);
  EXPECT_EQ(gui_->retard_fireBut, 2);
}

TEST_F(DesktopControlsTest, LosingFocusPausesAndTheFightWaitsForTheResume) {
  BuildDesktop(GuiManager::kDesktopControls);
  Key(K::kKeyDown, "d");
  Frame();
  ASSERT_EQ(gui_->rightBut, 2);
  dm::InputEvent lost;
  lost.kind = K::kFocusLost;
  // No key-up for d follows: a window without focus does not hear of the release. Losing focus
  // therefore has to let go of held keys itself, or the mech would walk on after the resume.
  engine_.input().Push(lost);
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(gui_->pauseGroup->activeSelf()) << "the pause window is open";
  dm::InputEvent back;
  back.kind = K::kFocusGained;
  engine_.input().Push(back);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "coming back does not resume";
  Tap("return");
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  Frame();
  EXPECT_EQ(gui_->rightBut, 0) << "the key held when focus went is let go";
}

TEST_F(DesktopControlsTest, ReboundKeysReplaceTheDefaults) {
  // SetInputs replaces the action's whole list. That is why d stops walking and escape stops
  // pausing, instead of working beside the new keys.
  ControlBindings::Current().SetInputs(ControlBindings::kWalkRight, {"l"});
  ControlBindings::Current().SetInputs(ControlBindings::kPause, {"f5", "pad:back"});
  BuildDesktop(GuiManager::kDesktopControls);
  Key(K::kKeyDown, "d");
  Key(K::kKeyDown, "l");
  Frame();
  EXPECT_EQ(gui_->rightBut, 2) << "l walks";
  // d is still held at this point, so the 0 expected next proves that it has lost its meaning.
  Key(K::kKeyUp, "l");
  Frame();
  EXPECT_EQ(gui_->rightBut, 0) << "d no longer does";
  Tap("escape");
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  Tap("f5");
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
}

TEST_F(GamepadControlsTest, TheDPadStepsThroughAWindowsButtonsAndATapsTheHighlightedOne) {
  BuildDesktop(GuiManager::kDesktopControls);
  // Placed at y 180, beneath resume at 300, which is what makes it the next button downwards. In
  // the other window yes and no stand side by side, so there the step is to the right.
  gui_->exitGUI = &Pic("exit", gui_->pauseGroup.get(), {540, 180, 200, 80});
  dm::GameObject& confirm = engine_.CreateObject("confirm");
  gui_->exitConfirmGroup = &confirm;
  gui_->exitYesGUI = &Pic("yes", &confirm, {400, 300, 200, 80});
  gui_->exitNoGUI = &Pic("no", &confirm, {700, 300, 200, 80});
  confirm.SetActive(false);
  // Down and up in one frame, so every press moves the focus by at most one button.
  auto press = [&](const char* button) {
    Pad(K::kPadButtonDown, button);
    Pad(K::kPadButtonUp, button);
    Frame();
  };
  press("dpdown");
  // The focus belongs to a window. In the fight it has to be null, so that A there stays free for
  // the jump.
  EXPECT_EQ(gui_->padFocus(), nullptr) << "nothing to step through in the fight";
  press("start");
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
  EXPECT_EQ(gui_->padFocus(), gui_->resumeGUI.get()) << "the window opens on its default";
  press("dpdown");
  EXPECT_EQ(gui_->padFocus(), gui_->exitGUI.get());
  press("dpdown");
  EXPECT_EQ(gui_->padFocus(), gui_->exitGUI.get()) << "nothing further down";
  press("a");
  EXPECT_EQ(GuiManager::controlphase, Common::IS_EXIT_STATS) << "A took exit, not resume";
  for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
  EXPECT_EQ(gui_->padFocus(), gui_->exitYesGUI.get()) << "the confirmation's own default";
  // The second step finds nothing further right and stays on no instead of wrapping round to yes.
  press("dpright");
  press("dpright");
  EXPECT_EQ(gui_->padFocus(), gui_->exitNoGUI.get());
  dm::GameObject* highlight = engine_.FindObject("padHighlight");
  ASSERT_NE(highlight, nullptr);
  EXPECT_TRUE(highlight->GetComponent<dm::ScreenPicture>()->enabled());
  // The highlight follows the focused button's place on the screen, so its centre is compared and
  // not its size.
  EXPECT_TRUE(gui_->exitNoGUI->GetScreenRect().center() ==
              highlight->GetComponent<dm::ScreenPicture>()->GetScreenRect().center());
  press("a");
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "no: back to the pause";
  // This click lands on no button, so what it shows is the change of device alone: the pad's focus
  // and its highlight both go.
  Mouse(K::kMouseDown, {10, 10});
  Frame();
  EXPECT_EQ(gui_->padFocus(), nullptr) << "the mouse takes over";
  EXPECT_FALSE(highlight->GetComponent<dm::ScreenPicture>()->enabled());
}

}  // namespace
}  // namespace dunmarch
