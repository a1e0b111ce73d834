// Damaged content never crashes the start, never starts a half-built battle
// and is always reported with its file, row or entry, and field: a table of
// broken documents for every content file kind, and damaged variants derived
// from the shipped files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "battle_ui/gui_manager.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "scenes/game_content.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Values JSON cannot hold once parsed, written into the text instead.
constexpr const char* kTooBigForADouble = "@1e400";

// Reads in binary so that restoring a file writes back the same bytes. A file that cannot be
// opened gives an empty string, not an error; json::parse then throws on it.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Turns a document into text and swaps each quoted marker, quotes included, for the bare number
// 1e400. A double cannot hold that value, so it can only be put in after dumping. The search
// starts over from the beginning each time and ends because the replacement does not contain the
// marker.
std::string Written(const json& doc) {
  std::string text = doc.dump(1);
  const std::string marker = std::string("\"") + kTooBigForADouble + "\"";
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
    text.replace(at, marker.size(), "1e400");
  return text;
}

// A copy of the shipped content folder that a test damages one file at a time.
class BrokenContent : public ::testing::Test {
 protected:
  // Copies the content once per suite, as copying it for each test would be slow. The process id
  // in the folder's name keeps test processes running side by side from damaging each other's
  // copy, and the first remove_all clears what an earlier process with the same id may have left.
  static void SetUpTestSuite() {
    root_ = fs::path(::testing::TempDir()) / ("broken_content_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::copy(ContentRoot(), root_, fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    fs::remove_all(root_);
    root_.clear();
  }
  // Also runs after a failed test, so the next test in the suite starts from an undamaged folder.
  void TearDown() override { RestoreAll(); }

  // Writes `text` as the file, keeping the shipped text to put back.
  void Damage(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    // Only the first damage to a file saves its text. Saving again on a second call would keep the
    // damaged text and make it the one restored.
    if (saved_.count(relative) == 0) saved_[relative] = ReadText(path);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // Edits a fresh parse of the shipped file, not of the copy, so two calls for one file do not add
  // up: the second replaces the first. The edit may only make changes that leave a valid document;
  // broken syntax needs the overload that takes text.
  void Damage(const std::string& relative, const std::function<void(json&)>& edit) {
    json doc = json::parse(ReadText(ContentPath(relative)));
    edit(doc);
    Damage(relative, Written(doc));
  }
  // Puts back the files damaged since the last call and forgets them. Loops over several cases
  // must call it after each one, as TearDown runs only once per test.
  void RestoreAll() {
    for (const auto& [relative, text] : saved_)
      std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    saved_.clear();
  }
  // Reads the damaged copy, never the shipped folder. The result says whether the content was
  // accepted; the reasons for a refusal are gathered in the check.
  bool Load(dm::ContentCheck& check, GameContent& content) {
    return LoadGameContent(root_.string(), content, check);
  }

  // Static because SetUpTestSuite runs before any fixture object exists, and the tests of a suite
  // share the one copy.
  static fs::path root_;
  std::map<std::string, std::string> saved_;
};

fs::path BrokenContent::root_;

// One row of the table: the file by its path under the content folder, the damage, and a piece of
// text the report must contain. The piece may leave out the start or the end of the message.
struct Broken {
  const char* file;
  std::function<void(json&)> edit;
  const char* expected;
};

TEST_F(BrokenContent, EachFileKindNamesItsFileRowAndField) {
  const Broken cases[] = {
      // What a fresh install starts with.
      {"screens/first_start.json", [](json& d) { d["intiAmmo"][0] = 18446744073709551615u; },
       "content/screens/first_start.json, field \"intiAmmo\": entry 0 must be from -1 to 1000000 "
       "(got 18446744073709551615)"},
      {"screens/first_start.json",
       [](json& d) {
         // The value moves to the misspelt key before the right one goes, so only the name is
         // wrong and the hint has a near match to offer.
         d["mony"] = d["money"];
         d.erase("money");
       },
       "field \"mony\": is not a known field (did you mean \"money\"?)"},
      // The options screen's keys page.
      {"screens/option.json", [](json& d) { d["settings"]["keyRows"][2] = "dance"; },
       "content/screens/option.json: settings, field \"keyRows\": keyRows[2]: \"dance\" is no "
       "action of the game"},
      {"screens/option.json", [](json& d) { d["settings"]["keyRows"].push_back("pause"); },
       "keyRows[17]: the layout needs picture \"keyRow17\" and text \"keyBind17\""},
      // How the arrows and the stick step over the buttons.
      {"ui/menu_keys.json", [](json& d) { d["repeatInterval"] = 0; },
       "content/ui/menu_keys.json, field \"repeatInterval\": must be from 0.01 to 5 (got 0)"},
      {"ui/menu_keys.json", [](json& d) { d["stickRelease"] = d["stickPush"]; },
       "content/ui/menu_keys.json, field \"stickRelease\": must be below stickPush"},
      // Level rows.
      {"levels/levels.json", [](json& d) { d["levels"][2]["runModeTotal"] = 1e308; },
       "content/levels/levels.json: row 2 (\"Dunmarch Crossing\"), field \"runModeTotal\": is too "
       "large for this field (got 1e+308)"},
      {"levels/levels.json",
       [](json& d) { d["levels"][4]["maxEnemyCount"] = -9223372036854775807; },
       "row 4 (\"Cinder Plains\"), field \"maxEnemyCount\": must be from 0 to 1000"},
      // A type number above any cap the rows once had: the catalogue decides.
      {"levels/levels.json",
       [](json& d) {
         // Type 0 is left valid, so the message has to single out the entry that is wrong, 64.
         d["levels"][3]["bigWaveType"] = {0, 64};
       },
       "content/levels/levels.json: row 3 (\"Iron Gorge\"), field \"bigWaveType\": enemy type 64 "
       "is not in the catalogue"},
      // The battle's layout.
      {"scenes/maingame.json", [](json& d) { d["background"]["layers"][1]["art"] = "mountian"; },
       "content/scenes/maingame.json: background, layer 1, field \"art\": no picture called "
       "\"world/mountian_0\""},
      {"scenes/maingame.json", [](json& d) { d["pickup"]["art"][2] = "bonus_amo"; },
       "content/scenes/maingame.json: pickup, field \"art\": no picture called "
       "\"pickups/bonus_amo\""},
      {"scenes/maingame.json", [](json& d) { d["background"]["layers"][0]["position"][1] = 1e308; },
       "content/scenes/maingame.json: background, layer 0, field \"position\": entry 1 is too "
       "large"},
      {"scenes/maingame.json", [](json& d) { d["camera"]["leastHalfWidth"] = 0.5; },
       "content/scenes/maingame.json: camera, field \"leastHalfWidth\": must be from 1 to 100"},
      {"scenes/maingame.json", [](json& d) { d["camera"]["hitShakeGrade"] = 0.31; },
       "content/scenes/maingame.json: camera, field \"hitShakeGrade\": must be from 0 to 0.3"},
      {"scenes/maingame.json", [](json& d) { d["camera"]["hitShakeTime"] = "long"; },
       "content/scenes/maingame.json: camera, field \"hitShakeTime\": must be a number (got "
       "\"long\")"},
      {"scenes/maingame.json", [](json& d) { d["ground"]["bottom"] = "deep"; },
       "content/scenes/maingame.json: ground, field \"bottom\": must be a number (got \"deep\")"},
      // Effect looks.
      {"effects/emitters.json",
       [](json& d) {
         // 1e308 is a valid double, so the text parses, but a float ends at about 3.4e38. The
         // negative sign checks that the limit holds on that side too.
         d["gunHitSparkPat"]["force"] = {0, -1e308, 0};
       },
       "content/effects/emitters.json: gunHitSparkPat, field \"force\": entry 1 is too large"},
      {"effects/emitters.json", [](json& d) { d["bonusPat"]["texture"] = "effects/missing.png"; },
       "content/effects/emitters.json: bonusPat, field \"texture\": no picture called "
       "\"effects/missing\""},
      // The HUD.
      {"ui/battle_hud.json",
       [](json& d) {
         json& pictures = d["pictures"];
         // The picture is found by its id, so the case still removes the right one when the rows
         // are put in another order.
         for (size_t i = 0; i < pictures.size(); ++i) {
           if (pictures[i]["id"] == "jumpBut") pictures.erase(i);
         }
       },
       "content/ui/battle_hud.json, field \"pictures\": has no picture \"jumpBut\", which the HUD "
       "needs"},
      {"ui/battle_hud.json", [](json& d) { d["pictures"][0]["art"] = "btn_lfet"; },
       "content/ui/battle_hud.json: pictures row 0, field \"art\": no picture called "
       "\"ui/btn_lfet\""},
      {"ui/battle_hud.json",
       [](json& d) {
         // Only entry 2 is out of range; the message must give the index within the colour, not
         // just the field.
         d["texts"][1]["color"] = {1, 1, 1e308, 1};
       },
       "content/ui/battle_hud.json: texts row 1, field \"color\": entry 2 is too large"},
      // The mech.
      {"mech/mech.json",
       [](json& d) {
         // Two strings in braces become a JSON array, not a key with its value, so the field keeps
         // its type and only its length is wrong.
         d["animations"]["legs"]["clips"] = {"legs_idle", "legs_walk"};
       },
       "content/mech/mech.json: animations.legs, field \"clips\": must hold the idle, walk, jump "
       "and dead clips, in that order (got 2)"},
      {"mech/mech.json", [](json& d) { d["layer"] = "eight"; },
       "content/mech/mech.json, field \"layer\": must be a whole number (got \"eight\")"},
      {"mech/mech.json",
       [](json& d) {
         // As with the money key above, the value is kept under a wrong name, here inside a row,
         // so the message must name the row as well as the field.
         d["parts"][2]["pivit"] = d["parts"][2]["pivot"];
         d["parts"][2].erase("pivot");
       },
       "content/mech/mech.json: parts row 2, field \"pivit\": is not a known field (did you mean "
       "\"pivot\"?)"},
      {"mech/mech.json", [](json& d) { d["slots"][2]["aim"] = "arm_aim_lazer"; },
       "content/mech/mech.json: slots row 2, field \"aim\": no mech arm clip called "
       "\"arm_aim_lazer\""},
      {"mech/mech.json", [](json& d) { d["parts"][3]["art"] = "shin_bak"; },
       "content/mech/mech.json: parts row 3, field \"art\": no picture called \"mech/shin_bak\""},
      {"mech/mech.json", [](json& d) { d["slots"][0]["record"] = 18446744073709551615u; },
       "content/mech/mech.json: slots row 0, field \"record\": must be from 1 to "},
      // The mech's clips.
      {"mech/clips/legs_walk.json", [](json& d) { d["tracks"][1]["path"] = "hip/thigh_frnt"; },
       "content/mech/clips/legs_walk.json: tracks[1], field \"path\": no mech part called "
       "\"legs/hip/thigh_frnt\""},
      {"mech/clips/legs_walk.json", [](json& d) { d["tracks"][0]["keys"][0]["t"] = "0"; },
       "content/mech/clips/legs_walk.json: tracks[0].keys[0], field \"t\": must be a number"},
      // The sound set and its songs.
      {"audio/sounds.json", [](json& d) { d["effects"][0]["volume"] = 1e308; },
       "content/audio/sounds.json: effects entry 0, field \"volume\": is too large"},
      {"audio/sounds.json", [](json& d) { d["effects"][1]["clip"] = "boing"; },
       "content/audio/sounds.json: effects entry 1, field \"clip\":"},
      // Cut to its first four effects, the file lacks the robots' sounds.
      {"audio/sounds.json",
       [](json& d) {
         while (d["effects"].size() > 4) d["effects"].erase(4);
       },
       "content/audio/sounds.json: effects (played by the game): no sound effect called "
       "\"hammer_smash\""},
      {"audio/sounds.json", [](json& d) { d["effects"][5]["clip"] = d["effects"][0]["clip"]; },
       "content/audio/sounds.json: effects entry 5: a second sound effect called \"click\""},
      {"audio/music/battle_ironclad.json", [](json& d) { d["bpm"] = kTooBigForADouble; },
       "field \"bpm\": the number 1e400 is too large to read"},
      {"audio/music/battle_ironclad.json", [](json& d) { d["tracks"][0]["instrument"] = "harp"; },
       "content/audio/music/battle_ironclad.json: part 1, field \"instrument\": no instrument "
       "called harp"},
      // Weapon records name the game's sounds and pictures.
      {"weapons/weapons.json", [](json& d) { d["records"][2]["gun"]["sound"] = "shot_shotgn"; },
       "content/weapons/weapons.json: record 2 (\"SHOTGUN\"), gun, field \"sound\": no sound "
       "called \"shot_shotgn\""},
      {"weapons/weapons.json", [](json& d) { d["records"][5]["lockIcon"][1] = "shop/gauss_zh"; },
       "content/weapons/weapons.json: record 5 (\"GAUSS GUN\"), field \"lockIcon\": no picture "
       "called \"shop/gauss_zh\""},
      // The robots: the catalogue names registered kinds, rigs name pictures.
      {"enemies/catalogue.json", [](json& d) { d["types"][0]["kind"] = "Melee_Smal"; },
       "content/enemies/catalogue.json: entry 0 (\"Spark walker\"), field \"kind\": must be one "
       "of \"Canon\", \"FlyBomb\", \"FlyGunner\", \"Melee_Big\", \"Melee_Small\", \"Zombie\""},
      {"enemies/rigs/arc_walker.json", [](json& d) { d["parts"][1]["art"] = "arc_leg_bak"; },
       "field \"art\": no picture called \"enemies/arc_leg_bak\""},
      {"enemies/clips/arc_walker/arc_walk.json",
       [](json& d) { d["tracks"][0]["keys"][0]["t"] = "0"; },
       "content/enemies/clips/arc_walker/arc_walk.json: tracks[0].keys[0], field \"t\": must be a "
       "number"},
      // The physics layers.
      {"physics/layers.json", [](json& d) { d["layers"]["enemy"] = 40; },
       "field \"enemy\": must be from 0 to 31 (got 40)"},
      // The menu screens and the shop strip's clip.
      {"screens/menu.json", [](json& d) { d["pictures"][0]["art"] = "menu/bg_hanger"; },
       "no picture called \"menu/bg_hanger\""},
      {"screens/clips/weaponIconScroll.json", [](json& d) { d["tracks"][0]["keys"][0]["t"] = "0"; },
       "weaponIconScroll.json: tracks[0].keys[0], field \"t\": must be a number"},
      // The robots' shots.
      {"enemies/projectiles.json", [](json& d) { d["projectiles"][0]["radius"] = 1e308; },
       "content/enemies/projectiles.json"},
  };
  // Each case gets a new check and new content, so neither problems nor half-read values carry
  // over from the case before.
  for (const Broken& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.expected);
    Damage(c.file, c.edit);
    dm::ContentCheck check;
    GameContent content;
    EXPECT_FALSE(Load(check, content));
    // Looks for the text anywhere in the report, so a case may cause further problems as long as
    // the expected one is among them.
    EXPECT_NE(check.Report().find(c.expected), std::string::npos) << check.Report();
    // Without this the next report would also list this case's damage, and could pass or fail
    // because of it.
    RestoreAll();
  }
}

TEST_F(BrokenContent, EveryProblemOfEveryFileIsListedAtOnce) {
  // Four files with one fault each: a value out of range, a list too short, an unknown key and
  // broken syntax. None of them may end the reading early and hide the others.
  Damage("mech/mech.json", [](json& d) { d["layer"] = -3; });
  Damage("ui/battle_hud.json", [](json& d) { d["panelStart"] = {0.5}; });
  Damage("levels/levels.json", [](json& d) { d["levels"][7]["bonusRat"] = 0.1; });
  // Given as raw text, cut off inside an array, because a parsed document can only be written out
  // as valid JSON.
  Damage("mech/clips/arm_recoil.json", "{\"tracks\": [");
  dm::ContentCheck check;
  GameContent content;
  EXPECT_FALSE(Load(check, content));
  const std::string report = check.Report();
  // The exact count matters as much as the fragments below: it also fails if one of the faults
  // brings a second, follow-on message.
  EXPECT_NE(report.find("4 problems in the content:"), std::string::npos) << report;
  for (const char* fragment :
       {"content/mech/mech.json, field \"layer\": must be from 0 to 31 (got -3)",
        "content/ui/battle_hud.json, field \"panelStart\": must hold 2 entries (got 1)",
        "content/levels/levels.json: row 7", "field \"bonusRat\": is not a known field",
        "content/mech/clips/arm_recoil.json: not valid JSON"}) {
    EXPECT_NE(report.find(fragment), std::string::npos) << fragment << "\n" << report;
  }
}

// A file broken in its structure is reported once: what other files check
// against it (the robots' shots name its explosion and light kinds) says
// nothing until it reads, instead of "must be from 0 to -1".
TEST_F(BrokenContent, AFileBrokenInItsStructureBringsNoFollowOnProblems) {
  // Three depths of breakage: text cut off before a value, a valid document whose root is a list,
  // and an object whose entry is a number where an object belongs.
  for (const char* text : {"{\"exploPat\": ", "[1, 2]", "{\"exploPat\": 3}"}) {
    Damage("effects/emitters.json", text);
    dm::ContentCheck check;
    GameContent content;
    EXPECT_FALSE(Load(check, content));
    const std::string report = check.Report();
    EXPECT_NE(report.find("content/effects/emitters.json"), std::string::npos) << report;
    EXPECT_EQ(report.find("projectiles.json"), std::string::npos) << text << "\n" << report;
    // A range counted from a list that was never read would run to 0 - 1 = -1, a message that
    // points at the wrong file.
    EXPECT_EQ(report.find("to -1"), std::string::npos) << text << "\n" << report;
    RestoreAll();
  }
}

// Every value and key of a document, by JSON pointer.
void Walk(const json& v, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  // A parent is listed before its children, so the document itself is always entry 0. Variants
  // relies on this when it starts at 1.
  out.push_back(at);
  if (v.is_object()) {
    // Object keys come in sorted order, so the same document gives the same list, and the same
    // damaged places, in each run.
    for (auto it = v.begin(); it != v.end(); ++it) Walk(*it, at / it.key(), out);
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) Walk(v[i], at / i, out);
  }
}

