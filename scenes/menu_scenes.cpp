/*
 * Reads the five menu screens' layouts and settings into one MenuContent at start-up, then
 * registers a scene builder for each screen. ReadMenuContent runs first and reports bad content to
 * the check; SetUpMenuScenes then puts the menus and the game content in one ScreenRun that the
 * registered builders share. When a scene is entered, its builder calls StartScreen for the run's
 * state and sound, builds the layout as a BuiltScreen, adds the screen's manager component to the
 * root, and hands it pictures, texts and groups looked up by id. Those ids are the contract
 * between the layout files and the managers, so renaming one means changing both sides.
 */
#include "scenes/menu_scenes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/sound_manager_setup.h"
#include "autoplay/demo_battle.h"
#include "controls/control_bindings.h"
#include "controls/control_device.h"
#include "game/global_data.h"
#include "game/level_table.h"
#include "game/weapon_count.h"
#include "platform/animation/animation.h"
#include "platform/animation/clip_loader.h"
#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/content/content_check.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "scenes/game_content.h"
#include "scenes/screen_layout.h"
#include "screens/change_scene.h"
#include "screens/first_start.h"
#include "screens/level_select_manager.h"
#include "screens/menu_manager.h"
#include "screens/option_manager.h"
#include "screens/upgrade_manager.h"
#include "screens/weapon_icon.h"
#include "services/ad_control.h"
#include "services/game_center_manager.h"
#include "services/small_services.h"
#include "weapons/standard_weapon_data.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

using Pair = std::array<std::string, 2>;

struct TitleSettings {
  bool goStraightToMenu = true;
  std::string adAppId;  // the advertising network's identifiers
  std::string adUnitId;
};

struct MenuSettings {
  std::string storeLink;
};

struct OptionSettings {
  // For the two control pairs the index picks a control set, not a normal or chosen state:
  // picControl[1] is set 1 unchosen and picControlChosen[1] is set 1 chosen.
  Pair picEnable, picDisable, picLanguage, picControl, picControlChosen;
  // Indexed the other way round from the pairs above. BuildOption spreads it over slot 2 of the
  // manager's picControl and picControlChosen.
  Pair picControlDesktop;            // the keyboard and mouse set: normal, chosen
  // A row's place in this list is also the number in its layout ids, so reordering the list moves
  // actions between rows on the page.
  std::vector<std::string> keyRows;  // the keys page's actions, row by row
  Pair pressKey;                     // a row waiting for its key
  Pair textOn, textOff, textNoCap;   // the sound and display page's states
  Pair keyConflict;                  // a key two actions want
};

struct LevelSelectSettings {
  std::vector<std::string> diffTexture;
  std::vector<glm::vec2> mapSites;  // each level's place on the map, map pixels from its lower-left
  glm::vec2 sight{0.5f};            // where the shown level sits on the screen
  float mapDepth = 10.0f;
  std::string statusYes, statusNo;
  ByDevice<std::string> helpPage1, helpPage2;
};

struct UpgradeSettings {
  glm::vec2 stripAnchor{0.0f, 0.5f};  // the strip's middle, screen fractions
  // Written in the settings as four numbers, copied in order into the rectangle by ReadUpgrade.
  dm::Rect iconInset;                 // each icon's picture, from its place on the strip
  float iconDepth = 14.0f;
  Pair unlockInfoWithoutLevel;
};

}  // namespace

// The screens' layouts, read once at start.
struct MenuContent {
  ScreenLayout title, menu, option, levelSelect, upgrade;
  UpgradeSettings upgradeSettings;
  // May be null, and BuildStrip checks for that before it adds the clip to an icon.
  std::shared_ptr<const dm::AnimationClip> iconScroll;  // the strip's "weaponIconScroll"
  TitleSettings titleSettings;
  MenuSettings menuSettings;
  OptionSettings optionSettings;
  LevelSelectSettings levelSelectSettings;
};

