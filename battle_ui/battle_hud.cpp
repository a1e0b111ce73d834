/*
 * Builds the battle's on-screen interface from a layout: it creates the groups, then the pictures
 * and texts inside them, and then hands pointers to these pieces to the GUI manager, the status
 * bars and the weapon slots. A builder keeps the pieces in maps keyed by their layout id, and the
 * wiring functions look them up there, so pieces must be made before they are wired. The windows
 * are wired while active and then hidden as whole groups. Near the end the collected pictures and
 * texts are prepared for the screen, and a small bundle of pointers goes back to the caller for
 * the links that are made outside this code.
 */
#include "battle_ui/battle_hud.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_ui/crosshair.h"
#include "battle_ui/gui_manager.h"
#include "battle_ui/progress_text_link.h"
#include "battle_ui/stupid_flying_weapon_but.h"
#include "battle_ui/weapon_in_hand.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "player/player.h"
#include "player/player_stat.h"
#include "presentation/texture_controler.h"
#include "weapons/gun.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {

namespace {

// The panel covers the controls; its bars sit on its buttons.
constexpr float kSlotDepth = -3.0f;
constexpr float kSlotBarBackDepth = -0.05f;
constexpr float kSlotBarDepth = -0.1f;
// The characters of the counts the battle changes as it goes (rounds,
// progress, the result's lines), drawn a character at a time.
constexpr const char* kCountCharacters = "0123456789/-+%() ";

// Accepts null, so callers can pass a lookup's result straight in.
void DrawCounts(dm::ScreenText* text) {
  if (text != nullptr) text->DrawByCharacter(kCountCharacters);
}

// An unknown or misspelt name is not reported: the text is anchored at its middle centre.
dm::TextAnchor AnchorOf(const std::string& name) {
  static const std::map<std::string, dm::TextAnchor> kAnchors = {
      {"upper-left", dm::TextAnchor::kUpperLeft},
      {"upper-center", dm::TextAnchor::kUpperCenter},
      {"upper-right", dm::TextAnchor::kUpperRight},
      {"middle-left", dm::TextAnchor::kMiddleLeft},
      {"middle-center", dm::TextAnchor::kMiddleCenter},
      {"middle-right", dm::TextAnchor::kMiddleRight},
      {"lower-left", dm::TextAnchor::kLowerLeft},
      {"lower-center", dm::TextAnchor::kLowerCenter},
      {"lower-right", dm::TextAnchor::kLowerRight}};
  // The table is built on the first call and shared by later ones.
  auto it = kAnchors.find(name);
  return it == kAnchors.end() ? dm::TextAnchor::kMiddleCenter : it->second;
}

// Makes the HUD's objects and remembers them for the wiring below. MakeGroups has to run first,
// because every other object is created under a group. The pointers kept here do not own anything:
// the engine creates the objects, and they stay in the scene when the builder goes out of scope.
class HudBuilder {
 public:
  HudBuilder(dm::Engine& engine, const BattleHudLayout& layout)
      : engine_(engine), layout_(layout) {}

  // The objects carry a "hud_" prefix in the scene, but the map is keyed by the plain name:
  // "pause" finds the object "hud_pause".
  void MakeGroups() {
    root_ = &engine_.CreateObject("BattleHud");
    for (const char* name : BattleHudLayout::kGroups) {
      groups_[name] = &engine_.CreateObject(std::string("hud_") + name, root_);
    }
  }

  // A name that is not one of the layout's groups throws from at(), as does any call before
  // MakeGroups. Picture and Text differ: they answer null for an unknown id.
  dm::GameObject& Group(const std::string& name) { return *groups_.at(name); }

  // "bar_slot_back" becomes "ui/bar_slot_back.png". An empty name means no art and gives null
  // without asking the texture store.
  dm::TexturePtr Art(const std::string& name) {
    return name.empty() ? nullptr : engine_.Get<dm::Textures>().Get("ui/" + name + ".png");
  }

  void MakePictures() {
    for (const HudPicture& p : layout_.pictures) MakePicture(p);
  }