// Gives a value whose type differs from the one passed in: a number becomes text, text a number,
// and true, false or a list a string. What is left, an object or null, becomes 7.
json WrongType(const json& v) {
  if (v.is_number()) return "text";
  if (v.is_string()) return 12345;
  if (v.is_boolean()) return "yes";
  if (v.is_array()) return "list";
  return 7;
}

// One damaged text ready to be written. `what` names the damage and its place for the failure
// list, such as "removed at /a/b".
struct Damaged {
  std::string what;
  std::string text;
  bool mustReport;  // false where the damage may be harmless (an optional key removed)
};

// The damaged variants of one document: at a spread of its places, the key
// removed or misspelt, the value of the wrong type, and numbers too large
// for a double, for a float or for a whole number.
std::vector<Damaged> Variants(const json& doc, size_t places) {
  std::vector<json::json_pointer> all;
  Walk(doc, json::json_pointer(), all);
  std::vector<Damaged> out;
  // With 103 entries and 5 places the step is 103 / 5 = 20, giving entries 1, 21, 41, 61, 81 and
  // 101: one more than asked for. With fewer entries than places the division gives 0, and the
  // least step of 1 keeps the loop moving and takes them all. `places` must not be 0.
  const size_t stride = std::max<size_t>(1, all.size() / places);
  // Starts past the root, which has no parent and no key to remove or misspell.
  for (size_t i = 1; i < all.size(); i += stride) {
    const json::json_pointer& at = all[i];
    const json::json_pointer parent = at.parent_pointer();
    const std::string key = at.back();
    const std::string where = at.to_string();
    // Applies one edit to its own copy of the document, so each variant has a single fault and a
    // failure points at one place.
    const auto variant = [&](const std::string& what, const std::function<void(json&)>& edit,
                             bool mustReport) {
      json d = doc;
      edit(d);
      out.push_back({what + " at " + where, Written(d), mustReport});
    };
    variant(
        "wrong type", [&](json& d) { d[at] = WrongType(d[at]); }, true);
    // Written as the marker text here; Written turns it into the bare number, which the parser
    // itself has to refuse.
    variant(
        "1e400", [&](json& d) { d[at] = kTooBigForADouble; }, true);
    // These two parse without trouble and must be caught by the range checks: 1e308 fits a double
    // but not a float, and 18446744073709551615 is the largest unsigned 64-bit number, beyond any
    // signed one.
    if (doc[at].is_number()) {
      variant(
          "1e308", [&](json& d) { d[at] = 1e308; }, true);
      variant(
          "huge whole number", [&](json& d) { d[at] = 18446744073709551615u; }, true);
    }
    // Elements of a list have an index and not a key, so they can be neither removed by name nor
    // misspelt.
    if (doc[parent].is_object()) {
      // An optional key may be missing, so acceptance is no failure in itself, but the accepted
      // content must then build a whole battle.
      variant(
          "removed", [&](json& d) { d[parent].erase(key); }, false);
      variant(
          "misspelt",
          [&](json& d) {
            // The value is copied under the new key before the old one goes. The last argument,
            // below, excuses an instrument's own name: "/instruments/x" has two slashes and may be
            // renamed freely, while "/instruments/x/y" has three, is a field the code knows, and
            // must be reported.
            d[parent][key + "x"] = d[at];
            d[parent].erase(key);
          },
          // Instruments are named by the song, not by the code.
          where.find("/instruments/") == std::string::npos ||
              std::count(where.begin(), where.end(), '/') > 2);
    }
  }
  return out;
}

