// Menu screen layouts: every way a layout file can be wrong is named with
// its row and field, and a built screen hides a button's caption with it.
#include <gtest/gtest.h>

#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/content/content_check.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "scenes/screen_layout.h"

namespace dunmarch {
namespace {

// Feeds JSON written inside the tests through ParseJsonText and ScreenLayout::FromJson, with one
// ContentCheck gathering the faults. Read returns true when the text parses, the layout is
// accepted and the check is still clear after ResolveUses, so a false result can come from any of
// these steps. The first test searches the report for the words that name a fault. The second
// builds a good layout into an engine as a BuiltScreen and inspects the objects it made.
bool Read(const std::string& text, ScreenLayout& out, dm::ContentCheck& check) {
  dm::DefineFiles(check, "picture", ContentPath("art"), ".svg");
  nlohmann::json doc;
  // The && keeps FromJson away from a document that did not parse.
  const bool read = dm::ParseJsonText(text, "screen.json", doc, check) &&
                    ScreenLayout::FromJson(doc, "screen.json", out, check);
  // Has to come before check.ok(): a name that matches nothing, such as "menu/nothing_here", may
  // not count as a fault until uses are compared with the defined files.
  check.ResolveUses();
  return read && check.ok();
}

TEST(ScreenLayout, ABrokenLayoutNamesItsRowAndField) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"pictures": [{"id": "a", "art": "menu/nothing_here", "at": [0, 0], "inset": [0, 0, 1, 1]}]})",
       "pictures row 0, field \"art\""},
      {R"({"pictures": [{"id": "a", "group": "panel", "at": [0, 0], "inset": [0, 0, 1, 1]}]})",
       "no group \"panel\""},
      {R"({"pictures": [{"id": "a", "at": [0, 0], "inset": [0, 0, -4, 1]}]})", "inset"},
      {R"({"pictures": [{"id": "a", "at": [0, 0], "inset": [0, 0, 1, 1]},
                        {"id": "a", "at": [0, 0], "inset": [0, 0, 1, 1]}]})",
       "used twice"},
      {R"({"texts": [{"id": "t", "text": ["A", "B"], "at": [0, 0], "anchor": "centre"}]})",
       "anchor"},
      {R"({"texts": [{"id": "t", "text": ["A"], "at": [0, 0]}]})", "text"},
      {R"({"texts": [{"id": "t", "text": ["A", "B"], "at": [0, 0], "panel": "box"}]})",
       "no picture \"box\""},
      {R"({"designScreen": [0, 720]})", "designScreen"},
      {R"({"groups": [{"id": "g", "parent": "h"}]})", "groups row 0, field \"parent\""},
      {R"({"picture": []})", "picture"},
  };
  for (const Case& c : cases) {
    // A new check and layout for each row, so a fault reported for one text cannot satisfy the
    // search made for the next.
    dm::ContentCheck check;
    ScreenLayout layout;
    EXPECT_FALSE(Read(c.text, layout, check)) << c.text;
    EXPECT_NE(check.Report().find(c.mentions), std::string::npos) << check.Report();
  }
}

TEST(ScreenLayout, ACaptionOnAButtonGoesWithItAndHiddenGroupsStartHidden) {
  GlobalData::ResetAll();
  // Index 1 picks the second entry of each language pair, here "出发" and "menu/btn_amber". It is
  // set before the screen is built.
  GlobalData::langType = 1;
  dm::ContentCheck check;
  ScreenLayout layout;
  ASSERT_TRUE(Read(R"({
    "groups": [{"id": "panel", "shown": false}],
    "pictures": [{"id": "but", "art": ["menu/btn_wide", "menu/btn_amber"], "pressed": "menu/btn_wide_down",
                  "at": [0.5, 0.5], "inset": [-10, -10, 20, 20], "depth": 3},
                 {"id": "inPanel", "group": "panel", "at": [0, 0], "inset": [0, 0, 5, 5]}],
    "texts": [{"id": "caption", "group": "but", "text": ["GO", "出发"], "at": [0.5, 0.5]}]
  })",
                   layout, check))
      << check.Report();
  dm::Engine engine;
  BuiltScreen screen(engine, layout);
  dm::ScreenText* caption = screen.Text("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "出发");
  EXPECT_EQ(screen.Picture("but")->texture(), screen.Art("menu/btn_amber"));
  // The caption names "but" as its group, and "but" is a picture rather than an entry in groups.
  // Switching that picture's object off must therefore disable the caption too.
  screen.Picture("but")->gameObject().SetActive(false);
  EXPECT_FALSE(caption->isActiveAndEnabled());
  EXPECT_FALSE(screen.Picture("inPanel")->isActiveAndEnabled());
  EXPECT_EQ(screen.Picture("inPanel")->GetColor().w, 0.0f)
      << "a picture without art only takes touches";
  GlobalData::ResetAll();
}

}  // namespace
}  // namespace dunmarch
