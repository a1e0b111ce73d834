/*
 * Maps the last input device to a control set and selects text by that set and the language. The
 * read functions fill a per-device table from JSON, and DeviceWording holds such a table. It
 * checks the choice again on every Update, so a change of device or language needs no
 * notification.
 */
#include "controls/control_device.h"

#include "game/global_data.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/screen_text.h"

namespace dunmarch {

ControlDevice DeviceInUse(const dm::Input& input) {
  switch (input.lastDevice()) {
    case dm::Input::Device::kPad:
      return ControlDevice::kPad;
    case dm::Input::Device::kTouch:
      return ControlDevice::kTouch;
    default:
      // Keys and mouse play the desktop set, and tap the touch sets' buttons.
      return GlobalData::controlType == GlobalData::kDesktopControlType ? ControlDevice::kDesktop
                                                                        : ControlDevice::kTouch;
  }
}

bool ReadByDevice(dm::JsonFields& f, const std::string& name, ByDevice<std::string>& out) {
  bool ok = f.StringPair(name.c_str(), out[static_cast<size_t>(ControlDevice::kTouch)]);
  const std::string desktop = name + "Desktop";
  const std::string pad = name + "Pad";
  // The read stands before `&& ok`, so an earlier failure does not short-circuit it and all three
  // entries are still read.
  ok = f.StringPair(desktop.c_str(), out[static_cast<size_t>(ControlDevice::kDesktop)]) && ok;
  ok = f.StringPair(pad.c_str(), out[static_cast<size_t>(ControlDevice::kPad)]) && ok;
  return ok;
}

bool ReadWording(dm::JsonFields& f, std::array<std::string, 2>& text,
                 ByDevice<std::string>& words) {
  // Either key alone selects the per-device path.
  if (!f.Has("textDesktop") && !f.Has("textPad")) {
    f.StringPair("text", text);
    return false;
  }
  ReadByDevice(f, "text", words);
  text = words[static_cast<size_t>(ControlDevice::kTouch)];
  return true;
}

void DeviceWording::Awake() {
  text_ = gameObject().GetComponent<dm::ScreenText>();
  Reword();
}

void DeviceWording::Reword() {
  dm::ScreenText* text = text_.get();
  if (text == nullptr) return;
  const std::string& words = ForDevice(words_, engine().input(), GlobalData::langType);
  // This runs every frame, so the text is set only when the words differ.
  if (text->text() != words) text->setText(words);
}

}  // namespace dunmarch
