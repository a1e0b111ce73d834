#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/window/presentation.h"

namespace dm {

std::string KeyName(SDL_Keycode key) {
  return KeyNameOf(key);
}

namespace {

// The button's name as input names it: "" the primary, then "right",
// "middle", "x1", "x2"; false for any other.
bool MouseButtonName(Uint8 button, std::string& name) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      name.clear();
      return true;
    case SDL_BUTTON_RIGHT:
      name = "right";
      return true;
    case SDL_BUTTON_MIDDLE:
      name = "middle";
      return true;
    case SDL_BUTTON_X1:
      name = "x1";
      return true;
    case SDL_BUTTON_X2:
      name = "x2";
      return true;
    default:
      return false;
  }
}

constexpr float kLongestFrame = 0.1f;  // a stall (window drag) is not a leap in game time
// Smaller than this, the battle's controls and texts no longer fit.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 360;

class WindowFrontend : public Frontend {
 public:
  WindowFrontend(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
      : engine_(engine), window_(window), renderer_(renderer) {
    engine_.Get<Renderer>().AttachTarget(renderer_);
    last_ = std::chrono::steady_clock::now();
    pacer_.SetCap(engine_.app().display().frameCap);
    engine_.app().SetDisplayListener([this](const DisplaySettings& d) { Apply(d); });
  }
  ~WindowFrontend() override {
    if (pacer_.beats().count() > 0) {
      log::Info("frame cap: frames handed over to show every " + pacer_.beats().Summary() +
                "; waits ended late by " + pacer_.lateness().Summary());
    }
    engine_.app().SetDisplayListener(nullptr);
    NotePlace();
    engine_.app().SaveDisplay();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (Renderer* r = engine_.Find<Renderer>()) r->DetachTarget();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }

  // Returns false once a close was requested, yet still drains the queue to its end, so input that
  // arrived along with the close is delivered too.
  bool PumpEvents(Engine& engine) override {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      Translate(engine, e);
    }
    // Set after the loop, so a resize or an F11 switch handled above comes before the size is
    // read.
    engine.app().setScreenSize(engine.Get<Renderer>().outputSize());
    return open;
  }

  float NextFrameTime() override {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // Time above the cap is dropped, not carried over, because last_ has already moved on: a stall
    // of 2.5 s yields one step of 0.1 s and the next frame is measured normally.
    return std::clamp(dt, 0.0f, kLongestFrame);
  }

  // The cap waits between drawing and showing, so frames are shown one
  // period apart however long each took to make (as vsync does); waiting
  // before the frame instead let every change in the work show as an uneven
  // interval. In a browser the page's animation frame paces the frames: a
  // wait there would only hold up the page's one thread.
  void WaitToShow() override {
#ifndef __EMSCRIPTEN__
    pacer_.Wait();
#endif
  }

  void Present(Engine& engine) override {
    SDL_RenderPresent(renderer_);
    const bool pointer = engine.app().systemPointerShown();
    if (pointer == pointerShown_) return;
    pointerShown_ = pointer;
    SDL_ShowCursor(pointer ? SDL_ENABLE : SDL_DISABLE);
  }

  bool Capture(Engine& engine, const std::string& path, std::string& error) override {
    // The back buffer is undefined after presenting: draw the frame again.
    Renderer& r = engine.Get<Renderer>();
    r.Draw();
    return r.CaptureNow(path, error);
  }

 private:
  // Window points to output pixels (they differ on high-DPI screens), with
  // the origin moved to the lower-left.
  glm::vec2 ToInput(float x, float y) const {
    // The starting values and the max() keep the division away from zero when a query fails or the
    // window has no size. With a 1280x720 window on a 2560x1440 output both scales are 2, so the
    // mouse at (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float sx = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
    return glm::vec2(x * sx, static_cast<float>(ph) - y * sy);
  }
  glm::vec2 FingerToInput(float nx, float ny) const {
    // SDL reports fingers as fractions of the window with y down, so the window size is not
    // needed. On a 1920x1080 output (0.25, 0.75) becomes (480, 270).
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return glm::vec2(nx * static_cast<float>(pw), static_cast<float>(ph) * (1.0f - ny));
  }