  void MakeTexts() {
    // Any language value other than 1 falls back to the first wording, so the index stays within
    // the two entries.
    const int lang = GlobalData::langType == 1 ? 1 : 0;
    for (const HudText& t : layout_.texts) {
      dm::GameObject& o = engine_.CreateObject(t.id, &Group(t.group));
      o.transform().setPosition(glm::vec3(t.at, t.depth));
      dm::TextStyle style;
      style.face = t.bold ? dm::FontFace::kSansBold : dm::FontFace::kSans;
      style.size = t.size;
      style.outline = 2;
      style.outlineColor = glm::vec4(0.08f, 0.07f, 0.06f, 1.0f);
      dm::ScreenText& text = o.AddComponent<dm::ScreenText>(t.text[lang], style);
      text.setDesignScreen(layout_.designScreen);
      text.SetColor(t.color);
      text.setAnchor(AnchorOf(t.anchor));
      text.setPixelOffset(t.offset);
      text.setShadow(glm::vec2(2, 3), glm::vec4(0, 0, 0, 0.5f));
      // Rendered now, with the other devices' wordings: a window opened
      // mid-battle, or a pad picked up, renders no font.
      std::vector<std::string> others;
      // Only the chosen language's wording is collected for each device, because the language is
      // read once, when the texts are made.
      if (t.worded) {
        o.AddComponent<DeviceWording>(t.words);
        for (const auto& words : t.words) others.push_back(words[static_cast<size_t>(lang)]);
      }
      // Runs for texts without device wordings too, with an empty list, so that their own wording
      // is rendered ahead as well.
      text.Prepare(others);
      // Ids share one map across all groups. A repeated id would leave both objects in the scene,
      // but lookups would find only the later one.
      texts_[t.id] = &text;
    }
  }

  // Every id looked up below by name is listed in BattleHudLayout's
  // kNeededPictures or kNeededTexts, so a layout without it is refused at start.
  dm::ScreenPicture* Picture(const std::string& id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : it->second;
  }
  // Null in two cases: the picture does not exist, or its layout entry names no pressed art, since
  // MakePicture adds the face component only for pictures that have some.
  TextureControler* Face(const std::string& id) const {
    dm::ScreenPicture* p = Picture(id);
    return p == nullptr ? nullptr : p->gameObject().GetComponent<TextureControler>();
  }
  dm::ScreenText* Text(const std::string& id) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : it->second;
  }

