#pragma once
// All of the game's content, read and checked once at start-up before the
// first frame: a broken file stops the game with every problem listed, so no
// scene is ever built from half-read content. Scenes get it from their
// builder; nothing reads a content file after start-up.
#include <memory>
#include <string>

#include "audio/sound_content.h"
#include "battle_ui/battle_hud_layout.h"
#include "controls/menu_steps.h"
#include "enemies/enemy_catalogue.h"
#include "game/battle_layers.h"
#include "game/level_table.h"
#include "platform/content/content_check.h"
#include "player/mech_content.h"
#include "scenes/maingame_layout.h"
#include "scenes/menu_scenes.h"
#include "screens/first_start.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

struct GameContent {
  FirstStartData firstStart;
  LevelTable levels;
  MaingameLayout maingame;  // with the effect emitters' looks
  BattleHudLayout hud;
  std::shared_ptr<const MechContent> mech;
  SoundContent sounds;
  BattleLayers layers;
  // Read like every file: a damaged record stops the start with its file,
  // record and field. The mech holds the same records.
  std::shared_ptr<const WeaponRecords> weapons;
  std::shared_ptr<const MenuContent> menus;  // the menu screens' layouts
  std::shared_ptr<const EnemyCatalogue> robots;
  MenuStepTuning menuSteps;  // the arrows' and stick's steps over buttons
};

// Reads every content file under `root` (the content folder), then checks
// the names files use of each other's things. False when `check` holds any
// problem; `out` is then left as it was.
bool LoadGameContent(const std::string& root, GameContent& out, dm::ContentCheck& check);

}  // namespace dunmarch
