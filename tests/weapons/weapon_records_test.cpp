// The weapon records as content: the game's own file, and each problem of a
// damaged record named once with its file, record and field.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

#include "game/content_paths.h"
#include "platform/content/json_fields.h"
#include "platform/core/log.h"
#include "tests/scenes/test_content.h"
#include "weapons/machinegun.h"
#include "weapons/weapon_records.h"

namespace dunmarch {
namespace {

// The name that problems are reported under. It is handed over apart from the path that is opened,
// so the tests can search reports for it wherever the content lies.
const char* const kFile = "content/weapons/weapons.json";

// Parses the file anew on each call, so a test can damage its copy without touching another's. A
// failed load is recorded with EXPECT because GoogleTest's ASSERT macros need a function that
// returns void.
nlohmann::json GameFile() {
  nlohmann::json doc;
  dm::ContentCheck check;
  EXPECT_TRUE(dm::LoadJsonFile(ContentPath("weapons/weapons.json"), kFile, doc, check))
      << check.Report();
  return doc;
}

TEST(WeaponRecords, TheGamesFileHoldsTheMechAndSevenWeaponsOfEveryKind) {
  WeaponRecords r;
  dm::ContentCheck check;
  ASSERT_TRUE(WeaponRecords::FromJson(GameFile(), kFile, r, check)) << check.Report();
  ASSERT_EQ(r.records.size(), 8u);
  EXPECT_FALSE(r.records[0].isGun);
  std::set<std::string> kinds;
  // Starts at 1 because record 0 is the mech. Seven guns giving seven distinct kinds means that no
  // kind appears twice.
  for (size_t i = 1; i < r.records.size(); ++i) {
    EXPECT_TRUE(r.records[i].isGun) << i;
    // A record's index has to match its place in the file, because starting ammo is looked up by
    // index.
    EXPECT_EQ(r.records[i].index, static_cast<int>(i));
    kinds.insert(r.records[i].gun.kind);
  }
  EXPECT_EQ(kinds.size(), 7u);
  // The shop shows the machine gun (record 1) as unlimited.
  EXPECT_EQ(r.records[1].gun.kind, "Machinegun");
}

// A fresh install hands every weapon a count its capacity holds, and can
// buy more of it; only the machine gun, which the shop shows as unlimited,
// starts with the unlimited marker.
TEST(WeaponRecords, FreshInstallCountsFitEachWeaponAndOnlyTheMachineGunIsUnlimited) {
  const std::shared_ptr<const GameContent> content = TestContent();
  // Stops here on null, since everything below reads through the pointer.
  ASSERT_NE(content, nullptr);
  const auto& start = content->firstStart.intiAmmo;
  for (const WeaponRecordContent& r : content->weapons->records) {
    if (!r.isGun) continue;
    SCOPED_TRACE(r.weaponName[0]);
    const int count = start[static_cast<size_t>(r.index)];
    if (r.gun.kind == "Machinegun") {
      EXPECT_EQ(count, -1);
      // The marker -1 is not a count and would fail the range checks below.
      continue;
    }
    EXPECT_GE(count, 0);
    EXPECT_LE(count, r.maxAmmo);
    // A purchase has to add at least one round and cost something.
    EXPECT_GT(r.ammoAmount, 0);
    EXPECT_GT(r.ammoPrice, 0);
  }
}

// Each case breaks one field of record 3 in an otherwise good file and expects exactly one
// problem, so a reader that reports the same fault twice, or trips over a follow-on fault, fails
// too.
TEST(WeaponRecords, ABadFieldIsReportedOnceWithFileRecordAndField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* message;  // part of the one report
  };
  // The messages are matched as substrings. Several stop early, such as "must be from 0", so the
  // upper limit can change without breaking the case.
  const Case cases[] = {
      {"missing capacity", [](nlohmann::json& r) { r.erase("maxAmmo"); },
       "record 3 (\"SNIPER RIFLE\"), field \"maxAmmo\": missing"},
      {"negative capacity", [](nlohmann::json& r) { r["maxAmmo"] = -5; },
       "field \"maxAmmo\": must be from 0"},
      {"unknown extend property", [](nlohmann::json& r) { r["gun"]["extendPropType"] = 7; },
       "record 3 (\"SNIPER RIFLE\"), gun, field \"extendPropType\": must be 0 (shootSpeed)"},
      {"empty price table", [](nlohmann::json& r) { r["levels"] = 0; },
       "field \"levels\": the price tables must hold 1 to 10 levels (got 0)"},
      {"unknown kind", [](nlohmann::json& r) { r["gun"]["kind"] = "Flamer"; },
       "\"Flamer\" is not a weapon kind"},
      {"cooldown of zero", [](nlohmann::json& r) { r["gun"]["shootSpeed"] = 0; },
       "field \"shootSpeed\": must be from 0.02 to 10 (got 0)"},
      {"misspelt field", [](nlohmann::json& r) { r["maxAmmmo"] = 3; },
       "field \"maxAmmmo\": is not a known field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document per case, or the damage would add up and the count of one problem would
    // fail from the second case on.
    nlohmann::json doc = GameFile();
    c.damage(doc["records"][3]);
    WeaponRecords r;
    dm::ContentCheck check;
    EXPECT_FALSE(WeaponRecords::FromJson(doc, kFile, r, check));
    // ASSERT, because the next checks read problems()[0], which does not exist in an empty list.
    ASSERT_EQ(check.problems().size(), 1u) << check.Report();
    EXPECT_NE(check.problems()[0].find(kFile), std::string::npos) << check.problems()[0];
    EXPECT_NE(check.problems()[0].find(c.message), std::string::npos) << check.problems()[0];
  }
}

// Fields that only one kind has are read by that kind: checked there, and
// refused in a record of another kind, where they would do nothing.
TEST(WeaponRecords, EachKindReadsTheFieldsOnlyItHas) {
  struct Case {
    size_t record;
    const char* field;
    nlohmann::json value;
    const char* message;  // null: read without a problem
  };
  // The same field is tried from both sides: gunshell 3 is read and 99 refused in record 1, and
  // lockTime is unknown to the sniper rifle although the missile launcher has a lock time.
  const Case cases[] = {
      {1, "gunshell", 3, nullptr},
      {1, "gunshell", 99, "record 1 (\"MACHINE GUN\"), gun, field \"gunshell\": must be from 0"},
      {2, "reloadAnim", 40, "gun, field \"reloadAnim\": must be from -1 to 31 (got 40)"},
      {6, "lockAngle", 500, "gun, field \"lockAngle\": must be from 0 to 180 (got 500)"},
      {7, "bladeRadius", 0, "gun, field \"bladeRadius\": must be from 0.01"},
      {3, "lockTime", 0.2, "record 3 (\"SNIPER RIFLE\"), gun, field \"lockTime\": is not a known"},
      {1, "bladeRadius", 0.3, "gun, field \"bladeRadius\": is not a known field"},
      {7, "gunfire", 1, "gun, field \"gunfire\": is not a known field"},
  };
  dm::log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + " " + c.field);
    nlohmann::json doc = GameFile();
    // operator[] on a JSON object overwrites the field if it is there and adds it if not, so this
    // one statement makes both the out-of-range cases and the misplaced ones.
    doc["records"][c.record]["gun"][c.field] = c.value;
    WeaponRecords r;
    dm::ContentCheck check;
    const bool read = WeaponRecords::FromJson(doc, kFile, r, check);
    if (c.message == nullptr) {
      EXPECT_TRUE(read) << check.Report();
      // The pointer form of any_cast gives null when another type is held. This branch expects
      // MachinegunTuning and the value 3, so an accepted case for another kind needs its own check
      // here.
      const auto* own = std::any_cast<MachinegunTuning>(&r.records[c.record].gun.own);
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->gunshell, 3);
      continue;
    }
    EXPECT_FALSE(read);
    ASSERT_EQ(check.problems().size(), 1u) << check.Report();
    EXPECT_NE(check.problems()[0].find(c.message), std::string::npos) << check.problems()[0];
  }
  dm::log::SetQuiet(false);
}

TEST(WeaponRecords, AMissingFileIsOneProblemAndReadsNothing) {
  WeaponRecords r;
  dm::ContentCheck check;
  // The path leads nowhere while the report must still carry kFile, which shows that the name
  // comes from the argument and not from the path.
  EXPECT_FALSE(WeaponRecords::Load("/nonexistent/weapons.json", kFile, r, check));
  // One problem means that reading ends at the missing file and does not go on to list the fields
  // it could not find.
  ASSERT_EQ(check.problems().size(), 1u) << check.Report();
  EXPECT_NE(check.problems()[0].find(kFile), std::string::npos) << check.problems()[0];
  EXPECT_TRUE(r.records.empty());
}

}  // namespace
}  // namespace dunmarch
