/*
 * Runs the level select from one index, curLevel, which picks the texts, the lock state and the
 * point the map glides to. Awake loads the occupation before anything that reads it, then
 * measures, draws, hands out a waiting award and opens the help. Each frame Update remeasures
 * after a resize, handles back, reads touches and moves the map. A tap goes to an open overlay
 * first and to the buttons only when there is none. The battle learns its level and mode through
 * GlobalData, set before "maingame" is loaded.
 */
#include "screens/level_select_manager.h"

#include <algorithm>
#include <cstdio>

#include "controls/control_bindings.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "screens/screen_parts.h"

namespace dunmarch {

// Static, so it outlives the screen object and the player comes back from a battle to the same
// level. The value 0 also makes Awake look up the saved level.
int LevelSelectManager::curLevel = 0;
int LevelSelectManager::controlphase = 0;

namespace {
constexpr float kGlideRate = 10.0f;
constexpr int kFullyOccupied = 100;

// Where a button takes touches: what is drawn, at least the screen's minimum.
dm::Rect RectOf(const TouchScreen& screen, const dm::Ref<dm::ScreenPicture>& picture) {
  return picture ? screen.TouchRect(*picture) : dm::Rect{};
}
}  // namespace

// "%.7g" drops trailing zeros, so 1500.0f gives "1500" and 0.5f gives "0.5"; from ten million up
// it switches to an exponent, as in "1e+07".
std::string ShortFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

void LevelSelectManager::Awake() {
  controlphase = 0;
  StartTouchScreen();
  // Must run before the survival check, RefreshLevel and CheckCurLevelCouldPlay, which all index
  // occupyLevel.
  LoadOccupation();
  // At 99 the endless button is hidden, at 100 it stays.
  if (occupyLevel[kSurvivalOpener] < kFullyOccupied) ShowPicture(survBut, false);
  // Also fills mapPos when map sites are given, so it has to precede the placing of the map below.
  MeasureRects();
  SetText(modeText, "Mode : " + std::to_string(curMode));
  dm::KeyValueStore& store = engine().store();
  // A new run opens on the level last played; within a run, on the last shown.
  if (curLevel == 0) curLevel = SavedKeys::ReadInt(store, SavedKeys::kLastLevel, 0, maxLevel);
  // The static may come from an earlier visit; the clamp keeps it inside occupyLevel, which has
  // maxLevel + 1 entries.
  curLevel = std::clamp(curLevel, 0, maxLevel);
  if (dm::GameObject* map = mapTF.get(); map != nullptr && !mapPos.empty()) {
    // The map is put straight on its point, so the screen opens without a glide. The remainder
    // lets a short list repeat: with 5 points, level 7 uses point 2.
    const glm::vec2 at = mapPos[static_cast<size_t>(curLevel) % mapPos.size()];
    map->transform().setPosition(glm::vec3(at, mapDepth));
  }
  RefreshLevel();
  CheckCurLevelCouldPlay();
  HandAward();
  ShowFirstHelp();
}

void LevelSelectManager::LoadOccupation() {
  // Levels run from 0 to maxLevel inclusive, so the default 9 needs ten entries.
  occupyLevel.assign(static_cast<size_t>(maxLevel) + 1, 0);
  for (int n = 0; n <= maxLevel; ++n) {
    // Above 100 (or below 0) is a damaged value: read as the nearest end.
    occupyLevel[static_cast<size_t>(n)] = SavedKeys::OccupyLevel(engine().store(), n);
  }
}

void LevelSelectManager::MeasureRects() {
  levelPlusRect = RectOf(*this, levelPlusBut);
  levelMinuRect = RectOf(*this, levelMinuBut);
  // Every mode button gets a rect, an empty one if the button is missing, so that modeRect and
  // modeBut keep the same indices for ChooseMode.
  modeRect.clear();
  for (const auto& button : modeBut) modeRect.push_back(RectOf(*this, button));
  playRect = RectOf(*this, playBut);
  toupgradeRect = RectOf(*this, toupgradeBut);
  // Stored before PlaceSites, which computes from it; Update compares it with the live size to
  // know when to measure again.
  screenMeasured_ = engine().app().screenSize();
  PlaceSites();
}

void LevelSelectManager::PlaceSites() {
  const dm::GameObject* map = mapTF.get();
  const dm::ScreenPicture* picture = map ? map->GetComponent<dm::ScreenPicture>() : nullptr;
  // Without sites or a map picture, mapPos keeps the points it was given.
  if (mapSites.empty() || picture == nullptr) return;
  // At least one pixel each way, so a window of zero size does not lead to a division by zero.
  const glm::vec2 screen = glm::max(glm::vec2(screenMeasured_), glm::vec2(1.0f));
  // The map and its sites grow with the map, which covers the window.
  const float scale = picture->Scale(screenMeasured_);
  const dm::Rect inset = picture->pixelInset();
  mapPos.clear();
  // Gives the map position, as a screen fraction, that brings the site under the sight. On a
  // 1000x500 screen with sight 0.5, scale 2 and no inset, site (100, 50) gives ((500, 250) - (200,
  // 100)) / (1000, 500) = (0.3, 0.3).
  for (const glm::vec2& site : mapSites)
    mapPos.push_back((sight * screen - (glm::vec2(inset.x, inset.y) + site) * scale) / screen);
}

// Returns null for a level without data, which can happen when levelData is shorter than maxLevel
// + 1; callers test for it.
const LevelDiffData* LevelSelectManager::Row(int level) const {
  if (level < 0 || level >= static_cast<int>(levelData.size())) return nullptr;
  return &levelData[static_cast<size_t>(level)];
}

void LevelSelectManager::RefreshLevel() {
  const int lang = Lang();
  const LevelDiffData* row = Row(curLevel);
  if (row == nullptr) return;
  const size_t at = static_cast<size_t>(lang);
  SetText(levelText, row->levelName[at]);
  // The picture list may be shorter than the level list; the picture already on show then stays.
  if (curLevel < static_cast<int>(diffTexture.size()))
    SetFace(diffGUI, diffTexture[static_cast<size_t>(curLevel)]);
  SetText(modeInfo[0],
          modeNameKillBegin[at] + std::to_string(row->killModeTotal) + modeNameKillEnd[at]);
  SetText(modeInfo[1], modeNameRunBegin[at] + ShortFloat(row->runModeTotal) + modeNameRunEnd[at]);
  SetText(modeInfo[2],
          modeNameTimeBegin[at] + ShortFloat(row->survModeTotal) + modeNameTimeEnd[at]);
  const int occupied = occupyLevel[static_cast<size_t>(curLevel)];
  SetText(occupyInfo, occupy[at] + std::to_string(occupied) + "%");
  SetFace(occupyStatusImage, occupied == kFullyOccupied ? statusYes : statusNo);
}

bool LevelSelectManager::CheckCurLevelCouldPlay() {
  // Level 0 is tested first, which also keeps the index from becoming -1. Level 3 looks at entry
  // 2: at 99 it is locked, at 100 it opens.
  tempbol = curLevel == 0 || occupyLevel[static_cast<size_t>(curLevel) - 1] >= kFullyOccupied;
  if (tempbol) {
    ShowGroup(levelUnlockGroup, true);
    ShowGroup(levelLockGroup, false);
    // The mode choice starts closed on a playable level; only the play button opens it.
    ShowGroup(modeGroup, false);
  } else {
    ShowGroup(levelUnlockGroup, false);
    ShowGroup(levelLockGroup, true);
  }
  return tempbol;
}

// A battle leaves a flag and a level number in the store, and this turns them into gems and a
// weapon on the next visit. Without the flag it only hides the panel.
void LevelSelectManager::HandAward() {
  dm::KeyValueStore& store = engine().store();
  if (SavedKeys::ReadInt(store, SavedKeys::kLastGameTaveoverAnArea) == 0) {
    ShowGroup(awardGroup, false);
    return;
  }
  // Cleared first: the award is handed out once, whatever follows.
  store.SetInt(SavedKeys::kLastGameTaveoverAnArea, 0);
  ShowGroup(awardGroup, true);
  const int last = static_cast<int>(levelData.size()) - 1;
  const int a = SavedKeys::ReadInt(store, SavedKeys::kLastGameTaveoverAreaNum, 0, last);
  const LevelDiffData* row = Row(a);
  if (row == nullptr) return;
  SetText(awardText, row->awardName[static_cast<size_t>(Lang())]);
  // Gems add to what the player has, while the weapon's entry is just set to 1, so a weapon
  // already owned stays owned.
  SavedKeys::AddGems(store, row->awardGem);
  store.SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, row->awardWeapon), 1);
}