// A battle built from content that passed the check is whole: mech and HUD.
bool BuildsWholeBattle(const GameContent& content, std::string& why) {
  // Global data outlives an engine, so it is cleared here and again at the end; otherwise one
  // variant's battle could change the outcome of the next.
  GlobalData::ResetAll();
  dm::Engine engine;
  dm::LaunchOptions options;
  options.level = 0;
  std::string error;
  // The battle gets its own copy, which lets the songs be dropped without touching the caller's
  // content.
  auto shared = std::make_shared<GameContent>(content);
  // Rendering the songs takes seconds and has its own tests; the tracks are
  // checked with the rest of the content above.
  shared->sounds.music.clear();
  // A refusal counts as a failure here: the content already passed the check, so what is wrong
  // with it should have been reported then.
  if (!SetUpBattle(engine, options, shared, error)) {
    why = "the battle was refused: " + error;
    return false;
  }
  engine.LoadSceneNow("maingame");
  // One frame is run so that a crash in the first updates shows up here too, and not only one
  // while the scene is being loaded.
  engine.RunFrame(1.0f / 60.0f);
  const bool whole =
      engine.FindObject("Player") != nullptr && engine.FindObject("GuiManager") != nullptr;
  if (!whole) why = "the battle started without its mech or HUD";
  // Gun keeps static state, such as the player's mask, that would otherwise pass from this engine
  // to the next battle.
  Gun::ClearShared();
  GlobalData::ResetAll();
  return whole;
}