namespace {

// What a built screen needs besides its layout.
struct ScreenRun {
  // Shared ownership keeps the content alive for as long as a registered scene can still be built
  // from it.
  std::shared_ptr<const MenuContent> screens;
  std::shared_ptr<const GameContent> game;
  // The scene the title leads to. SetUpMenuScenes changes it to "maingame" when the launch options
  // name a level or a mode.
  std::string afterTitle = "menu";
};

// Opens a layout's settings block for reading. The layout's path goes into the label, so that a
// complaint about a field can be traced to its screen.
dm::JsonFields SettingsOf(const ScreenLayout& l, dm::ContentCheck& check) {
  return dm::JsonFields(l.settings, l.path + ": settings", check);
}

// Like the other Read functions, asks for each known field and ends with NoOthers. A new setting
// has to be read above that last call, or it would count as an unknown one.
void ReadTitle(MenuContent& c, dm::ContentCheck& check) {
  dm::JsonFields f = SettingsOf(c.title, check);
  f.Bool("goStraightToMenu", c.titleSettings.goStraightToMenu);
  f.String("adAppId", c.titleSettings.adAppId);
  f.String("adUnitId", c.titleSettings.adUnitId);
  f.NoOthers();
}

void ReadMenu(MenuContent& c, dm::ContentCheck& check) {
  dm::JsonFields f = SettingsOf(c.menu, check);
  f.String("storeLink", c.menuSettings.storeLink);
  const std::string& link = c.menuSettings.storeLink;
  if (link.rfind("https://", 0) != 0) f.Fail("storeLink", "must be an https:// link");
  f.NoOthers();
}

void ReadOption(MenuContent& c, dm::ContentCheck& check) {
  dm::JsonFields f = SettingsOf(c.option, check);
  OptionSettings& o = c.optionSettings;
  f.StringPair("picEnable", o.picEnable);
  f.StringPair("picDisable", o.picDisable);
  f.StringPair("picLanguage", o.picLanguage);
  f.StringPair("picControl", o.picControl);
  f.StringPair("picControlChosen", o.picControlChosen);
  f.StringPair("picControlDesktop", o.picControlDesktop);
  f.StringPair("pressKey", o.pressKey);
  f.StringPair("keyConflict", o.keyConflict);
  f.StringPair("textOn", o.textOn);
  f.StringPair("textOff", o.textOff);
  f.StringPair("textNoCap", o.textNoCap);
  // The rows are checked against the actions and the layout when the list itself was read
  // properly; otherwise there is nothing sound to compare.
  if (f.Strings("keyRows", o.keyRows, 1, 32)) {
    // The default bindings serve here as the list of action names the game knows. The keys bound
    // to them play no part.
    const dm::ActionMap actions = ControlBindings::Defaults();
    for (size_t row = 0; row < o.keyRows.size(); ++row) {
      const std::string at = "keyRows[" + std::to_string(row) + "]";
      if (actions.Find(o.keyRows[row]) == nullptr)
        f.Fail("keyRows", at + ": \"" + o.keyRows[row] + "\" is no action of the game");
      const std::string n = std::to_string(row);
      // BuildOption finds a row's parts by number, so each listed action needs its own pair in the
      // layout. The fourth action, row 3, needs picture "keyRow3" and text "keyBind3". The
      // "keyLabel3" text is not demanded here, and NameWeaponKeyRows passes over a row without
      // one.
      const bool hasRow = std::any_of(c.option.pictures.begin(), c.option.pictures.end(),
                                      [&](const auto& p) { return p.id == "keyRow" + n; });
      const bool hasText = std::any_of(c.option.texts.begin(), c.option.texts.end(),
                                       [&](const auto& t) { return t.id == "keyBind" + n; });
      if (!hasRow || !hasText)
        f.Fail("keyRows",
               at + ": the layout needs picture \"keyRow" + n + "\" and text \"keyBind" + n + "\"");
    }
  }
  f.NoOthers();
}

void ReadUpgrade(MenuContent& c, dm::ContentCheck& check) {
  dm::JsonFields f = SettingsOf(c.upgrade, check);
  UpgradeSettings& u = c.upgradeSettings;
  f.Vec2("stripAnchor", u.stripAnchor, 0.0f, 1.0f);
  // Read into a plain vector first, as the target is a Rect. The inset keeps its earlier value if
  // the field could not be read.
  glm::vec4 inset{0.0f};
  if (f.Vec4("iconInset", inset, -4000.0f, 4000.0f))
    u.iconInset = dm::Rect{inset.x, inset.y, inset.z, inset.w};
  f.Float("iconDepth", u.iconDepth, -1000.0f, 1000.0f);
  f.StringPair("unlockInfoWithoutLevel", u.unlockInfoWithoutLevel);
  f.NoOthers();
}

void ReadLevelSelect(MenuContent& c, dm::ContentCheck& check) {
  dm::JsonFields f = SettingsOf(c.levelSelect, check);
  LevelSelectSettings& s = c.levelSelectSettings;
  // Used as both the lower and the upper bound below, so the lists must fit exactly: ten
  // difficulty pictures and twenty map numbers, two for each level.
  constexpr size_t kLevels = 10;
  f.Strings("diffTexture", s.diffTexture, kLevels, kLevels);
  std::vector<float> sites;
  if (f.FloatArray("mapSites", sites, 0.0f, 10000.0f, kLevels * 2, kLevels * 2)) {
    // Takes the flat list two numbers at a time: entries 0 and 1 are level 0's x and y, entries 2
    // and 3 are level 1's, and entries 18 and 19 finish the tenth site. The i + 1 test keeps the
    // second read inside the list.
    for (size_t i = 0; i + 1 < sites.size(); i += 2)
      s.mapSites.emplace_back(sites[i], sites[i + 1]);
  }
  f.Vec2("sight", s.sight, 0.0f, 1.0f);
  f.Float("mapDepth", s.mapDepth, -1000.0f, 1000.0f);
  f.String("statusYes", s.statusYes);
  f.String("statusNo", s.statusNo);
  ReadByDevice(f, "helpPage1", s.helpPage1);
  ReadByDevice(f, "helpPage2", s.helpPage2);
  f.NoOthers();
}

// Every screen runs with the run's state and a sound player, whichever
// scene the run started on.
void StartScreen(dm::Engine& engine, const ScreenRun& run) {
  // The component is in place before ResetData runs, and the builders call this before they make
  // their own screen, so a manager is added to a scene whose run state has been set up. run.game
  // must not be null, as its sounds are read here.
  engine.CreateObject("GlobalData").AddComponent<GlobalData>();
  GlobalData::ResetData(engine);
  EnsureSoundManager(engine, run.game->sounds);
}

// The services object of the run: adverts and achievements, made by the
// first screen and kept through every scene after it.
void PlaceServices(dm::Engine& engine, const TitleSettings& settings) {
  // A later visit to the title finds the instance from the first one and leaves it alone. Without
  // this test, each return would add another services object beside the one DontDelete carries
  // over.
  if (GameCenterManager::instance) return;
  dm::GameObject& o = engine.CreateObject("services");
  o.AddComponent<DontDelete>();
  o.AddComponent<GameCenterManager>();
  AdControl& ads = o.AddComponent<AdControl>();
  ads.appId = settings.adAppId;
  ads.unitId = settings.adUnitId;
}

// Builds the first screen. waitForLanguage comes from the "title_language" scene and overrides the
// setting that would skip the language panel.
void BuildTitle(dm::Engine& engine, const ScreenRun& run, bool waitForLanguage) {
  StartScreen(engine, run);
  const MenuContent& c = *run.screens;
  // The batch spans the whole of PlaceServices, so the advert ids, which are assigned after the
  // component is added, are filled in before EndBatch.
  engine.BeginBatch();
  PlaceServices(engine, c.titleSettings);
  engine.EndBatch();
  BuiltScreen s(engine, c.title);
  ChangeScene& screen = s.root().AddComponent<ChangeScene>();
  screen.minTouchPixels = c.title.minTouchPixels;
  // What a first start gives the player is passed on as data; the ChangeScene component decides
  // when to use it.
  const FirstStartData& grants = run.game->firstStart;
  screen.intiAmmo = grants.intiAmmo;
  screen.startMoney = grants.money;
  screen.startGem = grants.gem;
  screen.startWeapons = grants.ownedWeapons;
  // Both conditions must hold: with the setting true and waitForLanguage true, the result is false
  // and the screen stays on its panel.
  screen.goStraightToMenu = c.titleSettings.goStraightToMenu && !waitForLanguage;
  screen.menuScene = run.afterTitle;
  screen.englishBut = s.Picture("englishBut");
  screen.chineseBut = s.Picture("chineseBut");
  screen.langSelectGroup = s.Group("langSelectGroup");
  screen.welcomeGroup = s.Group("welcomeGroup");
}

void BuildMenu(dm::Engine& engine, const ScreenRun& run) {
  // Back from the demo battle: the player's own store again.
  DemoStore::Restore(engine);
  // Comes after the restore, so the run's state is reset with the player's own store back in place
  // and not the demo's.
  StartScreen(engine, run);
  const MenuContent& c = *run.screens;
  BuiltScreen s(engine, c.menu);
  MenuManager& m = s.root().AddComponent<MenuManager>();
  m.minTouchPixels = c.menu.minTouchPixels;
  s.root().AddComponent<AskForReview>();
  m.butStart = s.Picture("butStart");
  m.butOption = s.Picture("butOption");
  m.butService = s.Picture("butService");
  m.butExit = s.Picture("butExit");
  m.butShare = s.Picture("butShare");
  m.butCredit = s.Picture("butCredit");
  m.butLeader = s.Picture("butLeader");
  m.butAchv = s.Picture("butAchv");
  m.butFB = s.Picture("butFB");
  m.butTwitter = s.Picture("butTwitter");
  m.butMail = s.Picture("butMail");
  m.pageCredit = s.Group("pageCredit");
  m.openingStupid = s.Group("openingStupid");
  m.pageQuit = s.Group("pageQuit");
  m.butQuitYes = s.Picture("butQuitYes");
  m.butQuitNo = s.Picture("butQuitNo");
  m.records.ranksPage = s.Group("pageRanks");
  m.records.medalsPage = s.Group("pageMedals");
  // Rows are pushed in order, so index n of each list belongs to "rankKills" and "rankTime" number
  // n. A change to kRows needs matching texts in the layout.
  for (int row = 0; row < RecordsPages::kRows; ++row) {
    m.records.rankKills.push_back(s.Text("rankKills" + std::to_string(row)));
    m.records.rankTime.push_back(s.Text("rankTime" + std::to_string(row)));
  }
  // medalValue has its size already, so its entries are assigned in place, and that size decides
  // how many "medalValue" ids are looked up.
  for (size_t k = 0; k < m.records.medalValue.size(); ++k)
    m.records.medalValue[k] = s.Text("medalValue" + std::to_string(k));
  m.storeLink = c.menuSettings.storeLink;
}

// The number keys' rows name the weapon each key takes: the weapons in the
// shop's order, the mech's own record left out.
void NameWeaponKeyRows(const BuiltScreen& s, const std::vector<std::string>& rows,
                       const GameContent& game) {
  // With no weapon records there are no names to show, and the labels stay as the layout made
  // them.
  if (!game.weapons) return;
  // Points into the game content's own records, so nothing is copied; the list is dropped when the
  // function returns.
  std::vector<const WeaponRecordContent*> weapons;
  for (const WeaponRecordContent& r : game.weapons->records) {
    if (r.isGun) weapons.push_back(&r);
  }
  // Keys go by position after sorting, not by the index value itself: guns with indexes 1, 2 and 5
  // fall to the first, second and third keys. Being stable, the sort keeps records with equal
  // indexes in their content order.
  std::stable_sort(weapons.begin(), weapons.end(),
                   [](const auto* a, const auto* b) { return a->index < b->index; });
  // Language type 1 picks the second name of the pair; any other value falls back to the first.
  const size_t lang = GlobalData::langType == 1 ? 1 : 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t key = 0; key < static_cast<size_t>(kWeaponCount); ++key) {
      // Finds which weapon slot the row's action stands for. Rows for other actions match no slot
      // and keep their label.
      if (rows[row] != ControlBindings::kWeaponSlots[key]) continue;
      dm::ScreenText* label = s.Text("keyLabel" + std::to_string(row));
      if (label == nullptr) continue;
      std::string text = std::to_string(key + 1);
      // Slot 2 with a weapon in third place reads "3", two spaces, then the name. A slot beyond
      // the last gun shows its number alone.
      if (key < weapons.size()) text += "  " + weapons[key]->weaponName[lang];
      label->setText(text);
    }
  }
}