void LevelSelectManager::ShowFirstHelp() {
  dm::KeyValueStore& store = engine().store();
  if (SavedKeys::ReadInt(store, SavedKeys::kRetardLookLevelTut) != 0) {
    ShowPicture(helpShower, false);
    return;
  }
  // Marked as seen when it opens, not when it closes, so leaving halfway through does not bring it
  // back.
  store.SetInt(SavedKeys::kRetardLookLevelTut, 1);
  helpIndex = 0;
  ShowPicture(helpShower, true);
  ShowHelpPage();
}

void LevelSelectManager::ShowHelpPage() {
  if (!Shown(helpShower)) return;
  const dm::TexturePtr& page =
      ForDevice(helpIndex == 0 ? helpPage1 : helpPage2, engine().input(), Lang());
  // This runs every frame, so the face is set only when the page or the device in use calls for
  // another texture.
  if (helpShower->texture() != page) SetFace(helpShower, page);
}

void LevelSelectManager::Update() {
  if (engine().app().screenSize() != screenMeasured_) MeasureRects();
  if (ControlBindings::Current().Down(engine().input(), ControlBindings::kBack)) {
    // Back one step: the help or the mode choice closes, else the menu.
    if (Shown(helpShower)) {
      ShowPicture(helpShower, false);
    } else if (Shown(modeGroup)) {
      ShowGroup(modeGroup, false);
    } else {
      engine().LoadScene("menu");
      GlobalData::Play2DSound(sounds::kClick);
    }
  }
  ReadTouches();
  ShowHelpPage();
  GlideMap();
}

