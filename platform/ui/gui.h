#pragma once
// The immediate-mode interface: components call Button and Label from their
// OnGUI hook with rectangles in pixels from the top-left corner. Calls are
// recorded and drawn above everything else in this frame's drawing. A button
// reports a click in the frame the mouse button or finger is released over
// it, when the press also began over it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/render/drawable.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_cache.h"

namespace dm {

class Engine;

struct GuiSkin {
  TextStyle font{FontFace::kSansBold, 20, 2, glm::vec4(0.02f, 0.03f, 0.05f, 0.9f)};
  glm::vec4 textColor{1.0f, 0.96f, 0.88f, 1.0f};
  glm::vec4 labelColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 buttonColor{0.5f, 0.5f, 0.5f, 0.5f};  // screen convention: 0.5 as drawn
  glm::vec4 hoverColor{0.58f, 0.56f, 0.5f, 0.5f};
  glm::vec4 pressedColor{0.38f, 0.36f, 0.34f, 0.5f};
};

class Gui : public EngineSystem {
 public:
  explicit Gui(Engine& engine);

  bool Button(const Rect& topLeft, std::string_view text);
  void Label(const Rect& topLeft, std::string_view text);
  // A plain panel, optionally titled.
  void Box(const Rect& topLeft, std::string_view text = {});
  GuiSkin& skin() { return skin_; }

  // Draws this frame's recorded calls (the renderer's overlay pass).
  void DrawRecorded(DrawContext& context);

 private:
  // The renderer's handle on the interface pass.
  class Overlay : public Drawable {
   public:
    explicit Overlay(Gui& gui) : gui_(gui) {}
    float DrawDepth() const override { return 0.0f; }
    void Draw(DrawContext& context) override { gui_.DrawRecorded(context); }

   private:
    Gui& gui_;
  };

  enum class Kind { kButton, kLabel, kBox };
  enum class State { kNormal, kHover, kPressed };
  struct Command {
    Kind kind;
    Rect rect;
    std::string text;
    State state;
  };
  void BeginFrameIfNeeded();
  void DrawText(DrawContext& context, const Command& c, bool centred);

  Engine& engine_;
  GuiSkin skin_;
  std::vector<Command> commands_;
  uint64_t recordedFrame_ = 0;
  glm::vec2 pointer_{-1.0f};  // top-left origin
  glm::vec2 pressStart_{-1.0f};
  bool pressed_ = false;
  bool held_ = false;
  bool released_ = false;
  TexturePtr panel_;
  TexturePtr buttonFace_;
  Overlay overlay_{*this};
};

}  // namespace dm