// Builds the option screen with its keys page and its sound and display page, all run by one
// OptionManager.
void BuildOption(dm::Engine& engine, const ScreenRun& run) {
  StartScreen(engine, run);
  const MenuContent& c = *run.screens;
  BuiltScreen s(engine, c.option);
  OptionManager& o = s.root().AddComponent<OptionManager>();
  o.minTouchPixels = c.option.minTouchPixels;
  const OptionSettings& set = c.optionSettings;
  o.butSound = s.Picture("butSound");
  o.butMusic = s.Picture("butMusic");
  o.butLanguage = s.Picture("butLanguage");
  o.butexit = s.Picture("butexit");
  o.butControl = {s.Picture("butControl0"), s.Picture("butControl1"), s.Picture("butControl2")};
  // Slot 2 is the keyboard and mouse set, filled from its own normal and chosen pair. Slots 0 and
  // 1 are filled by the loop at the end, so between them the three slots match the three
  // butControl buttons.
  o.picControl[2] = s.Art(set.picControlDesktop[0]);
  o.picControlChosen[2] = s.Art(set.picControlDesktop[1]);
  o.butKeys = s.Picture("butKeys");
  o.keysPage = s.Group("pageKeys");
  // The three lists grow together and run parallel to keyRowActions: entry n of each describes the
  // same row. Something must be pushed for every row, even a missing label, or later rows would
  // shift onto the wrong action.
  for (size_t row = 0; row < set.keyRows.size(); ++row) {
    o.keyRowButs.push_back(s.Picture("keyRow" + std::to_string(row)));
    o.keyRowTexts.push_back(s.Text("keyBind" + std::to_string(row)));
    o.keyRowLabels.push_back(s.Text("keyLabel" + std::to_string(row)));
  }
  o.keyRowActions = set.keyRows;
  if (run.game) NameWeaponKeyRows(s, set.keyRows, *run.game);
  o.butKeysDefault = s.Picture("butKeysDefault");
  o.butKeysBack = s.Picture("butKeysBack");
  o.pressKeyText = set.pressKey;
  o.keysHint = s.Text("keysHint");
  o.conflictText = set.keyConflict;
  o.butSettings = s.Picture("butSettings");
  SettingsPage& page = o.settingsPage;
  page.page = s.Group("pageSettings");
  // The order must match page.sliders, and there must be a name for each of its entries, since the
  // loop runs to that array's size. Entry 1 looks up "sliderMusicTrack", "sliderMusicFill",
  // "sliderMusicKnob" and "sliderMusicValue".
  const char* sliders[] = {"Master", "Music", "Effects"};
  for (size_t i = 0; i < page.sliders.size(); ++i) {
    const std::string name = std::string("slider") + sliders[i];
    page.sliders[i] = {s.Picture(name + "Track"), s.Picture(name + "Fill"),
                       s.Picture(name + "Knob"), s.Text(name + "Value")};
  }
  page.butMute = s.Picture("butMute");
  page.butVsync = s.Picture("butVsync");
  page.butFrameCap = s.Picture("butFrameCap");
  page.butFullscreen = s.Picture("butFullscreen");
  // The layout's id differs from the field's name here; the page's other buttons use the same word
  // for both.
  page.butDone = s.Picture("butSettingsDone");
  page.muteText = s.Text("butMuteText");
  page.vsyncText = s.Text("butVsyncText");
  page.frameCapText = s.Text("butFrameCapText");
  page.fullscreenText = s.Text("butFullscreenText");
  page.textOn = set.textOn;
  page.textOff = set.textOff;
  page.textNoCap = set.textNoCap;
  // Turns the art names in the settings into pictures for the manager. Two entries each, which
  // leaves slot 2 of the control arrays as set above.
  for (size_t i = 0; i < 2; ++i) {
    o.picEnable[i] = s.Art(set.picEnable[i]);
    o.picDisable[i] = s.Art(set.picDisable[i]);
    o.picLanguage[i] = s.Art(set.picLanguage[i]);
    o.picControl[i] = s.Art(set.picControl[i]);
    o.picControlChosen[i] = s.Art(set.picControlChosen[i]);
  }
}

