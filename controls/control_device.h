#pragma once
// Which controls the player is using now, so every help page and every
// "Tap..." line speaks of the device in hand, and a desktop battle shows the
// buttons for it: the pad once a pad was the last thing used, the touch
// controls once a finger was, keys and mouse with the keyboard-and-mouse
// set (until then, or once a key, a click or a move of the mouse came after),
// the touch controls otherwise. Input::lastDevice holds the one rule.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace dm {
class Input;
class JsonFields;
class ScreenText;
}  // namespace dm

namespace dunmarch {

enum class ControlDevice { kTouch = 0, kDesktop = 1, kPad = 2 };
inline constexpr size_t kControlDevices = 3;

// One entry per device (touch, desktop, pad), each in English and Chinese.
template <class T>
using ByDevice = std::array<std::array<T, 2>, kControlDevices>;

ControlDevice DeviceInUse(const dm::Input& input);

// The entry for the device in use and the language chosen.
template <class T>
const T& ForDevice(const ByDevice<T>& entries, const dm::Input& input, int langType) {
  return entries[static_cast<size_t>(DeviceInUse(input))][langType == 1 ? 1 : 0];
}

// Reads `name` (the touch entry), `name`Desktop and `name`Pad, each an
// English and Chinese pair, all three required.
bool ReadByDevice(dm::JsonFields& f, const std::string& name, ByDevice<std::string>& out);

// A layout's text row: "text", and where it names a device ("Tap..."),
// "textDesktop" and "textPad" beside it. `text` gets the touch words; true
// when the row is worded per device (`words` then holds all three).
bool ReadWording(dm::JsonFields& f, std::array<std::string, 2>& text, ByDevice<std::string>& words);

// Keeps a screen text worded for the device in use: the player who picks up
// the pad mid-screen reads "Press A" at once.
class DeviceWording : public dm::Component {
 public:
  explicit DeviceWording(ByDevice<std::string> words) : words_(std::move(words)) {}
  void Awake() override;
  void OnEnable() override { Reword(); }
  void Update() override { Reword(); }

 private:
  void Reword();
  ByDevice<std::string> words_;
  dm::Ref<dm::ScreenText> text_;
};

}  // namespace dunmarch
