// Balance report: the autoplayer fights every level and mode headless at a
// fixed frame time, for a number of seeds, once with the weapons a fresh
// install starts with and once with what the money and gems of the earlier
// levels buy in the shop (a player taking the levels in order, see
// autoplay/shop_plan.h). It prints, per level, mode and arming, the win
// rate, median battle length, kills, money earned and damage taken, then
// the shop progression: what becomes affordable after which level. The
// table is also written as CSV, and drawn as a PNG chart.
//
//   dm_balance [--seeds N] [--jobs J] [--skill S] [--revives R] [--minutes M]
//              [--profile touch|desktop] [--levels A-B] [--earlier FILE]
//              [--csv FILE] [--chart FILE]
//   dm_balance --ttk FILE [--ttk-level L] [--seeds N] [--jobs J]
//
// --profile desktop plays as a person with keyboard and mouse (control set
// 2, the robots on screen only, no hop over walkers); touch (the default)
// plays control set 0's buttons and fire pad.
//
// The campaign behind the upgraded arming pays for what it uses: each
// battle starts with full rounds, and the rounds a battle spent are bought
// back at the shop's ammunition price out of that battle's money. The
// revive costs nothing.
//
// --ttk writes the time-to-kill table instead (tools/time_to_kill.h).
//
// With --earlier, the levels before the range are not fought: their money
// and win rates (upgraded arming) come from a CSV an earlier run wrote, so
// one late level can be looked at with the arming the campaign would give.
//
// Each battle runs in a child process of its own (the game's class-wide
// state belongs to one battle at a time), at most J at once. A battle lost
// when the mech falls the R+1-th time (R = 0 by default: no revive), or not
// won within M minutes of game time (10), counts as lost.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "autoplay/shop_plan.h"
#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/app/atomic_file.h"
#include "platform/core/bounded_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/text_cache.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "scenes/game_content.h"
#include "scenes/kill_clock.h"
#include "screens/first_start.h"
#include "tools/child_jobs.h"
#include "tools/time_to_kill.h"
#include "weapons/gun.h"