void BuildLevelSelect(dm::Engine& engine, const ScreenRun& run) {
  StartScreen(engine, run);
  const MenuContent& c = *run.screens;
  const GameContent& game = *run.game;
  BuiltScreen s(engine, c.levelSelect);
  const LevelSelectSettings& set = c.levelSelectSettings;
  LevelSelectManager& l = s.root().AddComponent<LevelSelectManager>();
  l.minTouchPixels = c.levelSelect.minTouchPixels;
  l.levelData = game.levels.rows();
  // Keeps the settings' order, so a level's index finds its own picture, as it does its place in
  // mapSites.
  for (const std::string& art : set.diffTexture) l.diffTexture.push_back(s.Art(art));
  // The manager is given the map's object, not the picture. If the layout has no map, mapTF is
  // left as it was.
  if (dm::ScreenPicture* map = s.Picture("map")) l.mapTF = &map->gameObject();
  l.mapSites = set.mapSites;
  l.sight = set.sight;
  l.mapDepth = set.mapDepth;
  l.levelUnlockGroup = s.Group("levelUnlockGroup");
  l.levelLockGroup = s.Group("levelLockGroup");
  l.modeGroup = s.Group("modeGroup");
  l.awardGroup = s.Group("awardGroup");
  l.waitGroup = s.Group("waitGroup");
  l.levelPlusBut = s.Picture("levelPlusBut");
  l.levelMinuBut = s.Picture("levelMinuBut");
  // Pushed in order, so a button's place in the list equals the number in its id, the same
  // numbering as modeInfo below.
  for (const char* id : {"modeBut0", "modeBut1", "modeBut2"}) l.modeBut.push_back(s.Picture(id));
  l.playBut = s.Picture("playBut");
  l.lockBut = s.Picture("lockBut");
  l.toupgradeBut = s.Picture("toupgradeBut");
  l.exitBut = s.Picture("exitBut");
  l.survBut = s.Picture("survBut");
  l.diffGUI = s.Picture("diffGUI");
  l.occupyStatusImage = s.Picture("occupyStatusImage");
  l.helpShower = s.Picture("helpShower");
  l.loadingPage = s.Picture("loadingPage");
  l.statusYes = s.Art(set.statusYes);
  l.statusNo = s.Art(set.statusNo);
  // Fetches both help pages for every control device, not just the one in use, so the manager has
  // each variant at hand.
  for (size_t device = 0; device < kControlDevices; ++device) {
    for (size_t i = 0; i < 2; ++i) {
      l.helpPage1[device][i] = s.Art(set.helpPage1[device][i]);
      l.helpPage2[device][i] = s.Art(set.helpPage2[device][i]);
    }
  }
  l.levelText = s.Text("levelText");
  l.modeText = s.Text("modeText");
  l.modeInfo = {s.Text("modeInfo0"), s.Text("modeInfo1"), s.Text("modeInfo2")};
  l.occupyInfo = s.Text("occupyInfo");
  l.awardText = s.Text("awardText");
}

