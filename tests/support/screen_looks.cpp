#include "tests/support/screen_looks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content_paths.h"
#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "tests/support/layout_checks.h"

namespace dunmarch {
namespace {

// One thing on screen: a picture or a text's glyphs.
struct Piece {
  std::string id;
  std::string text;  // "" for a picture
  dm::Rect rect;
  dm::Rect ink;        // a picture's opaque part (a text's rect is its ink)
  float depth = 0.0f;  // larger is farther
  const dm::Texture* art = nullptr;
  bool framed = false;
  dm::Rect box;  // inside the border (the whole rectangle when not framed)
  bool covers = false;
};

const std::map<std::string, dm::Rect>& Frames() {
  static const std::map<std::string, dm::Rect> frames = [] {
    std::map<std::string, dm::Rect> out;
    std::ifstream in(ContentPath("art/frames.json"));
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& [name, box] : doc.at("frames").items()) {
      out[name] = dm::Rect{box.at(0).get<float>(), box.at(1).get<float>(), box.at(2).get<float>(),
                           box.at(3).get<float>()};
    }
    return out;
  }();
  return frames;
}

// The frame box of a picture's art, by its name under the art folder.
const dm::Rect* FrameOf(const dm::Texture& art) {
  const std::string& name = art.name();
  for (const auto& [key, box] : Frames()) {
    const std::string tail = key + ".png";
    if (name.size() >= tail.size() &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
        (name.size() == tail.size() || name[name.size() - tail.size() - 1] == '/'))
      return &box;
  }
  return nullptr;
}

bool Overlap(const dm::Rect& a, const dm::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float Area(const dm::Rect& r) {
  return r.width * r.height;
}

dm::Rect Grown(const dm::Rect& r, float by) {
  return dm::Rect{r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

dm::Rect Common(const dm::Rect& a, const dm::Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return dm::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The art's least alpha over a part of the picture, sampled on a grid.
float LeastAlpha(const Piece& p, const dm::Rect& part) {
  float least = 1.0f;
  constexpr int kSteps = 12;
  for (int j = 0; j < kSteps; ++j) {
    for (int i = 0; i < kSteps; ++i) {
      const float sx = part.x + part.width * (static_cast<float>(i) + 0.5f) / kSteps;
      const float sy = part.y + part.height * (static_cast<float>(j) + 0.5f) / kSteps;
      const float u = (sx - p.rect.x) / p.rect.width;
      const float v = 1.0f - (sy - p.rect.y) / p.rect.height;  // art rows run down
      const int tx = std::clamp(static_cast<int>(u * static_cast<float>(p.art->width())), 0,
                                p.art->width() - 1);
      const int ty = std::clamp(static_cast<int>(v * static_cast<float>(p.art->height())), 0,
                                p.art->height() - 1);
      least = std::min(least, p.art->GetPixel(tx, ty).w);
    }
  }
  return least;
}

// Where a picture's art is more than faint, on screen.
dm::Rect Opaque(const dm::Texture& art, const dm::Rect& rect) {
  // Art never changes once loaded: its opaque box in its own pixels, once.
  static std::map<uint64_t, glm::ivec4> known;
  auto found = known.find(art.id());
  if (found == known.end()) {
    glm::ivec4 b(art.width(), art.height(), -1, -1);  // left, top, right, bottom
    for (int y = 0; y < art.height(); ++y) {
      for (int x = 0; x < art.width(); ++x) {
        if (art.GetPixel(x, y).w < 0.25f) continue;
        b = glm::ivec4(std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y));
      }
    }
    found = known.emplace(art.id(), b).first;
  }
  const int left = found->second.x, top = found->second.y;
  const int right = found->second.z, bottom = found->second.w;
  if (right < 0) return dm::Rect{};
  const float sx = rect.width / static_cast<float>(art.width());
  const float sy = rect.height / static_cast<float>(art.height());
  return dm::Rect{rect.x + static_cast<float>(left) * sx,
                  rect.y + rect.height - static_cast<float>(bottom + 1) * sy,
                  static_cast<float>(right - left + 1) * sx,
                  static_cast<float>(bottom - top + 1) * sy};
}

void Collect(dm::GameObject& o, const dm::Rect& window, std::vector<Piece>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* p = o.GetComponent<dm::ScreenPicture>();
      p != nullptr && p->isActiveAndEnabled() && p->texture() && p->GetColor().w > 0.02f) {
    Piece piece;
    piece.id = o.name();
    piece.rect = p->GetScreenRect();
    piece.depth = p->DrawDepth();
    piece.art = p->texture().get();
    piece.covers = Inside(window, piece.rect);
    if (!piece.covers) piece.ink = Opaque(*piece.art, piece.rect);
    piece.box = piece.rect;
    if (const dm::Rect* f = FrameOf(*piece.art)) {
      const float sx = piece.rect.width / static_cast<float>(piece.art->width());
      const float sy = piece.rect.height / static_cast<float>(piece.art->height());
      piece.framed = true;
      piece.box = dm::Rect{piece.rect.x + f->x * sx,
                           piece.rect.y + piece.rect.height - (f->y + f->height) * sy,
                           f->width * sx, f->height * sy};
    }
    if (piece.rect.width > 0.0f && piece.rect.height > 0.0f) out.push_back(piece);
  }
  if (auto* t = o.GetComponent<dm::ScreenText>();
      t != nullptr && t->isActiveAndEnabled() && !t->text().empty() && t->GetColor().w > 0.02f) {
    for (const dm::Rect& line : t->GetInkLines()) {
      Piece piece;
      piece.id = o.name();
      piece.text = t->text();
      piece.rect = line;
      piece.box = line;
      piece.ink = line;
      piece.depth = t->DrawDepth();
      out.push_back(piece);
    }
  }
  for (dm::GameObject* child : o.children()) Collect(*child, window, out);
}

std::string Name(const Piece& p) {
  return p.text.empty() ? p.id : p.id + " \"" + p.text + "\"";
}

}  // namespace

std::vector<std::string> LooksFaults(const std::vector<dm::GameObject*>& roots, glm::ivec2 screen) {
  const dm::Rect window{0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
  std::vector<Piece> all;
  for (dm::GameObject* root : roots) {
    if (root != nullptr) Collect(*root, window, all);
  }
  // A window's shade dims everything behind it: only what is in front counts.
  float shade = 1.0e9f;
  for (const Piece& p : all) {
    if (p.covers) shade = std::min(shade, p.depth);
  }
  std::vector<Piece> live;
  for (const Piece& p : all) {
    if (!p.covers && p.depth < shade) live.push_back(p);
  }
  // Hidden whole behind an opaque picture nearer than it (a window over the screen).
  auto hidden = [&](const Piece& x) {
    for (const Piece& p : live) {
      if (p.art != nullptr && p.depth < x.depth && Inside(x.ink, p.box) &&
          LeastAlpha(p, x.ink) >= 1.0f)
        return true;
    }
    return false;
  };
  std::vector<const Piece*> seen;
  for (const Piece& p : live) {
    if (!hidden(p)) seen.push_back(&p);
  }
  const float layout =
      std::min(static_cast<float>(screen.x) / 1280.0f, static_cast<float>(screen.y) / 720.0f);
  const float gap = std::max(2.0f, std::round(4.0f * layout));
  std::vector<std::string> faults;
  auto fault = [&](const std::string& line) { faults.push_back(line); };
  for (const Piece* x : seen) {
    // Over a framed picture: inside its border. Over any other: on it or clear of it.
    for (const Piece* p : seen) {
      if (p == x || p->art == nullptr || p->depth <= x->depth) continue;
      // Only what lies on a picture: a window over buttons hides them instead.
      if (!Overlap(x->ink, p->ink) || Area(x->ink) >= Area(p->ink)) continue;
      if (p->framed && !Inside(x->ink, p->box)) {
        fault(Name(*x) + " " + Shown(x->ink) + " is on the border of " + p->id + " (inside " +
              Shown(p->box) + ")");
      } else if (!p->framed && !x->text.empty() && !Inside(x->ink, p->ink)) {
        fault(Name(*x) + " " + Shown(x->ink) + " runs over " + p->id + " " + Shown(p->ink));
      }
    }
    if (x->text.empty()) continue;
    if (!Inside(x->rect, window)) fault(Name(*x) + " " + Shown(x->rect) + " leaves the window");
    for (const Piece* y : seen) {
      if (y <= x || y->text.empty() || y->id == x->id) continue;  // a text's own lines
      const bool shadow = y->text == x->text && Overlap(x->rect, y->rect);
      if (!shadow && Overlap(Grown(x->rect, gap - 0.5f), y->rect))
        fault(Name(*x) + " " + Shown(x->rect) + " touches " + Name(*y) + " " + Shown(y->rect));
    }
  }
  // A panel in front of shown things hides them: no ghost shows through,
  // even of what a shade dims.
  for (const Piece& p : live) {
    if (!p.framed) continue;
    for (const Piece& e : all) {
      if (e.covers || e.depth <= p.depth || Inside(p.rect, e.rect)) continue;
      const dm::Rect under = Common(e.ink, p.box);
      if (under.width <= 0.0f || under.height <= 0.0f) continue;
      const float alpha = LeastAlpha(p, under);
      if (alpha < 1.0f) {
        std::ostringstream line;
        line << Name(e) << " shows through " << p.id << " (its art's alpha " << alpha << ")";
        fault(line.str());
      }
    }
  }
  return faults;
}

}  // namespace dunmarch
