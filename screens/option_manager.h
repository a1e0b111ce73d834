#pragma once
// The options screen ("option"): sound effects, music and language on and
// off, a page of volume sliders and display settings (SettingsPage), and which of the three battle
// control sets the player uses (the two touch sets and the keyboard and mouse), each shown with a
// small picture of it. The settings are written to the store when the screen goes away, also when
// it reloads itself after a language change.
//
// Its keys page rebinds the actions: a click on an action's row, then a key
// or gamepad button adds it to the action, or takes it off when the action
// has it (an action keeps at least one). Escape while waiting changes
// nothing. Leaving the page writes the bindings to the data folder.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controls/touch_screen.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "screens/key_conflict.h"
#include "screens/settings_page.h"

namespace dm {
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class OptionManager : public TouchScreen {
 public:
  dm::Ref<dm::ScreenPicture> butSound;
  dm::Ref<dm::ScreenPicture> butMusic;
  dm::Ref<dm::ScreenPicture> butLanguage;
  dm::Ref<dm::ScreenPicture> butexit;
  // By language: the switched-on and switched-off faces of sound and music.
  std::array<dm::TexturePtr, 2> picEnable;
  std::array<dm::TexturePtr, 2> picDisable;
  std::array<dm::TexturePtr, 2> picLanguage;
  // One button per battle control set, with its face when chosen and not.
  std::array<dm::Ref<dm::ScreenPicture>, 3> butControl;
  std::array<dm::TexturePtr, 3> picControl;
  std::array<dm::TexturePtr, 3> picControlChosen;
  static int controlphase;

  // The keys page: one row per action (its button and the text of its keys).
  dm::Ref<dm::ScreenPicture> butKeys;
  dm::ObjectRef keysPage;
  std::vector<dm::Ref<dm::ScreenPicture>> keyRowButs;
  std::vector<dm::Ref<dm::ScreenText>> keyRowTexts;
  std::vector<std::string> keyRowActions;
  dm::Ref<dm::ScreenPicture> butKeysDefault;
  dm::Ref<dm::ScreenPicture> butKeysBack;
  // Each row's action name, and the page's hint line with what it says when
  // a key is taken by two actions ("{key}", "{other}" and "{this}" filled in).
  std::vector<dm::Ref<dm::ScreenText>> keyRowLabels;
  dm::Ref<dm::ScreenText> keysHint;
  std::array<std::string, 2> conflictText;
  // Shown on a row while it waits for a key, by language.
  std::array<std::string, 2> pressKeyText;
  int listeningRow = -1;

  // The sound and display page.
  dm::Ref<dm::ScreenPicture> butSettings;
  SettingsPage settingsPage;

  // How a bound input reads on the page ("pad:dpleft" is "PAD DPLEFT").
  static std::string ShownInputs(const std::vector<std::string>& inputs);
  // "right click", "mouse button 4": a mouse button as the page names it.
  static std::string MouseButtonShown(const std::string& button);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void dealcontrol() override;

  void refleshBut();

  // The buttons shown now, for the keyboard's and gamepad's highlight.
  std::vector<dm::ScreenPicture*> PadTargets() override;
  // The sound page's sliders are dragged.
  bool Drags(const dm::ScreenPicture& button) override;
  // The keys page over the options, opening on its DONE button.
  const void* TopWindow() override;
  dm::ScreenPicture* DefaultButton() override;

 private:
  bool Touched(const dm::Ref<dm::ScreenPicture>& button);
  void Leave();
  void UpdateKeysPage();
  void UpdateSettingsPage();
  void DealKeysPage();
  void ShowKeysPage(bool shown);
  // Waits for a key on the row (-1: on none).
  void Listen(int row);
  void TakeKey(const std::string& name);
  void RefreshKeyRows();
  void SaveKeys();

  bool keysChanged_ = false;
  // A key given to a row while another has it, until the player chooses.
  std::optional<KeyConflict> conflict_;
  std::string hintShown_;  // the hint line as laid out
  void AskAboutConflict();
  void AnswerConflict(bool clicked);
};

}  // namespace dunmarch
