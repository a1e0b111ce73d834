/*
 * Shows one line of warning while the store reports trouble and blanks it once the trouble clears.
 * AddStoreNotice puts a ScreenText and a StoreNotice on one object; Update then asks TextFor for
 * the current wording and passes it to the ScreenText when it differs from what is shown.
 */
#include "platform/app/store_notice.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_text.h"

namespace dm {

namespace {

// TextFor and Update both use this test, so Chinese wording and the CJK face are chosen together.
bool Chinese(SystemLanguage language) {
  return language == SystemLanguage::kChinese || language == SystemLanguage::kChineseSimplified ||
         language == SystemLanguage::kChineseTraditional;
}

}  // namespace

std::string StoreNotice::TextFor(const KeyValueStore& store, SystemLanguage language) {
  if (store.trouble().empty()) return "";
  const bool zh = Chinese(language);
  switch (store.openOutcome()) {
    case KeyValueStore::OpenOutcome::kReadOnly:
      // With a writable folder the cause lies elsewhere, so the text points to the log instead of
      // asking for the folder to be made writable.
      if (store.folderWritable()) {
        return zh ? "存档无法写入（见 dunmarch.log）：进度已读取，但不会保存。"
                  : "The saved progress can't be written (see dunmarch.log): it is loaded but "
                    "won't be saved.";
      }
      return zh ? "数据文件夹无法写入：进度已读取，但不会保存。请让它可写，然后重新启动游戏。"
                : "The data folder can't be written: your progress is loaded but won't be saved. "
                  "Make it writable and restart the game.";
    case KeyValueStore::OpenOutcome::kMemoryOnly:
      return zh ? "没有可用的数据文件夹：进度不会被保存。"
                : "There is no usable data folder: progress won't be saved.";
    default:
      return zh ? "进度未能保存（磁盘可能已满）。"
                : "Progress could not be saved (is the disk full?).";
  }
}

void StoreNotice::Update() {
  ScreenText* text = gameObject().GetComponent<ScreenText>();
  if (text == nullptr) return;
  const SystemLanguage language = engine().app().systemLanguage();
  std::string line = TextFor(engine().store(), language);
  // While a warning is up, a language switch changes the wording too, so the face below follows
  // it.
  if (line == text->text()) return;
  TextStyle style;
  style.face = Chinese(language) ? FontFace::kCjk : FontFace::kSansBold;
  style.size = 22;
  // A screen 1280 wide wraps at 1240; at 220 the floor of 200 applies instead of 180.
  style.wrapWidth = std::max(200, engine().app().screenSize().x - 40);
  text->setStyle(style);
  text->setText(std::move(line));
}

void AddStoreNotice(Engine& engine) {
  GameObject& object = engine.CreateObject("StoreNotice");
  // Screen fractions; the most negative depth draws over everything.
  object.transform().setPosition(glm::vec3(0.5f, 0.985f, -10000.0f));
  ScreenText& text = object.AddComponent<ScreenText>();
  text.setAnchor(TextAnchor::kUpperCenter);
  text.SetColor(glm::vec4(1.0f, 0.78f, 0.3f, 1.0f));
  text.setShadow(glm::vec2(2.0f, 2.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.85f));
  object.AddComponent<StoreNotice>();
  engine.KeepAcrossScenes(object);
}

}  // namespace dm