  // A full-screen picture keeps its shape and fits inside the screen, centred.
  void FitToScreen(const std::string& id) {
    dm::ScreenPicture* p = Picture(id);
    if (p == nullptr) return;
    const glm::vec2 screen = engine_.app().screenSize();
    const dm::Rect inset = p->pixelInset();
    // An inset without area has no shape to keep and would divide by zero below.
    if (inset.width <= 0.0f || inset.height <= 0.0f) return;
    // The smaller ratio wins, so neither side overflows. An 800 x 480 picture on a 1920 x 1080
    // screen has ratios 2.4 and 2.25; at 2.25 it becomes 1800 x 1080 and is placed at x = 60, y =
    // 0.
    const float scale = std::min(screen.x / inset.width, screen.y / inset.height);
    const glm::vec2 size{inset.width * scale, inset.height * scale};
    // Only x and y are reset, as the inset now carries the whole placement; z keeps the picture's
    // depth among the others.
    p->transform().setPosition(glm::vec3(0.0f, 0.0f, p->transform().position().z));
    p->setDesignScreen(glm::vec2(0.0f));  // placed in the window's own pixels
    p->setPixelInset(
        dm::Rect{(screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f, size.x, size.y});
  }

  // Makes one button per layout slot, each with its icon, pressed face and ammo bar. The buttons
  // share a single start object, so moving that one point affects the whole panel.
  void MakeWeaponSlots() {
    dm::GameObject& start = engine_.CreateObject("panelStart", &Group("panel"));
    start.transform().setPosition(glm::vec3(layout_.panelStart, kSlotDepth));
    for (const HudWeaponSlot& slot : layout_.weaponSlots) {
      dm::GameObject& o =
          engine_.CreateObject("weaponSlot" + std::to_string(slot.slot), &Group("panel"));
      o.transform().setPosition(glm::vec3(slot.at, kSlotDepth));
      dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(Art(slot.icon), slot.inset);
      picture.setDesignScreen(layout_.designScreen);
      TextureControler& face = o.AddComponent<TextureControler>();
      face.unPushedTexture = {Art(slot.icon)};
      face.pushedTexture = {Art(slot.selected)};
      stupidFlyingWeaponBut& button = o.AddComponent<stupidFlyingWeaponBut>();
      button.startPos = &start;
      button.myTF = &o;
      button.myGunIndex = slot.slot;
      button.myTextureControler = &face;
      button.myAmmoBar = &MakeSlotBar(o, slot);
      // The three lists grow together: entry i of each belongs to the same slot. WireWeaponSlots
      // depends on this.
      slotPictures_.push_back(&picture);
      slotFaces_.push_back(&face);
      slotButtons_.push_back(&button);
    }
  }

  // Fills four parallel lists in layout order. The position in a list is not the weapon slot: if
  // the second layout entry has slot 4, position 1 holds 4 in weaponSelectIndex. The entries are
  // appended, so a second call on the same GUI would double them.
  void WireWeaponSlots(GuiManager& gui) const {
    for (size_t i = 0; i < slotButtons_.size(); ++i) {
      gui.weaponSelectGUI.push_back(slotPictures_[i]);
      gui.weaponSelectSpt.push_back(slotFaces_[i]);
      gui.weaponSelectButSpt.push_back(slotButtons_[i]);
      gui.weaponSelectIndex.push_back(slotButtons_[i]->myGunIndex);
    }
  }

  // Each slot's icons become its weapon's faces, if the weapon has none of its own.
  void GiveWeaponIcons(Player& mech) {
    for (const HudWeaponSlot& slot : layout_.weaponSlots) {
      const size_t index = static_cast<size_t>(slot.slot);
      // A negative slot number turns into a huge index in the cast, so this one comparison rejects
      // both ends of the range. An empty weapon slot gives null as well and is skipped.
      Gun* gun = index < mech.gunSpt.size() ? mech.gunSpt[index].get() : nullptr;
      if (gun == nullptr) continue;
      if (!gun->hameIcon) gun->hameIcon = Art(slot.icon);
      if (!gun->selectIcon) gun->selectIcon = Art(slot.selected);
      if (!gun->noHaveIcon) gun->noHaveIcon = Art(slot.locked);
    }
  }

  // Every picture and text of the HUD, the hidden windows' too, goes on the
  // device now at the window's scale, and every pressed face with it: a
  // window opened or a button pressed mid-battle uploads and scales nothing.
  void PrepareOnScreen() {
    // Has to come after the last picture and text is made and after the help page is fitted to the
    // screen, since it works on the sizes and wordings found at this moment.
    dm::Renderer& renderer = engine_.Get<dm::Renderer>();
    std::vector<dm::Drawable*> drawables;
    for (const auto& [id, picture] : pictures_) drawables.push_back(picture);
    for (dm::ScreenPicture* picture : slotPictures_) drawables.push_back(picture);
    for (const auto& [id, text] : texts_) drawables.push_back(text);
    renderer.PrepareScreen(drawables);
    // Pressed faces are not on any picture yet, so the list of drawables above does not bring them
    // in; they are loaded by name. The same holds for the slots' selected and locked icons.
    for (const HudPicture& p : layout_.pictures)
      renderer.Preload(Art(p.pressed), dm::Renderer::Atlas::kScreen);
    for (const HudWeaponSlot& slot : layout_.weaponSlots) {
      renderer.Preload(Art(slot.selected), dm::Renderer::Atlas::kScreen);
      renderer.Preload(Art(slot.locked), dm::Renderer::Atlas::kScreen);
    }
  }

 private:
  void MakePicture(const HudPicture& p) {
    dm::GameObject& o = engine_.CreateObject(p.id, &Group(p.group));
    o.transform().setPosition(glm::vec3(p.at, p.depth));
    dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(Art(p.art), p.inset);
    picture.setDesignScreen(layout_.designScreen);
    // A picture without art is a hit area only.
    picture.SetColor(p.art.empty() ? glm::vec4(0.0f) : p.color);
    // Registered before the early return below, so pictures without a pressed face can be found
    // too.
    pictures_[p.id] = &picture;
    if (p.pressed.empty()) return;
    TextureControler& face = o.AddComponent<TextureControler>();
    face.unPushedTexture = {Art(p.art)};
    face.pushedTexture = {Art(p.pressed)};
  }

  // Builds a backing and a fill as children of the slot's button and returns the bar component
  // that sits on the fill. The layout gives one bar inset for all slots, relative to the slot's
  // own inset.
  ammoBar& MakeSlotBar(dm::GameObject& button, const HudWeaponSlot& slot) {
    const dm::Rect& bar = layout_.ammoBarInset;
    dm::GameObject& back = engine_.CreateObject("ammoBack", &button);
    back.transform().setLocalPosition(glm::vec3(0.0f, 0.0f, kSlotBarBackDepth));
    // The backing reaches 2 units past the fill on each side. With the slot's inset at (0, 0) and
    // a 40 x 6 bar at (5, 50), the backing is 44 x 10 at (3, 48).
    back.AddComponent<dm::ScreenPicture>(
            Art("bar_slot_back"), dm::Rect{slot.inset.x + bar.x - 2, slot.inset.y + bar.y - 2,
                                           bar.width + 4, bar.height + 4})
        .setDesignScreen(layout_.designScreen);
    dm::GameObject& fill = engine_.CreateObject("ammoFill", &button);
    fill.transform().setLocalPosition(glm::vec3(0.0f, 0.0f, kSlotBarDepth));
    fill.AddComponent<dm::ScreenPicture>(
            Art("bar_ammo_fill"),
            dm::Rect{slot.inset.x + bar.x, slot.inset.y + bar.y, bar.width, bar.height})
        .setDesignScreen(layout_.designScreen);
    // Added after the fill's picture, on the same object, so the bar and the picture it belongs to
    // share one transform.
    return fill.AddComponent<ammoBar>();
  }

  dm::Engine& engine_;
  // Held by reference: the layout must outlive the builder, which holds in BuildBattleHud because
  // both last for the whole call.
  const BattleHudLayout& layout_;
  dm::GameObject* root_ = nullptr;
  std::map<std::string, dm::GameObject*> groups_;
  std::map<std::string, dm::ScreenPicture*> pictures_;
  std::map<std::string, dm::ScreenText*> texts_;
  std::vector<dm::ScreenPicture*> slotPictures_;
  std::vector<TextureControler*> slotFaces_;
  std::vector<stupidFlyingWeaponBut*> slotButtons_;
};

void WireSet0(const HudBuilder& b, GuiManager& gui) {
  gui.leftButGUI = b.Picture("leftBut");
  gui.leftButLargerGUI = b.Picture("leftButLarger");
  gui.leftButSpt = b.Face("leftBut");
  gui.rightButGUI = b.Picture("rightBut");
  gui.rightButLargerGUI = b.Picture("rightButLarger");
  gui.rightButSpt = b.Face("rightBut");
  gui.jumpButGUI = b.Picture("jumpBut");
  gui.jumpButSpt = b.Face("jumpBut");
  gui.firePadGUI = b.Picture("firePad");
  gui.firePadBigGUI = b.Picture("firePadBig");
  gui.changeWeaponButGUI = b.Picture("changeWeaponBut");
  gui.changeWeaponButSpt = b.Face("changeWeaponBut");
}

// The ids for jumping and changing weapon end in 1 because set 0 already uses the plain ones, and
// the picture map has one entry per id whatever the group.
void WireSet1(const HudBuilder& b, GuiManager& gui) {
  gui.retard_movePadGUI = b.Picture("movePad");
  gui.retard_fireButGUI = b.Picture("fireBut");
  gui.retard_fireButSpt = b.Face("fireBut");
  gui.retard_jumpButGUI = b.Picture("jumpBut1");
  gui.retard_jumpButSpt = b.Face("jumpBut1");
  gui.retard_changeWeaponButGUI = b.Picture("changeWeaponBut1");
  gui.retard_changeWeaponButSpt = b.Face("changeWeaponBut1");
}

// Only the label of the battle's own goal shows next to the progress count.
void ShowGoalLabel(HudBuilder& b) {
  // The order matters: the mode number is used directly as the index into this list, with the
  // endless mode mapped to the last entry. Any other number outside 0 to 3 matches no label and
  // hides all four.
  const char* labels[] = {"goalKill", "goalRun", "goalSurv", "goalEndless"};
  const int mode = GlobalData::curMode;
  const int shown = mode == GlobalData::kEndlessMode ? 3 : mode;
  for (int i = 0; i < 4; ++i) {
    if (dm::ScreenText* t = b.Text(labels[i]); t != nullptr && i != shown) {
      t->gameObject().SetActive(false);
    }
  }
}

void WireStatus(HudBuilder& b, BattleHud& hud, BattleServices& services,
                const BattleHudLayout& layout) {
  dm::GameObject& o = b.Group("hud");
  PlayerStat& stat = o.AddComponent<PlayerStat>();
  stat.HPbar = b.Picture("hpBar");
  stat.shieldBar = b.Picture("shieldBar");
  stat.shieldRect = b.Picture("shieldRect");
  stat.shieldRectColor1 = layout.shieldRectColor1;
  stat.shieldRectColor2 = layout.shieldRectColor2;
  // The frame starts in the first of its two colours rather than in the tint it got as a layout
  // picture.
  if (dm::ScreenPicture* frame = stat.shieldRect.get()) frame->SetColor(layout.shieldRectColor1);
  hud.playerStat = &stat;  // handed to the mech when the battle starts
  hud.bulletCountText = b.Text("bulletCountText");
  DrawCounts(b.Text("bulletCountText"));
  DrawCounts(b.Text("progressText"));
  // The ammo bar component goes on the picture's own object, so without that picture there is none
  // to hand over.
  if (dm::ScreenPicture* bar = b.Picture("ammoBar")) {
    hud.ammo = &bar->gameObject().AddComponent<ammoBar>();
  }
  ProgressTextLink& progress = o.AddComponent<ProgressTextLink>();
  progress.manager = &services;
  progress.progressText = b.Text("progressText");
  ShowGoalLabel(b);
}

// The pause window and the exit confirmation over it, the revive and result
// windows (the manager opens those two), the help pages and the loading plate.
void WireWindows(HudBuilder& b, GuiManager& gui, BattleHud& hud, const BattleHudLayout& layout) {
  gui.pauseGroup = &b.Group("pause");
  gui.resumeGUI = b.Picture("resumeBut");
  gui.exitGUI = b.Picture("exitBut");
  gui.exitSpt = b.Face("exitBut");
  gui.exitConfirmGroup = &b.Group("exit");
  gui.exitYesGUI = b.Picture("exitYesBut");
  gui.exitYesSpt = b.Face("exitYesBut");
  gui.exitNoGUI = b.Picture("exitNoBut");
  gui.ReviveGroup = &b.Group("revive");
  gui.closeGUI = b.Picture("reviveCloseBut");
  gui.closeSpt = b.Face("reviveCloseBut");
  gui.returnGUI = b.Picture("giveUpBut");
  gui.returnSpt = b.Face("giveUpBut");
  gui.reviveGUI = b.Picture("reviveBut");
  gui.reviveSpt = b.Face("reviveBut");
  gui.giveUpGroup = &b.Group("giveUp");
  gui.giveUpYesGUI = b.Picture("giveUpYesBut");
  gui.giveUpYesSpt = b.Face("giveUpYesBut");
  gui.giveUpNoGUI = b.Picture("giveUpNoBut");
  gui.winTitle = b.Text("winTitle");
  gui.winText = b.Text("winText");
  // One text for each line of the result: kills, money and occupation, in that order. A line that
  // is absent is left out, and those after it move up in the list.
  for (const char* line : {"winLine0", "winLine1", "winLine2"}) {
    dm::ScreenText* t = b.Text(line);
    if (t == nullptr) continue;
    DrawCounts(t);
    gui.winTextLines.push_back(t);
  }
  gui.loading = &b.Group("loading");
  gui.helpShower = b.Picture("helpShower");
  b.FitToScreen("helpShower");
  // The help pages for every device and both languages are fetched here, so a change of device
  // during the battle has its page at hand.
  for (size_t device = 0; device < kControlDevices; ++device) {
    for (size_t lang = 0; lang < 2; ++lang) {
      gui.helpPage1[device][lang] = b.Art(layout.helpPage1[device][lang]);
      gui.helpPage2[device][lang] = b.Art(layout.helpPage2[device][lang]);
    }
  }
  gui.lspanel = b.Picture("progressPanel");
  // The revive group goes to two owners: the GUI gets it for its buttons, and the hud bundle
  // carries it on as the window the battle manager opens.
  hud.resultWindow = &b.Group("result");
  hud.reviveWindow = &b.Group("revive");
  // Whole groups are switched off, after their pieces are wired. The battle manager later turns
  // the result and revive windows on again together with their children.
  for (const char* hidden : {"pause", "exit", "revive", "giveUp", "result", "loading"}) {
    b.Group(hidden).SetActive(false);
  }
}

// The desktop set's readout of the weapon in hand.
void WireWeaponInHand(HudBuilder& b, Player& mech) {
  // Sits on the third control set's group, so it belongs to that set and not to the shared status
  // display.
  WeaponInHand& readout = b.Group("set2").AddComponent<WeaponInHand>();
  readout.player = &mech;
  readout.icon = b.Picture("weaponInHandIcon");
  readout.nameText = b.Text("weaponInHandName");
  readout.roundsText = b.Text("weaponInHandRounds");
  DrawCounts(b.Text("weaponInHandRounds"));
  // Every weapon's name, rendered now for the first switch to it.
  dm::ScreenText* name = b.Text("weaponInHandName");
  if (name == nullptr) return;
  std::vector<std::string> names;
  const size_t lang = GlobalData::langType == 1 ? 1 : 0;
  // Empty slots and weapons without standard data add no name. The weapons must already be in the
  // mech's slots when the HUD is built, or their names are missing from the list.
  for (const dm::Ref<Gun>& gun : mech.gunSpt) {
    const StandardWeaponData* data = gun ? gun->myStandardData.get() : nullptr;
    if (data != nullptr) names.push_back(data->weaponName[lang]);
  }
  name->Prepare(names);
}

}  // namespace

