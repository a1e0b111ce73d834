#pragma once
// A desktop engine (the mouse stands in for the finger) with a recording
// sound player and stand-in scenes that note which scene a screen asked for,
// plus helpers to lay out buttons and click them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "presentation/texture_controler.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/recording_sound.h"
#include "tests/support/window_grace.h"

namespace dunmarch::testing {

inline dm::TexturePtr Art(const std::string& name) {
  return dm::Texture::Solid(2, 2, glm::vec4(1.0f), name);
}

class ScreenFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    namespace fs = std::filesystem;
    storeDir_ = fs::temp_directory_path() /
                ("dm-screens-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(storeDir_);
    fs::create_directories(storeDir_);
    MakeEngine(dm::SystemLanguage::kEnglish);
  }
  void TearDown() override {
    engine_.reset();
    ResetClassWideState();
    std::filesystem::remove_all(storeDir_);
  }

  // A new process on the test's store file: what was saved, or written and
  // left for the normal end of the run to save, is there again.
  void MakeEngine(dm::SystemLanguage language) {
    if (engine_) engine_->store().Save();
    engine_.reset();
    GlobalData::ResetAll();
    engine_ = std::make_unique<dm::Engine>();
    dm::AppConfig config;
    config.locale = language == dm::SystemLanguage::kChinese ? "zh_CN.UTF-8" : "en_GB.UTF-8";
    engine_->SetApp(std::make_unique<dm::AppServices>(config));
    engine_->SetStore(dm::KeyValueStore::Open((storeDir_ / "progress.db").string()));
    for (const char* name : {"menu", "option", "levelselect", "upgrade", "maingame"}) {
      engine_->RegisterScene(name, [this, name](dm::Engine&) { loaded_.push_back(name); });
    }
    dm::GameObject& soundObject = engine_->CreateObject("sound");
    engine_->KeepAcrossScenes(soundObject);
    sound_ = &soundObject.AddComponent<RecordingSound>();
    GlobalData::sound2D = sound_;
    loaded_.clear();
  }

  dm::Engine& engine() { return *engine_; }
  dm::KeyValueStore& store() { return engine_->store(); }

  // A button picture at a pixel rectangle (lower-left origin) with a pressed face.
  dm::ScreenPicture& Button(const std::string& name, dm::Rect r, dm::GameObject* parent = nullptr) {
    dm::GameObject& o = engine_->CreateObject(name, parent);
    dm::ScreenPicture& p = o.AddComponent<dm::ScreenPicture>(Art(name), r);
    TextureControler& faces = o.AddComponent<TextureControler>();
    faces.unPushedTexture = {p.texture()};
    faces.pushedTexture = {Art(name + "_down")};
    return p;
  }
  dm::ScreenText& Text(const std::string& name) {
    return engine_->CreateObject(name).AddComponent<dm::ScreenText>();
  }
  dm::GameObject& Group(const std::string& name) { return engine_->CreateObject(name); }

  void Frame() { engine_->RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Mouse(dm::InputEvent::Kind kind, glm::vec2 at) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine_->input().Push(e);
  }
  // The button goes down in one frame and up in the next, as a real click.
  void Click(glm::vec2 at) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Mouse(dm::InputEvent::Kind::kMouseDown, at);
    Frame();
    Mouse(dm::InputEvent::Kind::kMouseUp, at);
    Frame();
  }
  void Click(const dm::ScreenPicture& button) { Click(button.GetScreenRect().center()); }
  void Key(const std::string& name) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    dm::InputEvent e;
    e.kind = dm::InputEvent::Kind::kKeyDown;
    e.key = name;
    engine_->input().Push(e);
  }

  std::filesystem::path storeDir_;
  std::unique_ptr<dm::Engine> engine_;
  RecordingSound* sound_ = nullptr;
  std::vector<std::string> loaded_;
};

}  // namespace dunmarch::testing