namespace {

using dunmarch::GameContent;
using dunmarch::GameManager;
using dunmarch::GlobalData;
using dunmarch::ShopState;
using dunmarch::WeaponRecords;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCampaignLevels = 10;
constexpr int kEndlessLevel = 10;
constexpr std::array<int, 3> kModes{GlobalData::kKillMode, GlobalData::kAdvanceMode,
                                    GlobalData::kSurviveMode};

struct Options {
  int seeds = 5;
  int jobs = 4;
  float skill = 0.7f;
  int revives = 0;
  float minutes = 10.0f;
  int firstLevel = 0;
  int lastLevel = kEndlessLevel;
  std::string earlier;  // a CSV of an earlier run, for the levels before the range
  std::string csv = "balance.csv";
  std::string chart = "balance.png";
  bool desktop = false;
  std::string ttk;  // write the time-to-kill table here instead
  int ttkLevel = 4;
};

// What an earlier run's CSV says about one level's upgraded battles.
struct EarlierLevel {
  // Both figures are sums while ReadEarlier goes through the file and become means once it divides
  // them by modes.
  float money = 0.0f;
  float winRate = 0.0f;
  int modes = 0;
};

struct Loadout {
  std::array<int, WeaponRecords::kRecordCount> have{};
  std::array<int, WeaponRecords::kRecordCount> level1{};
  std::array<int, WeaponRecords::kRecordCount> level2{};
  bool fullAmmo = false;  // the shop's rounds bought (upgraded arming)
};

// Sent back from a battle's child process.
struct Outcome {
  int won = 0;
  int timedOut = 0;
  float seconds = 0.0f;
  int kills = 0;
  long money = 0;
  float damage = 0.0f;
  int revives = 0;
  int stalled = 0;  // the game clock stood still (a window left up): stopped
  std::array<float, WeaponRecords::kRecordCount> roundsUsed{};  // refilled after the battle
};

struct Row {
  int level = 0;
  int mode = 0;
  std::string arming;
  std::vector<Outcome> runs;
  float winRate = 0.0f;
  float medianSeconds = 0.0f;
  float kills = 0.0f;
  float money = 0.0f;
  float damage = 0.0f;
  float refill = 0.0f;  // money the spent rounds cost, upgraded arming
  int stalled = 0;      // battles stopped with the game clock standing
};

const char* ModeName(int mode) {
  switch (mode) {
    case GlobalData::kKillMode:
      return "kill";
    case GlobalData::kAdvanceMode:
      return "advance";
    case GlobalData::kSurviveMode:
      return "survive";
    default:
      return "endless";
  }
}

// Takes the whole text or nothing: "", "5x" and numbers outside lo to hi are refused, and out
// keeps its old value. A number too large for long is clamped by strtol and then fails the range
// check, which comes before the cast to int.
bool ReadInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadFloat(const char* text, float lo, float hi, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  // Written as a negated "inside the range" so that NaN is refused: each comparison with it is
  // false, and v < lo || v > hi would let it through.
  if (end == text || *end != '\0' || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help") {
      error = "";
      return false;
    }
    if (i + 1 >= argc) {
      error = flag + " needs a value";
      return false;
    }
    const char* v = argv[++i];
    bool ok = true;
    if (flag == "--seeds") {
      ok = ReadInt(v, 1, 1000, o.seeds);
    } else if (flag == "--jobs") {
      ok = ReadInt(v, 1, 64, o.jobs);
    } else if (flag == "--skill") {
      ok = ReadFloat(v, 0.0f, 1.0f, o.skill);
    } else if (flag == "--revives") {
      ok = ReadInt(v, -1, 100, o.revives);
    } else if (flag == "--minutes") {
      ok = ReadFloat(v, 0.1f, 120.0f, o.minutes);
    } else if (flag == "--levels") {
      const std::string range = v;
      const size_t dash = range.find('-');
      const std::string a = range.substr(0, dash);
      const std::string b = dash == std::string::npos ? a : range.substr(dash + 1);
      ok = ReadInt(a.c_str(), 0, kEndlessLevel, o.firstLevel) &&
           ReadInt(b.c_str(), o.firstLevel, kEndlessLevel, o.lastLevel);
    } else if (flag == "--profile") {
      const std::string profile = v;
      ok = profile == "desktop" || profile == "touch";
      o.desktop = profile == "desktop";
    } else if (flag == "--ttk") {
      o.ttk = v;
    } else if (flag == "--ttk-level") {
      ok = ReadInt(v, 0, kEndlessLevel, o.ttkLevel);
    } else if (flag == "--earlier") {
      o.earlier = v;
    } else if (flag == "--csv") {
      o.csv = v;
    } else if (flag == "--chart") {
      o.chart = v;
    } else {
      error = "unknown flag " + flag;
      return false;
    }
    if (!ok) {
      error = "bad value for " + flag + ": " + v;
      return false;
    }
  }
  return true;
}

void WriteLoadout(dm::KeyValueStore& store, const GameContent& content, const Loadout& l) {
  using dunmarch::SavedKeys::Indexed;
  namespace keys = dunmarch::SavedKeys;
  for (int r = 0; r < WeaponRecords::kRecordCount; ++r) {
    store.SetInt(Indexed(keys::kGunHave, r), l.have[static_cast<size_t>(r)]);
    store.SetInt(Indexed(keys::kGunUpgrade1Level, r), l.level1[static_cast<size_t>(r)]);
    store.SetInt(Indexed(keys::kGunUpgrade2Level, r), l.level2[static_cast<size_t>(r)]);
    if (!l.fullAmmo) continue;
    const dunmarch::WeaponRecordContent* rec = content.weapons->Find(r);
    const int start = content.firstStart.intiAmmo[static_cast<size_t>(r)];
    if (rec != nullptr && start != -1 && rec->maxAmmo > 0)
      store.SetInt(Indexed(keys::kGunAmmo, r), rec->maxAmmo);
  }
}

