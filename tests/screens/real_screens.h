/*
 * Sets up a full engine on a fresh temporary folder, runs the game's own set-up on it, and lets a
 * test load a scene, feed it input and look up what is on screen. Open comes before the lookups,
 * which all start from the object called "Screen". Class-wide state is reset at both ends of a
 * fixture's life, so keep only one alive at a time.
 */
#pragma once
// The game's menu screens as the game builds them (every scene registered by
// the game's own set-up, from its own content), on a store in a folder of the
// test's own, driven frame by frame with scripted input. Frames in a script
// count from the frame Play starts on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "scenes/game_setup.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/layout_checks.h"

namespace dunmarch::testing {

class RealScreens {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit RealScreens(const std::string& name, int lang = 0,
                       dm::Platform platform = dm::Platform::kOther) {
    namespace fs = std::filesystem;
    ResetClassWideState();
    dm::log::SetQuiet(true);
    // Named from `name` alone and emptied first, so tests that may run at the same time need
    // different names.
    folder_ = fs::temp_directory_path() / ("dm-real-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine_ = std::make_unique<dm::Engine>();
    engine_->random().Seed(7);
    dm::AppConfig config;
    config.locale = "en_GB.UTF-8";
    config.dataFolder = folder_.string();
    config.platform = platform;
    engine_->SetApp(std::make_unique<dm::AppServices>(config));
    engine_->SetStore(dm::KeyValueStore::Open((folder_ / "progress.db").string()));
    // Written before the set-up runs, so the language is already stored when scenes load; the
    // locale stays English whatever `lang` is.
    store().SetInt("langType", lang);
    std::string error;
    EXPECT_TRUE(MakeGameSetup().setUp(*engine_, dm::LaunchOptions{}, error)) << error;
  }
  ~RealScreens() {
    // The engine holds the store opened in the folder, so it goes before the folder is removed.
    engine_.reset();
    ResetClassWideState();
    std::filesystem::remove_all(folder_);
    dm::log::SetQuiet(false);
  }

  dm::Engine& engine() { return *engine_; }
  dm::KeyValueStore& store() { return engine_->store(); }

  void Open(const std::string& scene) {
    engine_->LoadSceneNow(scene);
    engine_->RunFrame(kFrame);
  }
  // Input for frame f is fed just before that frame runs, and entries at or past `frames` are not
  // reached: "22 key return" with 26 frames leaves three more frames after the key. An empty
  // script just runs the frames.
  void Play(const std::string& script, int frames) {
    dm::ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(script, "script", error)) << error;
    for (int f = 0; f < frames; ++f) {
      input.Feed(static_cast<uint64_t>(f), engine_->input());
      engine_->RunFrame(kFrame);
    }
  }
  dm::GameObject* Object(const std::string& id) {
    dm::GameObject* root = engine_->FindObject("Screen");
    return root == nullptr ? nullptr : Descendant(*root, id);
  }
  dm::ScreenPicture* Picture(const std::string& id) {
    dm::GameObject* o = Object(id);
    return o == nullptr ? nullptr : o->GetComponent<dm::ScreenPicture>();
  }
  dm::ScreenText* Text(const std::string& id) {
    dm::GameObject* o = Object(id);
    return o == nullptr ? nullptr : o->GetComponent<dm::ScreenText>();
  }
  // "X Y" of a picture's centre, for scripts.
  std::string At(const std::string& id) {
    dm::ScreenPicture* p = Picture(id);
    EXPECT_NE(p, nullptr) << id;
    // The failure is recorded but the test carries on, so the caller still gets two numbers.
    if (p == nullptr) return "-1 -1";
    const glm::vec2 c = p->GetScreenRect().center();
    return std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y));
  }
  template <typename T>
  T* Manager() {
    // Looks on the "Screen" object itself, not its descendants.
    dm::GameObject* root = engine_->FindObject("Screen");
    return root == nullptr ? nullptr : root->GetComponent<T>();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<dm::Engine> engine_;
};

}  // namespace dunmarch::testing