// The order of the calls below matters: groups, then pictures and texts, then the wiring that
// looks them up. The returned bundle holds pointers into the scene and owns nothing.
BattleHud BuildBattleHud(dm::Engine& engine, const BattleHudLayout& layout,
                         BattleServices& services, Player* mech) {
  BattleHud hud;
  HudBuilder b(engine, layout);
  b.MakeGroups();
  b.MakePictures();
  b.MakeTexts();
  WireStatus(b, hud, services, layout);
  // The panel's buttons start before the manager so they find their
  // weapons and hide before the manager hides the panel.
  b.MakeWeaponSlots();
  GuiManager& gui = engine.CreateObject("GuiManager", &b.Group("hud")).AddComponent<GuiManager>();
  b.WireWeaponSlots(gui);
  WireSet0(b, gui);
  WireSet1(b, gui);
  // The position in this list is the control set's number.
  gui.controlButSets = {&b.Group("set0"), &b.Group("set1"), &b.Group("set2")};
  gui.minTouchPixels = layout.minTouchPixels;
  gui.pauseButGUI = b.Picture("pauseBut");
  gui.pauseButSpt = b.Face("pauseBut");
  gui.weaponGroup = &b.Group("panel");
  WireWindows(b, gui, hud, layout);
  // Without a mech the HUD is still built, but the GUI gets no player, the slots' art is not given
  // to any weapon, and the readout of the weapon in hand is not made.
  if (mech != nullptr) {
    gui.player = mech;
    // The icons are filled in before the next call shows the weapon in hand, so a weapon without
    // icons of its own already has the layout's.
    b.GiveWeaponIcons(*mech);
    gui.ShowWeaponInHand();
    WireWeaponInHand(b, *mech);
  }
  // At the scene's top, so it puts the arrow back whatever group hides.
  engine.CreateObject("crosshair").AddComponent<Crosshair>().gui = &gui;
  b.PrepareOnScreen();
  hud.gui = &gui;
  return hud;
}

}  // namespace dunmarch