// One battle, start to end, in this process.
Outcome PlayBattle(const std::shared_ptr<const GameContent>& content, int level, int mode,
                   uint64_t seed, const Loadout& loadout, const Options& o) {
  using dunmarch::GuiManager;
  Outcome out;
  dm::log::SetQuiet(true);
  dm::Engine engine;
  dm::AppConfig config;
  config.platform = o.desktop ? dm::Platform::kOther : dm::Platform::kAndroid;
  engine.SetApp(std::make_unique<dm::AppServices>(config));
  engine.random().Seed(seed);
  dunmarch::RunFirstStart(engine.store(), content->firstStart, 0);
  engine.store().SetInt(dunmarch::SavedKeys::kRetardLookPlayTut, 1);
  WriteLoadout(engine.store(), *content, loadout);
  dunmarch::GlobalData::controlType = o.desktop ? GuiManager::kDesktopControls : 0;
  dm::LaunchOptions launch;
  launch.level = level;
  launch.mode = mode;
  std::string error;
  if (!dunmarch::SetUpBattle(engine, launch, content, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return out;
  }
  engine.LoadSceneNow("maingame");
  engine.RunFrame(kFrame);
  dunmarch::AutoPlayerSkill skill = dunmarch::AutoPlayerSkill::FromLevel(o.skill);
  skill.revives = o.revives;
  dunmarch::AutoPlayer* ap = dunmarch::AttachAutoPlayer(engine, skill, seed, o.desktop);
  dm::GameObject* managerObject = engine.FindObject("GameManager");
  GameManager* manager = managerObject ? managerObject->GetComponent<GameManager>() : nullptr;
  if (ap == nullptr || manager == nullptr) return out;
  dunmarch::Player* mech = manager->player.get();
  std::array<float, WeaponRecords::kRecordCount> roundsAtStart{};
  for (const dm::Ref<dunmarch::Gun>& ref : mech->gunSpt) {
    const dunmarch::Gun* gun = ref.get();
    const int r = gun != nullptr ? dunmarch::RecordOf(*gun) : 0;
    if (r > 0 && r < WeaponRecords::kRecordCount) roundsAtStart[static_cast<size_t>(r)] = gun->ammo;
  }
  float hp = mech->HP;
  float shield = mech->shield;
  const float limit = o.minutes * 60.0f;
  // The cap is on game time, which a window left up stops; the frames run
  // are capped too, so such a battle ends (lost, and counted) instead of
  // running forever.
  const long frameCap = static_cast<long>(3.0f * limit / kFrame);
  long frames = 0;
  bool ended = false;
  while (GuiManager::controlphase != dunmarch::Common::RESULT_STATS) {
    if (++frames > frameCap) {
      out.stalled = 1;
      out.timedOut = 1;
      out.seconds = engine.time().timeSinceLevelLoad();
      break;
    }
    engine.RunFrame(kFrame);
    if (mech->HP < hp) out.damage += hp - mech->HP;
    if (mech->shield < shield) out.damage += shield - mech->shield;
    hp = mech->HP;
    shield = mech->shield;
    if (manager->isWin && !ended) {
      ended = true;
      out.seconds = engine.time().timeSinceLevelLoad();
    }
    if (!manager->isWin && engine.time().timeSinceLevelLoad() > limit) {
      out.timedOut = 1;
      out.seconds = engine.time().timeSinceLevelLoad();
      break;
    }
  }
  out.won = (manager->isWin && !mech->isDead && !out.stalled) ? 1 : 0;
  out.kills = manager->curKill;
  out.money = static_cast<long>(
      GameManager::CreditedMoney(manager->thisLevelMoney, manager->CurrentRow().enemyMoneyMulit));
  out.revives = ap->revivesTaken;
  for (const dm::Ref<dunmarch::Gun>& ref : mech->gunSpt) {
    const dunmarch::Gun* gun = ref.get();
    const int record = gun != nullptr ? dunmarch::RecordOf(*gun) : 0;
    if (record <= 0 || record >= WeaponRecords::kRecordCount) continue;
    if (gun->ammo == dunmarch::Gun::kUnlimited) continue;
    const size_t r = static_cast<size_t>(record);
    out.roundsUsed[r] = std::max(roundsAtStart[r] - gun->ammo, 0.0f);
  }
  return out;
}

// Owns nothing: loadout and result point into the caller's data, which must stay in place until
// RunJobs returns.
struct Job {
  int level;
  int mode;
  uint64_t seed;
  const Loadout* loadout;
  Outcome* result;
};

void RunJobs(std::vector<Job>& jobs, const std::shared_ptr<const GameContent>& content,
             const Options& o) {
  std::vector<Outcome> results(jobs.size());
  dm_tools::RunInChildren<Outcome>(
      results, o.jobs,
      [&](size_t i) {
        const Job& job = jobs[i];
        return PlayBattle(content, job.level, job.mode, job.seed, *job.loadout, o);
      },
      [&](size_t i) {
        return "battle level " + std::to_string(jobs[i].level) + " mode " +
               std::to_string(jobs[i].mode) + " seed " + std::to_string(jobs[i].seed);
      });
  for (size_t i = 0; i < jobs.size(); ++i) *jobs[i].result = results[i];
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 40, 50
// gives 30. An empty list gives 0.
float Median(std::vector<float> v) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

// What buying back a battle's spent rounds costs at the shop: whole
// purchases of `ammoAmount` rounds at `ammoPrice` each.
float RefillCost(const Outcome& r, const GameContent& content) {
  float cost = 0.0f;
  for (int rec = 1; rec < WeaponRecords::kRecordCount; ++rec) {
    const float used = r.roundsUsed[static_cast<size_t>(rec)];
    const dunmarch::WeaponRecordContent* w = content.weapons->Find(rec);
    if (used <= 0.0f || w == nullptr || w->ammoAmount <= 0) continue;
    cost += std::ceil(used / static_cast<float>(w->ammoAmount)) * static_cast<float>(w->ammoPrice);
  }
  return cost;
}

void Summarise(Row& row, const GameContent& content) {
  std::vector<float> lengths;
  float won = 0.0f;
  for (const Outcome& r : row.runs) {
    won += static_cast<float>(r.won);
    lengths.push_back(r.seconds > 0.0f ? r.seconds : 0.0f);
    row.kills += static_cast<float>(r.kills);
    row.money += static_cast<float>(r.money);
    row.damage += r.damage;
    row.refill += RefillCost(r, content);
    row.stalled += r.stalled;
  }
  const float n = static_cast<float>(std::max<size_t>(row.runs.size(), 1));
  row.winRate = won / n;
  row.medianSeconds = Median(lengths);
  row.kills /= n;
  row.money /= n;
  row.damage /= n;
  row.refill /= n;
}

Loadout StartingLoadout(const GameContent& content) {
  Loadout l;
  for (int r : content.firstStart.ownedWeapons) {
    if (r >= 0 && r < WeaponRecords::kRecordCount) l.have[static_cast<size_t>(r)] = 1;
  }
  return l;
}

// A snapshot of the shop state at the moment of the call, with full ammunition on top.
Loadout FromShop(const ShopState& s) {
  Loadout l;
  l.have = s.have;
  l.level1 = s.level1;
  l.level2 = s.level2;
  l.fullAmmo = true;
  return l;
}

std::string Fixed(float v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

std::string CsvOf(const std::vector<Row>& rows) {
  std::ostringstream csv;
  csv << "level,mode,arming,battles,win_rate,median_seconds,kills,money,damage_taken,refill\n";
  for (const Row& r : rows) {
    csv << r.level + 1 << ',' << ModeName(r.mode) << ',' << r.arming << ',' << r.runs.size() << ','
        << Fixed(r.winRate, 3) << ',' << Fixed(r.medianSeconds, 1) << ',' << Fixed(r.kills, 1)
        << ',' << Fixed(r.money, 0) << ',' << Fixed(r.damage, 0) << ',' << Fixed(r.refill, 0)
        << '\n';
  }
  return csv.str();
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%-6s %-8s %-9s %6s %9s %7s %8s %8s %8s\n", "level", "mode", "arming", "win%",
              "median s", "kills", "money", "damage", "refill");
  for (const Row& r : rows) {
    std::printf("%-6d %-8s %-9s %6.0f %9.1f %7.1f %8.0f %8.0f %8.0f\n", r.level + 1,
                ModeName(r.mode), r.arming.c_str(), static_cast<double>(r.winRate * 100.0f),
                static_cast<double>(r.medianSeconds), static_cast<double>(r.kills),
                static_cast<double>(r.money), static_cast<double>(r.damage),
                static_cast<double>(r.refill));
  }
}

// --- the chart -----------------------------------------------------------

struct Canvas {
  // Canvas frees neither pointer; DrawChart creates and releases both. The font may be null.
  SDL_Surface* surface = nullptr;
  TTF_Font* font = nullptr;

  // Colours are 0xRRGGBB, split into bytes here and mapped to the surface's own pixel format.
  void Fill(int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r,
                 SDL_MapRGB(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
  }
  void Text(const std::string& s, int x, int y, Uint32 rgb) {
    // Without a font the text is left out and the rest of the chart is still drawn.
    if (font == nullptr || s.empty()) return;
    const SDL_Color c{static_cast<Uint8>((rgb >> 16) & 0xff), static_cast<Uint8>((rgb >> 8) & 0xff),
                      static_cast<Uint8>(rgb & 0xff), 255};
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), c);
    if (t == nullptr) return;
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, surface, &at);
    SDL_FreeSurface(t);
  }
};