  void Translate(Engine& engine, const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        in.kind = InputEvent::Kind::kMouseMove;
        in.position = ToInput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || !MouseButtonName(e.button.button, in.key))
          return;
        in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kMouseDown
                                                : InputEvent::Kind::kMouseUp;
        in.position = ToInput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        in.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::kTouchDown
                  : e.type == SDL_FINGERUP ? InputEvent::Kind::kTouchUp
                                           : InputEvent::Kind::kTouchMove;
        in.fingerId = static_cast<int>(e.tfinger.fingerId);
        in.position = FingerToInput(e.tfinger.x, e.tfinger.y);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        in.kind = InputEvent::Kind::kMouseWheel;
        in.position = glm::vec2(0.0f, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                          ? -static_cast<float>(e.wheel.y)
                                          : static_cast<float>(e.wheel.y));
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat != 0) return;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        in.kind = InputEvent::Kind::kKeyDown;
        in.key = KeyName(e.key.keysym.sym);
        break;
      case SDL_KEYUP:
        in.kind = InputEvent::Kind::kKeyUp;
        in.key = KeyName(e.key.keysym.sym);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MOVED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          NotePlace();
        if (!TranslateWindow(e.window, in)) return;
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        if (!TranslatePadDevice(e.cdevice, in)) return;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name == nullptr) return;
        in.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::kPadButtonDown
                                                     : InputEvent::Kind::kPadButtonUp;
        in.key = name;
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        if (name == nullptr) return;
        in.kind = InputEvent::Kind::kPadAxis;
        in.key = name;
        float value = static_cast<float>(e.caxis.value) / 32767.0f;
        // SDL's sticks point y down; the game's y is up.
        if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
        in.position.x = std::clamp(value, -1.0f, 1.0f);
        break;
      }
      default:
        return;
    }
    engine.input().Push(in);
  }

  // Going to the background or minimised counts as losing focus; coming
  // back counts once the window has the keyboard again.
  bool TranslateWindow(const SDL_WindowEvent& w, InputEvent& in) const {
    // False means there is nothing to push. One trip to the background may send both MINIMIZED and
    // FOCUS_LOST, and the way back both RESTORED and FOCUS_GAINED, so the receiver can see the
    // same focus event twice in a row.
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
        in.kind = InputEvent::Kind::kFocusLost;
        return true;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        in.kind = InputEvent::Kind::kFocusGained;
        return true;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        // Without the keyboard nothing is reported yet; FOCUS_GAINED does so when the focus
        // arrives.
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return false;
        in.kind = InputEvent::Kind::kFocusGained;
        return true;
      default:
        return false;
    }
  }

  // Pads plugged in at start arrive as "added" events too.
  bool TranslatePadDevice(const SDL_ControllerDeviceEvent& d, InputEvent& in) {
    // `which` changes meaning between the two events: a device index when added, an instance id
    // when removed. The map is therefore keyed by the instance id asked from the opened pad, and
    // that id is also sent as fingerId in both events.
    if (d.type == SDL_CONTROLLERDEVICEADDED) {
      SDL_GameController* pad = SDL_GameControllerOpen(d.which);
      if (pad == nullptr) {
        log::Warn(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return false;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Opening a pad that is already open only raises SDL's reference count, so this close takes
      // back the extra reference and the stored handle stays valid.
      if (pads_.count(id) != 0) {
        SDL_GameControllerClose(pad);
        return false;
      }
      pads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      log::Info(std::string("gamepad connected: ") + (name != nullptr ? name : "unnamed"));
      in.kind = InputEvent::Kind::kPadConnected;
      in.fingerId = static_cast<int>(id);
      return true;
    }
    auto it = pads_.find(d.which);
    // A pad that failed to open was never stored, so no disconnect is sent without a connect
    // before it.
    if (it == pads_.end()) return false;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    log::Info("gamepad disconnected");
    in.kind = InputEvent::Kind::kPadDisconnected;
    in.fingerId = static_cast<int>(d.which);
    return true;
  }

  void ToggleFullscreen() {
    DisplaySettings d = engine_.app().display();
    d.fullscreen = !Fullscreen();
    SDL_SetWindowFullscreen(window_, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    engine_.app().NoteDisplay(d);
  }

  bool Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  // The options screen changed vsync, the cap or full screen.
  void Apply(const DisplaySettings& d) {
    if (d.fullscreen != Fullscreen())
      SDL_SetWindowFullscreen(window_, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (SDL_RenderSetVSync(renderer_, d.vsync ? 1 : 0) != 0)
      log::Warn(std::string("vsync cannot be switched here: ") + SDL_GetError());
    pacer_.SetCap(d.frameCap);
    log::Info(std::string("display: vsync ") + (d.vsync ? "on" : "off") + ", frame cap " +
              (d.frameCap > 0 ? std::to_string(d.frameCap) : "none") +
              (d.fullscreen ? ", full screen" : ", windowed"));
  }

  // A windowed place the player gave the window is kept for the next start.
  void NotePlace() {
    if (Fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) return;
    DisplaySettings d = engine_.app().display();
    SDL_GetWindowPosition(window_, &d.x, &d.y);
    SDL_GetWindowSize(window_, &d.width, &d.height);
    const char* name = SDL_GetDisplayName(SDL_GetWindowDisplayIndex(window_));
    d.monitor = name != nullptr ? name : "";
    d.placed = true;
    engine_.app().NoteDisplay(d);
  }

  Engine& engine_;
  SDL_Window* window_;
  bool pointerShown_ = true;
  SDL_Renderer* renderer_;
  std::chrono::steady_clock::time_point last_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  FramePacer pacer_;
};

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : std::string();
}

#ifndef __EMSCRIPTEN__
// Left to itself SDL falls back on its off-screen driver when no display
// answers: an invisible window that still draws every frame. So unless the
// player picks a driver with $SDL_VIDEODRIVER, only drivers that show
// something are tried, and each only where it can work (Wayland without its
// runtime folder just prints complaints).
std::string VisibleDrivers() {
  std::string list;
  auto add = [&list](const char* driver) {
    if (!list.empty()) list += ',';
    list += driver;
  };
  if (!EnvText("DISPLAY").empty()) add("x11");
  if (!EnvText("WAYLAND_DISPLAY").empty() || !EnvText("XDG_RUNTIME_DIR").empty()) add("wayland");
  add("KMSDRM");
  return list;
}
#endif

std::string NoDisplayMessage() {
  auto shown = [](const char* name) {
    const std::string v = EnvText(name);
    return std::string(name) + (v.empty() ? " is not set" : "=\"" + log::Printable(v) + "\"");
  };
  return "cannot open a window: no display to show it on (" + shown("DISPLAY") + ", " +
         shown("WAYLAND_DISPLAY") + "); run with --headless to play without a window";
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    const char* name = SDL_GetDisplayName(i);
    monitors.push_back({name != nullptr ? name : "", r.x, r.y, r.w, r.h});
  }
  return monitors;
}

void SetIcon(SDL_Window* window) {
  const std::string path = Textures::ArtRoot() + "/icon/dunmarch.png";
  // A missing icon costs only a warning. SDL keeps its own copy of the picture, so the surface can
  // be freed right after it is set.
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (icon == nullptr) {
    log::Warn("no window icon: cannot read " + log::Printable(path));
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

std::unique_ptr<Frontend> MakeWindow(Engine& engine, const LaunchOptions& options,
                                     std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
#ifdef DM_APP_ID
  // The desktop matches the window to the installed .desktop file (its icon,
  // its name in the task list) by this class.
  setenv("SDL_VIDEO_X11_WMCLASS", DM_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", DM_APP_ID, 0);
#endif
  SDL_SetHint(SDL_HINT_APP_NAME, "Dunmarch");
  const bool chosenDriver = !EnvText("SDL_VIDEODRIVER").empty();
#ifndef __EMSCRIPTEN__
  // (A browser page has one driver, its canvas.)
  if (!chosenDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleDrivers().c_str());
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = chosenDriver ? std::string("cannot open a window: ") + SDL_GetError() +
                               " (run with --headless to play without a window)"
                         : NoDisplayMessage();
    return nullptr;
  }
  log::Info(std::string("video driver: ") + SDL_GetCurrentVideoDriver());
  DisplaySettings display = engine.app().display();
  if (options.sizeGiven) display.placed = false;  // the command line's size wins
  if (options.fullscreen) display.fullscreen = true;
  engine.app().NoteDisplay(display);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (display.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Without a gamepad subsystem the game still plays by keyboard and mouse.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::Warn(std::string("no gamepad support: ") + SDL_GetError());
  const WindowPlace place = ChooseWindowPlace(
      display, Monitors(), options.sizeGiven || !display.placed ? options.size.x : display.width,
      options.sizeGiven || !display.placed ? options.size.y : display.height, kMinWindowWidth,
      kMinWindowHeight);
  const int x =
      place.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.monitor)) : place.x;
  const int y =
      place.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.monitor)) : place.y;
  SDL_Window* window = SDL_CreateWindow("Dunmarch", x, y, place.width, place.height, flags);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | (display.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (renderer == nullptr) {
    log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  // After the renderer: making it may remake the X window for OpenGL, and the
  // new window would come without its size limit and icon.
  SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
  SetIcon(window);
  return std::make_unique<WindowFrontend>(engine, window, renderer);
}

}  // namespace

void InstallPresentation() {
  SetWindowFrontendFactory(MakeWindow);
  SetHeadlessFrontendFactory(OffscreenFrontend::Create);
}

}  // namespace dm
