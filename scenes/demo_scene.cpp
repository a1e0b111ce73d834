/*
 * Builds a battle on a randomly drawn early level and mode, then hands it to the autoplayer and
 * adds the banner and watcher. The order matters: the store is parked first, the globals are
 * chosen next, and the battle is built from them before the player is attached.
 */
#include "scenes/demo_scene.h"

#include <string>

#include "autoplay/auto_player.h"
#include "autoplay/demo_battle.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_text.h"

namespace dunmarch {

namespace {

// The demo shows the first levels: the later ones end too soon to watch.
constexpr int kDemoLevels = 5;
constexpr float kDemoSkill = 0.8f;

void PlaceBanner(dm::Engine& engine) {
  dm::GameObject& o = engine.CreateObject("DemoBanner");
  o.transform().setPosition({0.5f, 0.8f, -1.0f});
  dm::TextStyle style;
  style.face = dm::FontFace::kSansBold;
  style.size = 64;
  style.outline = 3;
  style.outlineColor = {0.08f, 0.07f, 0.06f, 1.0f};
  dm::ScreenText& text = o.AddComponent<dm::ScreenText>("DEMO", style);
  text.setAnchor(dm::TextAnchor::kMiddleCenter);
  text.SetColor({0.95f, 0.7f, 0.25f, 1.0f});  // the menus' amber
  text.setShadow({3.0f, -3.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
}

void BuildDemo(dm::Engine& engine, const GameContent& content, const MaingameOptions& options) {
  // Before anything reads the store: the battle must never touch the player's.
  DemoStore::Park(engine, content.firstStart);
  dm::Random& random = engine.random();
  // These replace whatever --level and --mode left in the globals at start-up.
  GlobalData::curLevel = random.Range(0, kDemoLevels);
  GlobalData::curMode = random.Range(0, 3);
  // The scenery comes from the drawn level's own row, so level and look match.
  GlobalData::levelTextureType =
      content.levels.rows()[static_cast<size_t>(GlobalData::curLevel)].levelTextureType;
  BuildMaingame(engine, content, options);
  AutoPlayerSkill skill = AutoPlayerSkill::FromLevel(kDemoSkill);
  // Drawn from the engine's generator like the level and mode, so the engine's seed settles all
  // three.
  const uint64_t seed = static_cast<uint64_t>(random.Range(1, 1 << 30));
  AttachAutoPlayer(engine, skill, seed);
  PlaceBanner(engine);
  engine.CreateObject("DemoWatcher").AddComponent<DemoWatcher>();
}

}  // namespace

void RegisterDemoBattle(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                        const MaingameOptions& options) {
  // Captures copies, since the caller's options may be gone when the scene is built.
  engine.RegisterScene(kDemoScene,
                       [content, options](dm::Engine& e) { BuildDemo(e, *content, options); });
}

}  // namespace dunmarch
