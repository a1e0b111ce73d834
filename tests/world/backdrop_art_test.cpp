// The battle's backdrop layers as their art is drawn, in each scenery: a
// layer repeats across the battlefield, so its left and right edges join
// without a seam, and no straight horizontal cut runs across its shapes
// (a snow cap clipped by a ruler, a band ended on one row) where the eye
// sees a line drawn across every peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content_paths.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"

namespace dunmarch {
namespace {

// A step between two neighbouring texels a player sees as an edge.
bool Edge(const glm::vec4& a, const glm::vec4& b) {
  if (a.w < 0.9f || b.w < 0.9f) return false;  // outlines against the sky are shapes' rims
  const glm::vec4 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z}) > 0.12f;
}

TEST(BackdropArt, EachLayerJoinsItsOwnEdgesAndHasNoStraightCutAcrossIt) {
  std::ifstream in(ContentPath("scenes/maingame.json"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  dm::Engine engine;
  for (const nlohmann::json& layer : doc.at("background").at("layers")) {
    for (int variant = 0; variant < 3; ++variant) {
      const std::string name =
          "world/" + layer.at("art").get<std::string>() + "_" + std::to_string(variant);
      SCOPED_TRACE(name);
      dm::TexturePtr art = engine.Get<dm::Textures>().Get(name + ".png");
      ASSERT_TRUE(art && !art->isFallback());
      const int w = art->width(), h = art->height();
      // The seam where one repeat meets the next: the last column beside the first.
      int seam = 0;
      for (int y = 0; y < h; ++y)
        seam += Edge(art->GetPixel(w - 1, y), art->GetPixel(0, y)) ? 1 : 0;
      EXPECT_LE(seam, h / 50) << seam << " of " << h << " rows step where the layer repeats";
      // The longest run of edges along one row boundary, wrapping as the layer does.
      int longest = 0;
      for (int y = 0; y + 1 < h; ++y) {
        int run = 0;
        for (int x = 0; x < 2 * w; ++x) {
          run = Edge(art->GetPixel(x % w, y), art->GetPixel(x % w, y + 1)) ? run + 1 : 0;
          longest = std::max(longest, std::min(run, w));
        }
      }
      EXPECT_LE(longest, w / 20) << "a straight cut " << longest << " texels long across " << w;
    }
  }
}

}  // namespace
}  // namespace dunmarch
