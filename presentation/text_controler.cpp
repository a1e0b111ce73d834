/*
 * Applies language and colour settings to a screen text once, on waking, so a later language
 * change does not reach it.
 */
#include "presentation/text_controler.h"

#include "game/global_data.h"
#include "platform/core/game_object.h"

namespace dunmarch {

namespace {

// Two-entry arrays are indexed by the language; anything else reads English.
int Language() {
  return GlobalData::langType == 1 ? 1 : 0;
}

}  // namespace

void TextControler::Awake() {
  // myTF is settled first because the text lookup below searches that object.
  if (!myTF) myTF = &gameObject();
  if (!myText && myTF) myText = myTF->GetComponent<dm::ScreenText>();
  dm::ScreenText* text = myText.get();
  if (text == nullptr) return;
  const int lang = Language();
  if (haveMutilLang) {
    UseLanguageFont(*text, lang);
    if (useSingleText) text->setText(fontsText[lang]);
  }
  text->SetColor(color);
  // This flag works without haveMutilLang: the words change while font and size stay as authored.
  if (justChangeTheStupidText) text->setText(fontsText[lang]);
}

void TextControler::UseLanguageFont(dm::ScreenText& text, int lang) const {
  dm::TextStyle style = fontsMat[lang];
  style.face = fonts[lang];
  text.setStyle(style);
  text.setScale(fontsSize[lang] * kSizeFactor);
}

}  // namespace dunmarch