// The strip's icons: one per weapon record, each placed by the strip's clip.
void BuildStrip(dm::Engine& engine, const ScreenRun& run, const BuiltScreen& s, UpgradeManager& u) {
  // Needs u.gunData filled beforehand, as the icons are made from it.
  const UpgradeSettings& set = run.screens->upgradeSettings;
  // The icons become children of this one object, so moving the anchor shifts the whole strip. Its
  // x and y are screen fractions, and its z is the depth the icons are drawn from.
  dm::GameObject& anchor = engine.CreateObject("stripAnchor", s.Group("strip"));
  anchor.transform().setPosition(glm::vec3(set.stripAnchor, set.iconDepth));
  u.stripAnchor = &anchor;
  for (const dm::Ref<StandardWeaponData>& record : u.gunData) {
    const StandardWeaponData* d = record.get();
    // Two numberings meet here. The object's name and myindex use the record's own index, while
    // u.gunIcon follows the order of gunData, so u.gunIcon[n] goes with u.gunData[n] whatever
    // index that record carries.
    dm::GameObject& o = engine.CreateObject("gunIcon" + std::to_string(d->index), &anchor);
    dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(d->icon, set.iconInset);
    // These pictures are made by hand, outside the layout, so they have to be told the screen size
    // the layout was designed for.
    picture.setDesignScreen(s.designScreen());
    dm::Animation& animation = o.AddComponent<dm::Animation>();
    // An icon still gets its Animation component when the clip is missing, just without a clip in
    // it.
    if (run.screens->iconScroll) animation.AddClip(run.screens->iconScroll, WeaponIcon::kClip);
    o.AddComponent<WeaponIcon>().myindex = d->index;
    u.gunIcon.push_back(&picture);
  }
}

