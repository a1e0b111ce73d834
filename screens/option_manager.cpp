/*
 * Drives the options screen and its two inner pages, settings and keys. An open inner page is
 * tested first, so the main buttons act only when both are closed. Changes take effect at once in
 * GlobalData or the current ControlBindings and are saved later: the keys when their page closes,
 * the rest in OnDestroy. Rebinding goes from Listen to TakeKey and, when another row already has
 * the key, through conflict_ to AnswerConflict.
 */
#include "screens/option_manager.h"

#include <algorithm>
#include <cctype>

#include "controls/control_bindings.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "screens/screen_parts.h"

namespace dunmarch {

int OptionManager::controlphase = 0;

void OptionManager::Awake() {
  controlphase = 0;
  StartTouchScreen();
  refleshBut();
}

// Each branch returns, so one press of back closes only the innermost page and cannot also leave
// the screen in the same frame.
void OptionManager::Update() {
  if (settingsPage.IsOpen()) {
    UpdateSettingsPage();
    return;
  }
  if (Shown(keysPage)) {
    UpdateKeysPage();
    return;
  }
  if (ControlBindings::Current().Down(engine().input(), ControlBindings::kBack)) {
    Leave();
    return;
  }
  ReadTouches();
}

bool OptionManager::Touched(const dm::Ref<dm::ScreenPicture>& button) {
  return Shown(button) && isingui(*button);
}

void OptionManager::UpdateSettingsPage() {
  if (ControlBindings::Current().Down(engine().input(), ControlBindings::kBack)) {
    settingsPage.Show(engine(), false);
    GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  settingsPage.Refresh(engine());  // the mute key works here too
  // A step taken by the focused slider ends the frame, so the same input is not read as a touch
  // too.
  if (settingsPage.StepFocusedSlider(engine(), padFocus(), MenuStep())) return;
  ReadTouches();
}

void OptionManager::dealcontrol() {
  MapTouchPhase();
  // Comes before the phase test below because the settings page needs every phase of a touch: its
  // sliders are dragged, not just tapped.
  if (settingsPage.IsOpen()) {
    if (settingsPage.Deal(*this, touchphasetoint)) GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  if (touchphasetoint != 1) return;
  if (Shown(keysPage)) {
    DealKeysPage();
    return;
  }
  if (Touched(butSound)) {
    GlobalData::enableSound = !GlobalData::enableSound;
    refleshBut();
  } else if (Touched(butMusic)) {
    GlobalData::EnableMusic(!GlobalData::enableMusic);
    refleshBut();
  } else if (Touched(butLanguage)) {
    GlobalData::langType = GlobalData::langType == 0 ? 1 : 0;
    // Every text and picture of the screen comes back in the new language.
    engine().ReloadScene();
  } else if (Touched(butControl[0]) || Touched(butControl[1]) || Touched(butControl[2])) {
    // The number stored is the button's index, which refleshBut compares to find the chosen one.
    GlobalData::controlType = Touched(butControl[2]) ? 2 : Touched(butControl[1]) ? 1 : 0;
    refleshBut();
  } else if (Touched(butKeys)) {
    Press(butKeys);
    ShowKeysPage(true);
  } else if (Touched(butSettings)) {
    Press(butSettings);
    settingsPage.Show(engine(), true);
  } else if (Touched(butexit)) {
    Press(butexit);
    engine().LoadScene("menu");
  } else {
    // A tap on nothing leaves here, before the click sound that all the branches above share.
    return;
  }
  GlobalData::Play2DSound(sounds::kClick);
}

void OptionManager::Leave() {
  engine().LoadScene("menu");
  GlobalData::Play2DSound(sounds::kClick);
}

// Redraws the faces from GlobalData, so call it after a change to one of those settings. The
// pictures for sound, music and language depend on the language; those for the controls depend
// only on which set is chosen.
void OptionManager::refleshBut() {
  const size_t lang = static_cast<size_t>(Lang());
  SetFace(butSound, GlobalData::enableSound ? picEnable[lang] : picDisable[lang]);
  SetFace(butMusic, GlobalData::enableMusic ? picEnable[lang] : picDisable[lang]);
  SetFace(butLanguage, picLanguage[lang]);
  for (size_t set = 0; set < butControl.size(); ++set) {
    const bool chosen = static_cast<int>(set) == GlobalData::controlType;
    SetFace(butControl[set], chosen ? picControlChosen[set] : picControl[set]);
  }
}

// Starts the wait for a row's key, or ends it with -1. Change listeningRow through here, so that
// ControlBindings hears of the wait as well and the two agree.
void OptionManager::Listen(int row) {
  listeningRow = row;
  ControlBindings::WaitForKey(row >= 0, engine().time().frameCount());
}

void OptionManager::ShowKeysPage(bool shown) {
  // The wait ends whether the page opens or closes, so no row goes on listening behind a closed
  // page.
  Listen(-1);
  ShowGroup(keysPage, shown);
  if (shown) {
    RefreshKeyRows();
    return;
  }
  SaveKeys();
}

// Called both when the keys page closes and when the screen is destroyed; the flag makes the
// second call do nothing if the first one saved.
void OptionManager::SaveKeys() {
  if (!keysChanged_) return;
  // Cleared before the write, so a failed save warns once and is not tried again until another key
  // changes. The new keys still work for this run.
  keysChanged_ = false;
  std::string error;
  if (!ControlBindings::Save(engine().app().persistentDataPath(), error))
    dm::log::Warn("controls not kept: " + error);
}

void OptionManager::UpdateKeysPage() {
  const dm::Input& in = engine().input();
  // While a row listens, back is not looked at: its key arrives as an ordinary press and goes to
  // TakeKey, where Escape ends the wait.
  if (listeningRow >= 0) {
    const dm::NameList& pressed = in.pressedThisFrame();
    if (!pressed.empty()) {
      // When several inputs go down in one frame, only the first is taken.
      TakeKey(pressed.front());
      return;
    }
    if (in.mouseScroll() != 0.0f) {
      TakeKey(in.mouseScroll() > 0.0f ? "wheel:up" : "wheel:down");
      return;
    }
    // Every mouse button binds, the primary too: Escape stops the wait.
    if (in.GetMouseButtonDown()) {
      // Caught here and followed by a return, since ReadTouches could hand the same click to
      // DealKeysPage, which would stop the wait instead of binding the button.
      TakeKey("mouse:left");
      return;
    }
  } else if (ControlBindings::Current().Down(in, ControlBindings::kBack)) {
    if (conflict_) {  // Escape keeps the key where it was
      AnswerConflict(false);
      return;
    }
    ShowKeysPage(false);
    GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  ReadTouches();
}

void OptionManager::DealKeysPage() {
  // While the question is up every tap is an answer, so no row, default or back button works until
  // it is settled.
  if (conflict_) {
    AnswerConflict(true);
    return;
  }
  // A tap while a row waits for its key only stops the wait (the mouse
  // binds its button instead, UpdateKeysPage).
  if (listeningRow >= 0) {
    Listen(-1);
    RefreshKeyRows();
    return;
  }
  // One row number indexes the buttons, actions, key texts and labels alike, so those lists must
  // keep the same order.
  for (size_t row = 0; row < keyRowButs.size(); ++row) {
    if (!Touched(keyRowButs[row])) continue;
    Listen(static_cast<int>(row));
    RefreshKeyRows();
    GlobalData::Play2DSound(sounds::kClick);
    return;
  }
  if (Touched(butKeysDefault)) {
    Press(butKeysDefault);
    ControlBindings::Reset();
    // Reset changes only the keys in use; the flag gets them written when the page closes.
    keysChanged_ = true;
    RefreshKeyRows();
  } else if (Touched(butKeysBack)) {
    Press(butKeysBack);
    ShowKeysPage(false);
  } else {
    return;
  }
  GlobalData::Play2DSound(sounds::kClick);
}

// Toggles one input on the listening row. With {space}, pressing w gives {space, w}, and pressing
// w again gives {space}; pressing space then changes nothing, because a row keeps its last input.
// Call it only while a row listens, as listeningRow is used as an index.
void OptionManager::TakeKey(const std::string& name) {
  // Read before Listen(-1) overwrites it.
  const size_t row = static_cast<size_t>(listeningRow);
  Listen(-1);
  // Escape stops the wait, so it can't be taken from the pause it serves.
  if (name != "escape" && row < keyRowActions.size()) {
    dm::ActionMap& map = ControlBindings::Current();
    if (const dm::ActionMap::Action* action = map.Find(keyRowActions[row])) {
      std::vector<std::string> inputs = action->inputs;
      auto it = std::find(inputs.begin(), inputs.end(), name);
      // Other rows are searched only when the key is new to this one; pressing a key the row
      // already has is a removal and raises no question.
      if (it == inputs.end()) conflict_ = KeyConflict::Find(map, keyRowActions, row, name);
      if (conflict_) {
        // The row's list stays as it is until the player answers, so the two steps after this
        // chain change nothing in that case.
        AskAboutConflict();
      } else if (it != inputs.end() && inputs.size() > 1) {
        inputs.erase(it);
      } else if (it == inputs.end() && inputs.size() < dm::ActionMap::kMaxInputsPerAction) {
        inputs.push_back(name);
      }
      // Compared before SetInputs, because `action` points into the map and would afterwards show
      // the new list, hiding the change.
      keysChanged_ = keysChanged_ || inputs != action->inputs;
      map.SetInputs(keyRowActions[row], inputs);
    }
  }
  RefreshKeyRows();
  GlobalData::Play2DSound(sounds::kClick);
}

namespace {

// The search goes on behind the inserted text, so a replacement that itself contains the mark
// cannot loop forever.
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

// A row without a label gives an empty text, so the question can still be put together.
std::string TextOf(const std::vector<dm::Ref<dm::ScreenText>>& texts, size_t row) {
  const dm::ScreenText* t = row < texts.size() ? texts[row].get() : nullptr;
  return t != nullptr ? t->text() : "";
}

}  // namespace

// The hint line says which two actions want the key; the player clicks the
// one that keeps it.
void OptionManager::AskAboutConflict() {
  const KeyConflict& c = *conflict_;
  // The normal hint is kept only the first time; otherwise a later call could store a question as
  // the text to restore.
  if (const dm::ScreenText* hint = keysHint.get(); hint != nullptr && hintShown_.empty())
    hintShown_ = hint->text();
  std::string text = conflictText[static_cast<size_t>(Lang())];
  text = Replaced(text, "{key}", ShownInputs({c.input}));
  text = Replaced(text, "{other}", TextOf(keyRowLabels, c.otherRow));
  text = Replaced(text, "{this}", TextOf(keyRowLabels, c.row));
  SetText(keysHint, text);
}

void OptionManager::AnswerConflict(bool clicked) {
  // A copy, because the reset on the next line destroys the object that conflict_ holds. Call this
  // only while a conflict is set.
  const KeyConflict c = *conflict_;
  conflict_.reset();
  // The click's point decides: on the row that asked, the key moves there.
  const bool moveHere = clicked && c.row < keyRowButs.size() && Touched(keyRowButs[c.row]);
  // Resolve stands on the left of the || so that it always runs; the other way round, an earlier
  // change would skip it and the key would not move.
  keysChanged_ = c.Resolve(ControlBindings::Current(), keyRowActions, moveHere) || keysChanged_;
  if (!hintShown_.empty()) SetText(keysHint, hintShown_);
  RefreshKeyRows();
  GlobalData::Play2DSound(sounds::kClick);
}

// The listening row shows the prompt and the others their inputs; an action the map does not know
// shows an empty text.
void OptionManager::RefreshKeyRows() {
  const dm::ActionMap& map = ControlBindings::Current();
  for (size_t row = 0; row < keyRowTexts.size() && row < keyRowActions.size(); ++row) {
    if (static_cast<int>(row) == listeningRow) {
      SetText(keyRowTexts[row], pressKeyText[static_cast<size_t>(Lang())]);
      continue;
    }
    const dm::ActionMap::Action* action = map.Find(keyRowActions[row]);
    SetText(keyRowTexts[row], action != nullptr ? ShownInputs(action->inputs) : "");
  }
}

std::string OptionManager::MouseButtonShown(const std::string& button) {
  if (button == "x1") return "mouse button 4";
  if (button == "x2") return "mouse button 5";
  return button + " click";
}

// Turns input names into one line for the player: {"pad:a", "mouse:left", "wheel:up"} becomes "PAD
// A, LEFT CLICK, WHEEL UP".
std::string OptionManager::ShownInputs(const std::vector<std::string>& inputs) {
  std::string shown;
  for (const std::string& input : inputs) {
    if (!shown.empty()) shown += ", ";
    std::string name = input;
    if (name.rfind("pad:", 0) == 0) name = "pad " + name.substr(4);
    if (name.rfind("mouse:", 0) == 0) name = MouseButtonShown(name.substr(6));
    if (name.rfind("wheel:", 0) == 0) name = "wheel " + name.substr(6);
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // bytes outside ASCII can have.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    shown += name;
  }
  return shown;
}

void OptionManager::OnDestroy() {
  // Ends a wait still running, so ControlBindings is not left waiting for a screen that is gone.
  Listen(-1);
  // Covers leaving the screen while the keys page is still open with changes on it.
  SaveKeys();
  dm::KeyValueStore& store = engine().store();
  store.SetInt(SavedKeys::kEnableSound, GlobalData::enableSound ? 1 : 0);
  store.SetInt(SavedKeys::kEnableMusic, GlobalData::enableMusic ? 1 : 0);
  store.SetInt(SavedKeys::kLangType, GlobalData::langType);
  store.SetInt(SavedKeys::kControlType, GlobalData::controlType);
}

// Tests the pages in the same order as Update, so the window reported is the one that gets the
// input.
const void* OptionManager::TopWindow() {
  if (settingsPage.IsOpen()) return settingsPage.page.get();
  return Shown(keysPage) ? keysPage.get() : nullptr;
}

dm::ScreenPicture* OptionManager::DefaultButton() {
  // Each page opens with its way out highlighted: done for the settings, back for the keys.
  if (settingsPage.IsOpen()) return settingsPage.butDone.get();
  return Shown(keysPage) ? butKeysBack.get() : nullptr;
}

// Offers only the buttons of the page in front, so the highlight cannot reach those behind it.
std::vector<dm::ScreenPicture*> OptionManager::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  if (settingsPage.IsOpen()) {
    settingsPage.AddTargets(targets);
    return targets;
  }
  if (Shown(keysPage)) {
    for (const dm::Ref<dm::ScreenPicture>& row : keyRowButs) AddShown(targets, row);
    AddShown(targets, butKeysDefault);
    AddShown(targets, butKeysBack);
    return targets;
  }
  for (const dm::Ref<dm::ScreenPicture>* b :
       {&butSound, &butMusic, &butLanguage, &butKeys, &butSettings, &butexit})
    AddShown(targets, *b);
  for (const dm::Ref<dm::ScreenPicture>& b : butControl) AddShown(targets, b);
  return targets;
}

// Only a slider on the open settings page drags; any other button is simply pressed.
bool OptionManager::Drags(const dm::ScreenPicture& button) {
  return settingsPage.IsOpen() && settingsPage.IsSlider(button);
}

}  // namespace dunmarch