// Two panels over the levels: win rate and median battle length, one bar
// per mode and arming (steel: starting weapons, amber: upgraded).
bool DrawChart(const std::vector<Row>& rows, const std::string& path) {
  constexpr int kW = 1400, kH = 930, kLeft = 80, kRight = 30, kTop = 90, kPanel = 330, kGap = 90;
  if (TTF_Init() != 0) return false;
  Canvas c;
  c.surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (c.surface == nullptr) return false;
  const std::string fontPath = dm::TextCache::FontPath(dm::FontFace::kSans);
  c.font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 16);
  c.Fill(0, 0, kW, kH, 0x1b1f24);
  c.Text("Dunmarch balance: autoplayer over every level and mode", kLeft, 18, 0xf2b441);
  const int levels = kCampaignLevels + 1;
  const int slotW = (kW - kLeft - kRight) / levels;
  const std::array<Uint32, 3> steel{0x5d7385, 0x7f98ab, 0xa9bfce};
  const std::array<Uint32, 3> amber{0xb3741c, 0xd9962b, 0xf2b441};
  for (int panel = 0; panel < 2; ++panel) {
    const int top = kTop + panel * (kPanel + kGap);
    const int bottom = top + kPanel;
    const float maxValue = panel == 0 ? 100.0f : 8.0f;  // percent, minutes
    c.Text(panel == 0 ? "win rate %" : "median battle, minutes", kLeft, top - 26, 0xdde3e8);
    for (int g = 0; g <= 4; ++g) {
      const int y = bottom - g * kPanel / 4;
      c.Fill(kLeft, y, kW - kLeft - kRight, 1, 0x39424c);
      c.Text(Fixed(maxValue * static_cast<float>(g) / 4.0f, 0), 20, y - 9, 0x9aa5af);
    }
    if (panel == 1) {
      // The battles should last 2 to 5 minutes.
      for (float m : {2.0f, 5.0f}) {
        const int y = bottom - static_cast<int>(m / maxValue * kPanel);
        c.Fill(kLeft, y, kW - kLeft - kRight, 2, 0x4f8a4f);
      }
    }
    for (const Row& r : rows) {
      const int modeIndex = r.mode == GlobalData::kEndlessMode ? 0 : r.mode;
      const bool upgraded = r.arming != "starting";
      const int bar = modeIndex * 2 + (upgraded ? 1 : 0);
      const int barW = (slotW - 16) / 6;
      const int x = kLeft + r.level * slotW + 8 + bar * barW;
      const float value =
          panel == 0 ? r.winRate * 100.0f : std::min(r.medianSeconds / 60.0f, maxValue);
      const int h = static_cast<int>(value / maxValue * kPanel);
      const Uint32 colour =
          upgraded ? amber[static_cast<size_t>(modeIndex)] : steel[static_cast<size_t>(modeIndex)];
      c.Fill(x, bottom - h, barW - 2, h, colour);
      c.Fill(x, bottom - h, barW - 2, 2, 0x0b0d10);
    }
    for (int l = 0; l < levels; ++l) {
      std::string label = "endless";
      if (l < kCampaignLevels) label = std::to_string(l + 1);
      c.Text(label, kLeft + l * slotW + slotW / 2 - 14, bottom + 6, 0xdde3e8);
    }
  }
  c.Text(
      "bars per level: kill, advance, survive; steel = starting weapons, amber = upgrades "
      "bought with the earlier levels' money",
      kLeft, kH - 34, 0x9aa5af);
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
  const bool ok = rw != nullptr && IMG_SavePNG_RW(c.surface, rw, 1) == 0;
  if (c.font != nullptr) TTF_CloseFont(c.font);
  SDL_FreeSurface(c.surface);
  return ok;
}