void LevelSelectManager::GlideMap() {
  dm::GameObject* map = mapTF.get();
  if (map == nullptr || mapPos.empty()) return;
  const glm::vec2 target = mapPos[static_cast<size_t>(curLevel) % mapPos.size()];
  const glm::vec3 now = map->transform().position();
  // The step is a share of the distance left, so the map slows as it arrives: a 0.016 s frame
  // covers 16% of it. A 0.2 s frame would give 2, and the cap at 1 makes the map land on the
  // target instead of passing it.
  const float t = std::min(1.0f, kGlideRate * engine().time().deltaTime());
  const glm::vec2 next = glm::mix(glm::vec2(now), target, t);
  map->transform().setPosition(glm::vec3(next, mapDepth));
}

bool LevelSelectManager::Touched(const dm::Ref<dm::ScreenPicture>& button) {
  // Being shown is tested first, so a hidden button takes no tap even where its picture lies under
  // the finger.
  return Shown(button) && isingui(*button);
}

void LevelSelectManager::dealcontrol() {
  MapTouchPhase();
  if (touchphasetoint != 1) return;
  // An open overlay uses up the tap, so nothing beneath it reacts to the same touch.
  if (DealOverlays()) return;
  if (isinguirect(levelPlusRect)) {
    StepLevel(1);
  } else if (isinguirect(levelMinuRect)) {
    StepLevel(-1);
  } else if (Touched(playBut)) {
    Press(playBut);
    // Play only opens the mode choice; the battle starts from ChooseMode.
    ShowGroup(modeGroup, true);
    GlobalData::Play2DSound(sounds::kClick);
  } else if (Touched(lockBut) && !Shown(playBut)) {
    // Locked until the level before it is fully occupied.
  } else if (isinguirect(toupgradeRect)) {
    Press(toupgradeBut);
    engine().LoadScene("upgrade");
    GlobalData::Play2DSound(sounds::kClick);
  } else if (Touched(exitBut)) {
    Press(exitBut);
    engine().LoadScene("menu");
    GlobalData::Play2DSound(sounds::kClick);
  } else if (Touched(survBut)) {
    StartEndless();
  }
}

// The help, the mode choice, the wait and award panels each take the tap.
bool LevelSelectManager::DealOverlays() {
  if (Shown(helpShower)) {
    // The first tap turns to the second page, the next one closes the help.
    if (helpIndex == 0) {
      helpIndex = 1;
      ShowHelpPage();
    } else {
      ShowPicture(helpShower, false);
    }
    return true;
  }
  if (Shown(modeGroup)) {
    // A tap that hits no mode button closes the choice without starting anything.
    if (!ChooseMode()) ShowGroup(modeGroup, false);
    return true;
  }
  if (Shown(waitGroup)) {
    ShowGroup(waitGroup, false);
    return true;
  }
  if (Shown(awardGroup)) {
    ShowGroup(awardGroup, false);
    return true;
  }
  return false;
}