void BuildUpgrade(dm::Engine& engine, const ScreenRun& run) {
  StartScreen(engine, run);
  const MenuContent& c = *run.screens;
  BuiltScreen s(engine, c.upgrade);
  // The weapon records first: their tables fill as they wake, before the shop.
  dm::GameObject& records = engine.CreateObject("records", &s.root());
  std::vector<StandardWeaponData*> data;
  // Takes every record, including the mech's own that NameWeaponKeyRows leaves out, so the strip
  // has an icon for it too. The weapon records must have been loaded by now.
  for (const WeaponRecordContent& r : run.game->weapons->records)
    data.push_back(&AddWeaponRecord(engine, records, r));
  UpgradeManager& u = s.root().AddComponent<UpgradeManager>();
  u.minTouchPixels = c.upgrade.minTouchPixels;
  // Keeps the content's order, which then becomes the order of the icons in BuildStrip.
  for (StandardWeaponData* d : data) u.gunData.push_back(d);
  u.levelData = run.game->levels.rows();
  u.unlockInfoWithoutLevel = c.upgradeSettings.unlockInfoWithoutLevel;
  u.haveWeaponGroup = s.Group("haveWeaponGroup");
  u.noWeaponGroup = s.Group("noWeaponGroup");
  u.tips = s.Group("tips");
  u.gunIconZone = s.Picture("gunIconZone");
  u.upgradeWithMoneyBut1 = s.Picture("upgradeWithMoneyBut1");
  u.upgradeWithMoneyBut2 = s.Picture("upgradeWithMoneyBut2");
  u.upgradeWithGemBut1 = s.Picture("upgradeWithGemBut1");
  u.upgradeWithGemBut2 = s.Picture("upgradeWithGemBut2");
  u.buyAmmoBut = s.Picture("buyAmmoBut");
  u.unlockWeaponBut = s.Picture("unlockWeaponBut");
  u.quitBut = s.Picture("quitBut");
  u.moneyText = s.Text("moneyText");
  u.gemText = s.Text("gemText");
  u.gunName = s.Text("gunName");
  u.gunNameShadow = s.Text("gunNameShadow");
  u.gunInfo = s.Text("gunInfo");
  u.propName1 = s.Text("propName1");
  u.propName2 = s.Text("propName2");
  u.infoText1 = s.Text("infoText1");
  u.infoText2 = s.Text("infoText2");
  u.ammoText = s.Text("ammoText");
  u.lockText = s.Text("lockText");
  u.lockText2 = s.Text("lockText2");
  u.tipsText = s.Text("tipsText");
  u.upgradeWithMoneyButText1 = s.Text("upgradeWithMoneyButText1");
  u.upgradeWithMoneyButText2 = s.Text("upgradeWithMoneyButText2");
  u.upgradeWithGemButText1 = s.Text("upgradeWithGemButText1");
  u.upgradeWithGemButText2 = s.Text("upgradeWithGemButText2");
  u.buyAmmoButText = s.Text("buyAmmoButText");
  u.buyAmmoButText2 = s.Text("buyAmmoButText2");
  u.unlockWeaponButText = s.Text("unlockWeaponButText");
  // Comes after the gunData loop because it walks that list, and it completes the manager with its
  // anchor and icons.
  BuildStrip(engine, run, s, u);
}

}  // namespace