// --- the progression -----------------------------------------------------

// Reads the upgraded rows of a CSV this tool wrote: per level (0-based),
// the mean money and win rate over its modes. False with a message on a
// file that is missing or not such a table.
bool ReadEarlier(const std::string& path, std::map<int, EarlierLevel>& out, std::string& error) {
  // A table this tool wrote is a few kilobytes; a pipe or a device is
  // refused at once instead of waited on.
  const dm::BoundedFile file = dm::ReadBoundedFile(path, size_t{16} << 20, "a balance table");
  if (!file.ok()) {
    error = path + " " + file.why;
    return false;
  }
  std::istringstream in(file.text);
  std::string line;
  if (!std::getline(in, line) || line.rfind("level,mode,arming,", 0) != 0) {
    error = path + " is not a balance table";
    return false;
  }
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    int level = 0;
    float winRate = 0.0f;
    float money = 0.0f;
    float refill = 0.0f;  // tables from before the refill column have none
    if ((cells.size() != 9 && cells.size() != 10) ||
        !ReadInt(cells[0].c_str(), 1, kEndlessLevel + 1, level) ||
        !ReadFloat(cells[4].c_str(), 0.0f, 1.0f, winRate) ||
        !ReadFloat(cells[7].c_str(), 0.0f, 1e9f, money) ||
        (cells.size() == 10 && !ReadFloat(cells[9].c_str(), 0.0f, 1e9f, refill))) {
      error = path + " line " + std::to_string(lineNo) + " is not a table row";
      return false;
    }
    if (cells[2] != "upgraded" || cells[1] == "endless") continue;
    EarlierLevel& e = out[level - 1];
    e.money += money - refill;
    e.winRate += winRate;
    ++e.modes;
  }
  for (auto& [level, e] : out) {
    e.money /= static_cast<float>(e.modes);
    e.winRate /= static_cast<float>(e.modes);
  }
  return true;
}

