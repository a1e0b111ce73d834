#include "scenes/game_content.h"

#include <functional>

#include "audio/game_sounds.h"
#include "battle/battle_effects.h"
#include "enemies/enemy_bullet_kinds.h"
#include "enemies/robot_kinds.h"
#include "game/sound_names.h"
#include "platform/content/json_fields.h"

namespace dunmarch {

using nlohmann::json;

bool LoadGameContent(const std::string& root, GameContent& out, dm::ContentCheck& check) {
  GameContent c;
  auto mech = std::make_shared<MechContent>();
  // Things the code makes rather than a file: pictures are rasterised from
  // the art sources at build time, sounds are synthesised by the game.
  dm::DefineFiles(check, "picture", root + "/art", ".svg");
  RegisterGameSounds();
  DefineGameSounds(check);
  const auto path = [&](const char* relative) { return root + "/" + relative; };
  const auto shown = [](const char* relative) { return std::string("content/") + relative; };

  // Each file's reader; the platform's ReadContentFile reports whatever a
  // reader lets out as a problem of its file.
  const auto read = [&](const char* relative, const std::function<bool(const json&)>& reader) {
    dm::ReadContentFile(path(relative), shown(relative), check, reader);
  };
  read("screens/first_start.json", [&](const json& d) {
    return FirstStartFromJson(d, shown("screens/first_start.json"), c.firstStart, check);
  });
  read("levels/levels.json", [&](const json& d) {
    return LevelTable::FromJson(d, shown("levels/levels.json"), c.levels, check);
  });
  read("scenes/maingame.json", [&](const json& d) {
    return MaingameLayout::FromJson(d, shown("scenes/maingame.json"), c.maingame, check);
  });
  bool effectsRead = false;
  read("effects/emitters.json", [&](const json& d) {
    effectsRead =
        EffectLooks::FromJson(d, shown("effects/emitters.json"), c.maingame.effects, check);
    return effectsRead;
  });
  // The robots' shots name explosion and light kinds of the effects above.
  // While that file is broken their number is unknown: the shots' kinds are
  // checked against it once it reads, rather than against none at all.
  constexpr int kUnknownKinds = 1 << 20;
  const auto kinds = [&](EffectKind::ManyEmitters emitters) {
    return effectsRead ? static_cast<int>(c.maingame.effects.Count(emitters)) : kUnknownKinds;
  };
  auto robotShots = std::make_shared<EnemyBulletKinds>();
  read("enemies/projectiles.json", [&](const json& d) {
    return EnemyBulletKinds::FromJson(d, shown("enemies/projectiles.json"), *robotShots, check,
                                      kinds(&BattleEffects::exploPatEmitter),
                                      kinds(&BattleEffects::butPatEmitter));
  });
  c.maingame.robotShots = robotShots;
  // The robots, then every enemy type number the levels name.
  RegisterRobotKinds();
  auto robots = std::make_shared<EnemyCatalogue>();
  read("enemies/catalogue.json", [&](const json& d) {
    return EnemyCatalogue::FromJson(d, shown("enemies/catalogue.json"), root, *robots, check);
  });
  if (!robots->entries().empty()) robots->CheckLevels(c.levels, shown("levels/levels.json"), check);
  c.robots = robots;
  read("ui/battle_hud.json", [&](const json& d) {
    return BattleHudLayout::FromJson(d, shown("ui/battle_hud.json"), c.hud, check);
  });
  read("mech/mech.json", [&](const json& d) {
    return MechContent::FromJson(d, shown("mech/mech.json"), path("mech/clips"), *mech, check);
  });
  read("audio/sounds.json", [&](const json& d) {
    return SoundContent::FromJson(d, shown("audio/sounds.json"), path("audio"), c.sounds, check);
  });
  // Every sound the game's code plays by name must be a row of that file.
  for (const char* name : sounds::kPlayedByCode)
    check.Use(SoundContent::kPlayedSound, name,
              shown("audio/sounds.json") + ": effects (played by the game)");
  read("physics/layers.json", [&](const json& d) {
    return BattleLayers::FromJson(d, shown("physics/layers.json"), c.layers, check);
  });
  auto weapons = std::make_shared<WeaponRecords>();
  read("weapons/weapons.json", [&](const json& d) {
    return WeaponRecords::FromJson(d, shown("weapons/weapons.json"), *weapons, check);
  });
  mech->weapons = weapons;
  c.weapons = weapons;
  read(MenuStepTuning::kFile, [&](const json& d) {
    return MenuStepTuning::FromJson(d, shown(MenuStepTuning::kFile), c.menuSteps, check);
  });
  c.menus = ReadMenuContent(path("screens"), "content/screens", check);
  check.ResolveUses();
  if (!check.ok()) return false;
  c.mech = std::move(mech);
  out = std::move(c);
  return true;
}

}  // namespace dunmarch