// Reads all five screens and the strip's clip even when one of them fails, so that a single
// start-up can list the problems of every screen. The result is never null; whether it is fit for
// use is for the check to tell.
std::shared_ptr<const MenuContent> ReadMenuContent(const std::string& folder,
                                                   const std::string& shownFolder,
                                                   dm::ContentCheck& check) {
  auto c = std::make_shared<MenuContent>();
  const auto read = [&](const char* name, ScreenLayout& layout,
                        void (*settings)(MenuContent&, dm::ContentCheck&)) {
    // The same relative name, such as "/title.json", is added to both the real folder and the
    // shown one, which keeps the two paths in step.
    const std::string file = std::string("/") + name + ".json";
    // A screen's settings are read once its layout has loaded. A failed layout therefore does not
    // bring a string of further complaints about settings that were never there.
    if (ScreenLayout::Load(folder + file, shownFolder + file, layout, check)) settings(*c, check);
  };
  read("title", c->title, ReadTitle);
  read("menu", c->menu, ReadMenu);
  read("option", c->option, ReadOption);
  read("levelselect", c->levelSelect, ReadLevelSelect);
  read("upgrade", c->upgrade, ReadUpgrade);
  c->iconScroll = dm::LoadAnimationClip(folder + "/clips/weaponIconScroll.json",
                                        shownFolder + "/clips/weaponIconScroll.json", check);
  return c;
}