int BattlesToTakeOver(const dunmarch::LevelDiffData& row, float winRate) {
  const float gain = 0.5f * static_cast<float>(row.occupyAddMin + row.occupyAddMax - 1);
  const float wins = std::ceil(100.0f / std::max(gain, 1.0f));
  return static_cast<int>(std::ceil(wins / std::max(winRate, 0.25f)));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  const bool parsed = ParseOptions(argc, argv, o, error);
  if (!parsed && !error.empty()) {
    // One line and status 2, as the game: the usage is for --help.
    std::fprintf(stderr, "dm_balance: %s\n", dm::log::Printable(error).c_str());
    return 2;
  }
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: dm_balance [--seeds N] [--jobs J] [--skill 0..1] [--revives R] "
                 "[--minutes M] [--profile touch|desktop] [--levels A-B] [--earlier FILE]\n"
                 "       [--csv FILE] [--chart FILE]\n"
                 "       dm_balance --ttk FILE [--ttk-level L] [--seeds N] [--jobs J]\n"
                 "  levels are numbered 0 to 10 (10 is the endless battle)\n"
                 "  --profile desktop: keyboard and mouse, the robots on screen only\n"
                 "  --ttk: the time-to-kill table (Markdown) of every weapon at upgrade\n"
                 "  levels 0, 4 and 9 against every robot, on level L's robots (4)\n"
                 "  --earlier: the levels before the range are not fought; their money and\n"
                 "  win rates come from the CSV of an earlier run\n");
    return 0;
  }
  // Every output is checked, and the earlier table read, before a battle
  // is fought: a run of hours must not end on a path it cannot write.
  for (const std::string* out : {&o.csv, &o.chart, &o.ttk}) {
    std::string why;
    if (out == &o.ttk ? !o.ttk.empty() && !dm::CheckWritableTarget(o.ttk, why)
                      : o.ttk.empty() && !dm::CheckWritableTarget(*out, why)) {
      std::fprintf(stderr, "dm_balance: cannot write %s: %s\n", dm::log::Printable(*out).c_str(),
                   dm::log::Printable(why).c_str());
      return 2;
    }
  }
  std::map<int, EarlierLevel> earlier;
  if (!o.earlier.empty()) {
    std::string readError;
    if (!ReadEarlier(o.earlier, earlier, readError)) {
      std::fprintf(stderr, "dm_balance: %s\n", dm::log::Printable(readError).c_str());
      return 2;
    }
  }
  auto content = std::make_shared<GameContent>();
  dm::ContentCheck check;
  if (!dunmarch::LoadGameContent(dunmarch::ContentRoot(), *content, check)) {
    std::fprintf(stderr, "%s\n", check.Report().c_str());
    return 1;
  }
  if (!o.ttk.empty()) {
    dm_tools::TimeToKillOptions t;
    t.level = o.ttkLevel;
    t.seeds = o.seeds;
    t.jobs = o.jobs;
    t.out = o.ttk;
    return dm_tools::RunTimeToKillTable(content, t);
  }
  const dunmarch::ShopPlan shop(*content->weapons);
  ShopState state;
  state.money = content->firstStart.money;
  state.gems = content->firstStart.gem;
  const Loadout starting = StartingLoadout(*content);
  state.have = starting.have;
  std::vector<Row> rows;
  std::vector<std::string> progression;
  auto Spend = [&](const std::string& when) {
    std::vector<dunmarch::Purchase> bought = shop.Spend(state);
    std::string line = when + ":";
    for (const dunmarch::Purchase& p : bought) line += " " + p.what + ";";
    if (bought.empty()) line += " nothing";
    line += "  (left: " + std::to_string(state.money) + " money, " + std::to_string(state.gems) +
            " gems)";
    progression.push_back(line);
  };
  const auto& levelRows = content->levels.rows();
  // A level taken over with the upgraded arming: its money, award and the
  // shop visit after it.
  auto TakeOver = [&](int level, float moneyPerBattle, float winRate, const char* source) {
    const dunmarch::LevelDiffData& row = levelRows[static_cast<size_t>(level)];
    const int battles = BattlesToTakeOver(row, winRate);
    state.money += static_cast<long>(moneyPerBattle * static_cast<float>(battles));
    std::vector<dunmarch::Purchase> awarded;
    shop.TakeOver(state, level, row.awardGem, row.awardWeapon, awarded);
    std::string line = "level " + std::to_string(level + 1) + " taken over in about " +
                       std::to_string(battles) + " battles, " +
                       std::to_string(static_cast<long>(moneyPerBattle * battles)) + " money, " +
                       std::to_string(row.awardGem) + " gems" + source;
    for (const dunmarch::Purchase& p : awarded) line += "; " + p.what;
    progression.push_back(line);
    Spend("shop after level " + std::to_string(level + 1));
  };
  Spend("before level 1");
  if (!o.earlier.empty()) {
    for (int level = 0; level < std::min(o.firstLevel, kCampaignLevels); ++level) {
      const auto found = earlier.find(level);
      if (found == earlier.end()) {
        std::fprintf(stderr, "dm_balance: %s has no upgraded rows for level %d\n",
                     o.earlier.c_str(), level + 1);
        return 2;
      }
      TakeOver(level, found->second.money, found->second.winRate, " (from the earlier run)");
    }
  }
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    const bool endless = level == kEndlessLevel;
    const Loadout upgraded = FromShop(state);
    std::vector<int> modes(kModes.begin(), kModes.end());
    if (endless) modes = {GlobalData::kEndlessMode};
    std::vector<Row> levelRowsOut;
    for (int mode : modes) {
      for (int arming = 0; arming < 2; ++arming) {
        Row r;
        r.level = level;
        r.mode = mode;
        r.arming = arming == 0 ? "starting" : "upgraded";
        r.runs.resize(static_cast<size_t>(o.seeds));
        levelRowsOut.push_back(r);
      }
    }
    std::vector<Job> jobs;
    for (Row& r : levelRowsOut) {
      for (int s = 0; s < o.seeds; ++s) {
        // Each level and mode its own seeds; both armings the same ones.
        const uint64_t seed = static_cast<uint64_t>(1000 * level + 100 * (r.mode % 10) + s + 1);
        jobs.push_back({r.level, r.mode, seed, r.arming == "starting" ? &starting : &upgraded,
                        &r.runs[static_cast<size_t>(s)]});
      }
    }
    RunJobs(jobs, content, o);
    float moneyPerBattle = 0.0f;
    float winRate = 0.0f;
    int upgradedRows = 0;
    for (Row& r : levelRowsOut) {
      Summarise(r, *content);
      std::fprintf(stderr, "level %d %s %s: %.0f%% won, median %.0f s\n", level + 1,
                   ModeName(r.mode), r.arming.c_str(), static_cast<double>(r.winRate * 100.0f),
                   static_cast<double>(r.medianSeconds));
      if (r.stalled > 0)
        std::fprintf(stderr, "  %d battles stopped: the game clock stood still\n", r.stalled);
      if (r.arming == "upgraded") {
        // The rounds it spent are bought back out of its money.
        moneyPerBattle += r.money - r.refill;
        winRate += r.winRate;
        ++upgradedRows;
      }
      rows.push_back(r);
    }
    if (endless || upgradedRows == 0) continue;
    moneyPerBattle /= static_cast<float>(upgradedRows);
    winRate /= static_cast<float>(upgradedRows);
    TakeOver(level, moneyPerBattle, winRate, "");
  }
  PrintTable(rows);
  std::printf("\nShop progression (a player taking the levels in order):\n");
  for (const std::string& line : progression) std::printf("  %s\n", line.c_str());
  const dunmarch::ShopPlan::Remaining left = shop.LeftToBuy(state);
  std::printf("  still to buy: %d upgrade levels and %d weapons, %ld money and %ld gems in all\n",
              left.levels, left.weapons, left.money, left.gems);
  std::string writeError;
  if (!dm::WriteFileAtomically(o.csv, CsvOf(rows), writeError)) {
    std::fprintf(stderr, "dm_balance: %s\n", writeError.c_str());
    return 1;
  }
  if (!DrawChart(rows, o.chart)) {
    std::fprintf(stderr, "dm_balance: could not draw %s\n", o.chart.c_str());
    return 1;
  }
  std::printf("\nwrote %s and %s\n", o.csv.c_str(), o.chart.c_str());
  return 0;
}