// One test per file the start-up reads, so the variants of different files
// run side by side.
std::vector<std::string> ShippedFiles() {
  // Loads the shipped content once and takes the list of files the check recorded on the way. A
  // file newly read at start-up therefore gets its variants without being added to a list here.
  // This runs while the tests are being registered, before any of them starts.
  dm::ContentCheck check;
  GameContent content;
  LoadGameContent(ContentRoot(), content, check);
  std::vector<std::string> files;
  const std::string prefix = "content/";
  for (const std::string& shown : check.files()) {
    // Keeps paths that begin with the prefix and cuts it off, so "content/mech/mech.json" becomes
    // "mech/mech.json", the form Damage and ContentPath take.
    if (shown.rfind(prefix, 0) == 0) files.push_back(shown.substr(prefix.size()));
  }
  // std::unique drops only neighbouring repeats, so the sort must come first. A file listed twice
  // would give two tests the same name, which GoogleTest does not allow.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// The parameter is a file's path under the content folder. As a suite of its own it gets a fresh
// copy of that folder from the inherited set-up.
class DamagedVariants : public BrokenContent, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedVariants, NeverCrashNeverStartHalfABattleAndAreReported) {
  // The variants bring many expected complaints, which would bury the summary printed at the end.
  dm::log::SetQuiet(true);
  const std::string& file = GetParam();
  const json doc = json::parse(ReadText(ContentPath(file)));
  const std::vector<Damaged> variants = Variants(doc, 5);
  // Failures are gathered rather than checked one by one, so a single run lists each variant of
  // the file that went wrong.
  std::vector<std::string> misbehaved;
  for (const Damaged& v : variants) {
    Damage(file, v.text);
    dm::ContentCheck check;
    GameContent content;
    const bool loaded = Load(check, content);
    std::string why;
    // The branches run from cheap to dear. Accepted damage that had to be reported fails first; a
    // refusal must hold a problem and name a file. A battle is built only when harmless damage was
    // accepted, the one case where the content would really be played. A crash ends the process
    // and so fails the test by itself.
    if (loaded && v.mustReport) {
      misbehaved.push_back(v.what + ": accepted without a word");
    } else if (!loaded && check.problems().empty()) {
      misbehaved.push_back(v.what + ": refused without a message");
    } else if (!loaded && check.Report().find("content/") == std::string::npos) {
      misbehaved.push_back(v.what + ": no file named in " + check.Report());
    } else if (loaded && !BuildsWholeBattle(content, why)) {
      misbehaved.push_back(v.what + ": " + why);
    }
    // Reached after good and bad variants alike, since nothing in the loop leaves it early.
    RestoreAll();
  }
  dm::log::SetQuiet(false);
  std::cout << file << ": " << variants.size() << " damaged variants, " << misbehaved.size()
            << " misbehaved\n";
  std::string list;
  for (const std::string& m : misbehaved) list += "\n  " + m;
  EXPECT_TRUE(misbehaved.empty()) << file << ":" << list;
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so
// "mech/clips/legs_walk.json" becomes "mech_clips_legs_walk_json". Two paths that differ only in
// such signs would end up with the same name, and names must be unique.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Makes one test per shipped file, so a single file can be run by its name with a test filter.
INSTANTIATE_TEST_SUITE_P(ShippedContent, DamagedVariants, ::testing::ValuesIn(ShippedFiles()),
                         TestName);

}  // namespace
}  // namespace dunmarch
