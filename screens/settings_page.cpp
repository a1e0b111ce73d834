/*
 * Turns touches and key steps on the page into changes of the sound levels and display settings.
 * Deal handles a touch and StepFocusedSlider a key step; slider changes from both go through
 * SetLevel. The page keeps no copy of the settings: Refresh reads them back from SoundLevels and
 * AppServices and redraws everything. The one state kept between touches is dragging_, the index
 * of the slider being held, or -1.
 */
#include "screens/settings_page.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_levels.h"
#include "controls/touch_screen.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "screens/screen_parts.h"

namespace dunmarch {

namespace {

const std::string& ByLanguage(const std::array<std::string, 2>& texts) {
  return texts[static_cast<size_t>(Lang())];
}

std::string Percent(float value) {
  // Rounds to the nearest whole percent: 0.347 reads "35 %", where plain truncation would give 34.
  return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

// The next of the frame cap's choices (60, 120, none, 60, ...).
int NextCap(int cap) {
  const int* caps = dm::DisplaySettings::kCaps;
  const int count = static_cast<int>(std::size(dm::DisplaySettings::kCaps));
  for (int i = 0; i < count; ++i) {
    if (caps[i] == cap) return caps[(i + 1) % count];
  }
  // A cap that isn't among the choices goes to the first one.
  return caps[0];
}

}  // namespace

bool SettingsPage::IsOpen() const {
  return Shown(page);
}

void SettingsPage::Show(dm::Engine& engine, bool shown) {
  // A drag left over from an earlier showing must not go on when the page opens again.
  dragging_ = -1;
  ShowGroup(page, shown);
  if (shown) Refresh(engine);
}

float SettingsPage::LevelOf(const dm::MixLevels& levels, int slider) {
  if (slider == kMaster) return levels.master;
  if (slider == kMusic) return levels.music;
  return levels.effects;
}

void SettingsPage::SetLevel(dm::Engine& engine, int slider, float value) {
  // Starts from the current levels and changes one field, so the other sliders and the mute keep
  // their values.
  dm::MixLevels levels = SoundLevels::Current(engine);
  // Touches beyond the ends of the track arrive here below 0 or above 1.
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (slider == kMaster) levels.master = v;
  if (slider == kMusic) levels.music = v;
  if (slider == kEffects) levels.effects = v;
  SoundLevels::Set(engine, levels);
  Refresh(engine);
}

bool SettingsPage::StepFocusedSlider(dm::Engine& engine, const dm::ScreenPicture* focus,
                                     glm::vec2 step) {
  // A purely vertical step isn't taken, so it stays free to move the highlight.
  if (focus == nullptr || step.x == 0.0f) return false;
  const int way = step.x > 0.0f ? 1 : -1;
  for (size_t i = 0; i < sliders.size(); ++i) {
    if (sliders[i].track.get() != focus) continue;
    // With kKeyStep 0.05, a level of 0.52 is 10.4 steps: right rounds 11.4 to 11 and sets 0.55,
    // left rounds 9.4 to 9 and sets 0.45.
    const float now = LevelOf(SoundLevels::Current(engine), static_cast<int>(i));
    // Steps land on whole multiples, so ten presses from anywhere reach an end.
    const float stepped = std::round(now / kKeyStep + static_cast<float>(way)) * kKeyStep;
    SetLevel(engine, static_cast<int>(i), stepped);
    // Also true at an end, where SetLevel holds the value.
    return true;
  }
  return false;
}

bool SettingsPage::Deal(TouchScreen& screen, int phase) {
  dm::Engine& engine = screen.engine();
  if (phase == 3 || phase == 0) {
    dragging_ = -1;
    return false;
  }
  if (phase == 2) {
    if (dragging_ < 0) return false;
    const dm::Rect r = sliders[static_cast<size_t>(dragging_)].track->GetScreenRect();
    // On a track 200 wide that starts at x 100, a touch at 150 gives 0.25. The floor of 1 avoids a
    // division by zero.
    SetLevel(engine, dragging_, (screen.touchpoint.x - r.x) / std::max(r.width, 1.0f));
    return false;
  }
  // The knob counts as well as the track, because at either end half of it sticks out past the
  // track.
  for (size_t i = 0; i < sliders.size(); ++i) {
    const Slider& s = sliders[i];
    if (!Shown(s.track) ||
        !(screen.isingui(*s.track) || (Shown(s.knob) && screen.isingui(*s.knob))))
      continue;
    dragging_ = static_cast<int>(i);
    const dm::Rect r = s.track->GetScreenRect();
    SetLevel(engine, dragging_, (screen.touchpoint.x - r.x) / std::max(r.width, 1.0f));
    return false;
  }
  dm::AppServices& app = engine.app();
  // A copy: one field is changed and the whole set handed back, which leaves the other settings as
  // they were.
  dm::DisplaySettings display = app.display();
  auto touched = [&](const dm::Ref<dm::ScreenPicture>& b) {
    return Shown(b) && screen.isingui(*b);
  };
  if (touched(butMute)) {
    Press(butMute);
    SoundLevels::ToggleMute(engine);
  } else if (touched(butVsync)) {
    Press(butVsync);
    display.vsync = !display.vsync;
    app.ChangeDisplay(display);
  } else if (touched(butFrameCap)) {
    Press(butFrameCap);
    display.frameCap = NextCap(display.frameCap);
    app.ChangeDisplay(display);
  } else if (touched(butFullscreen)) {
    Press(butFullscreen);
    display.fullscreen = !display.fullscreen;
    app.ChangeDisplay(display);
  } else if (touched(butDone)) {
    Press(butDone);
    Show(engine, false);
    // Returns before the Refresh below, as the page is hidden by now.
    return true;
  } else {
    return false;
  }
  Refresh(engine);
  return true;
}

bool SettingsPage::IsSlider(const dm::ScreenPicture& picture) const {
  for (const Slider& s : sliders)
    if (s.track.get() == &picture || s.knob.get() == &picture) return true;
  return false;
}

void SettingsPage::AddTargets(std::vector<dm::ScreenPicture*>& targets) const {
  // The track alone stands for its slider, and StepFocusedSlider compares the highlight with it.
  for (const Slider& s : sliders) TouchScreen::AddShown(targets, s.track);
  for (const dm::Ref<dm::ScreenPicture>* b :
       {&butMute, &butVsync, &butFrameCap, &butFullscreen, &butDone})
    TouchScreen::AddShown(targets, *b);
}

void SettingsPage::PlaceSlider(const Slider& s, float value) {
  dm::ScreenPicture* track = s.track.get();
  if (track == nullptr) return;
  // For a track at x 10, 200 wide, a value of 0.25 makes the fill 50 wide and puts a knob 20 wide
  // at x 50, centred on the fill's end.
  const dm::Rect t = track->pixelInset();
  if (dm::ScreenPicture* fill = s.fill.get())
    fill->setPixelInset(dm::Rect{t.x, t.y, t.width * value, t.height});
  if (dm::ScreenPicture* knob = s.knob.get()) {
    const dm::Rect k = knob->pixelInset();
    knob->setPixelInset(dm::Rect{t.x + t.width * value - k.width * 0.5f, k.y, k.width, k.height});
  }
  SetText(s.value, Percent(value));
}

void SettingsPage::Refresh(dm::Engine& engine) {
  const dm::MixLevels levels = SoundLevels::Current(engine);
  for (size_t i = 0; i < sliders.size(); ++i)
    PlaceSlider(sliders[i], LevelOf(levels, static_cast<int>(i)));
  const dm::DisplaySettings& display = engine.app().display();
  SetText(muteText, ByLanguage(levels.muted ? textOn : textOff));
  SetText(vsyncText, ByLanguage(display.vsync ? textOn : textOff));
  SetText(fullscreenText, ByLanguage(display.fullscreen ? textOn : textOff));
  SetText(frameCapText,
          display.frameCap > 0 ? std::to_string(display.frameCap) + " FPS" : ByLanguage(textNoCap));
}

}  // namespace dunmarch