bool LevelSelectManager::ChooseMode() {
  for (size_t i = 0; i < modeRect.size() && i < modeBut.size(); ++i) {
    if (!isinguirect(modeRect[i]) || !Shown(modeBut[i])) continue;
    Press(modeBut[i]);
    // The button's index is the mode number, so the order of modeBut decides which battle starts.
    curMode = static_cast<int>(i);
    StartBattle();
    return true;
  }
  return false;
}

void LevelSelectManager::StartBattle() {
  ShowPicture(loadingPage, true);
  SetText(modeText, "Mode : " + std::to_string(curMode));
  GlobalData::curLevel = curLevel;
  GlobalData::curMode = curMode;
  if (const LevelDiffData* row = Row(curLevel))
    GlobalData::levelTextureType = row->levelTextureType;
  // Remembered for the next run's opening level. StartEndless leaves this key alone, so an endless
  // battle does not replace the last ordinary level.
  engine().store().SetInt(SavedKeys::kLastLevel, curLevel);
  engine().LoadScene("maingame");
  if (SoundPlayer* sound = GlobalData::sound2D.get()) sound->StopMusic();
  GlobalData::Play2DSound(sounds::kClick);
}

void LevelSelectManager::StartEndless() {
  Press(survBut);
  ShowPicture(loadingPage, true);
  // Only the GlobalData copy becomes 10; the screen's own curLevel keeps the level on show, which
  // is still the one selected on return.
  GlobalData::curLevel = kEndlessLevel;
  GlobalData::curMode = kEndlessMode;
  GlobalData::levelTextureType = engine().random().Range(0, 3);
  engine().LoadScene("maingame");
  GlobalData::Play2DSound(sounds::kClick);
  if (SoundPlayer* sound = GlobalData::sound2D.get()) sound->StopMusic();
}

// Steps past either end wrap: with maxLevel 9, 9 + 1 gives 0 and 0 - 1 gives 9. The map is not
// moved here; GlideMap follows curLevel over the next frames.
void LevelSelectManager::StepLevel(int step) {
  curLevel += step;
  if (curLevel > maxLevel) curLevel = 0;
  if (curLevel < 0) curLevel = maxLevel;
  RefreshLevel();
  CheckCurLevelCouldPlay();
  GlobalData::Play2DSound(sounds::kClick);
}

// Top first: the help, then the mode choice, the wait and award panels.
const void* LevelSelectManager::TopWindow() {
  // The two help pages give different addresses, so a caller that compares them can tell that the
  // page was turned.
  if (Shown(helpShower)) return helpIndex == 0 ? &helpPage1 : &helpPage2;
  for (const dm::ObjectRef* group : {&modeGroup, &waitGroup, &awardGroup}) {
    if (Shown(*group)) return group->get();
  }
  return nullptr;
}

dm::ScreenPicture* LevelSelectManager::DefaultButton() {
  // Only the mode choice has a default, and not while the help lies over it.
  if (Shown(helpShower) || !Shown(modeGroup)) return nullptr;
  for (const dm::Ref<dm::ScreenPicture>& b : modeBut) {
    if (Shown(b)) return b.get();
  }
  return nullptr;
}

std::vector<dm::ScreenPicture*> LevelSelectManager::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  // A window's buttons only; the help and the panels have none.
  if (Shown(helpShower) || Shown(waitGroup) || Shown(awardGroup)) return targets;
  // With the mode choice open the buttons behind it are left out, so the highlight stays within
  // the choice.
  if (Shown(modeGroup)) {
    for (const dm::Ref<dm::ScreenPicture>& b : modeBut) AddShown(targets, b);
    return targets;
  }
  for (const dm::Ref<dm::ScreenPicture>* b :
       {&levelMinuBut, &levelPlusBut, &playBut, &lockBut, &survBut, &toupgradeBut, &exitBut})
    AddShown(targets, *b);
  return targets;
}

}  // namespace dunmarch