// Registers the scenes without building any. Each function holds its own reference to the shared
// run, so the content stays valid after this call returns.
void SetUpMenuScenes(dm::Engine& engine, const dm::LaunchOptions& options,
                     const std::shared_ptr<const GameContent>& content) {
  auto run = std::make_shared<ScreenRun>();
  run->screens = content->menus;
  run->game = content;
  // -1 stands for an option not given, and one of the two is enough: level 3 with mode -1 still
  // sends the title on to the battle.
  if (options.level != -1 || options.mode != -1) run->afterTitle = "maingame";
  engine.RegisterScene(kTitleScene, [run](dm::Engine& e) { BuildTitle(e, *run, false); });
  // Development: the first screen waiting on its language panel.
  engine.RegisterScene("title_language", [run](dm::Engine& e) { BuildTitle(e, *run, true); });
  engine.RegisterScene("menu", [run](dm::Engine& e) { BuildMenu(e, *run); });
  engine.RegisterScene("option", [run](dm::Engine& e) { BuildOption(e, *run); });
  engine.RegisterScene("levelselect", [run](dm::Engine& e) { BuildLevelSelect(e, *run); });
  engine.RegisterScene("upgrade", [run](dm::Engine& e) { BuildUpgrade(e, *run); });
}

}  // namespace dunmarch
