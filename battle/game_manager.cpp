#include "battle/game_manager.h"

#include <cmath>
#include <cstdio>

#include "battle/bonus.h"
#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/enemy_weapon.h"
#include "enemies/fly_bomb.h"
#include "game/common.h"
#include "game/global_data.h"
#include "game/object_tree.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/whole_numbers.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "player/mech_template.h"
#include "player/player.h"
#include "player/player_stat.h"
#include "spawning/enemy_random_creater.h"
#include "spawning/enemy_trigger.h"
#include "weapons/gun.h"
#include "weapons/missile.h"
#include "weapons/player_bullet.h"
#include "world/camera_controler.h"

namespace dunmarch {

namespace {
constexpr int kWinMusic = 4;
constexpr int kLoseMusic = 3;
constexpr int kMenuMusic = 5;
constexpr float kLeadInTimeScale = 0.3f;
constexpr float kLeadInSeconds = 1.0f;
constexpr size_t kResultTextRoom = 96;  // the result's three lines, with room to spare

SoundPlayer* Sound() {
  return GlobalData::sound2D.get();
}
}  // namespace

std::string GameManager::RoundedText(float value) {
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

int GameManager::LevelIndex() const {
  const int count = static_cast<int>(levelDiffDatas.size());
  if (GlobalData::curLevel >= 0 && GlobalData::curLevel < count) return GlobalData::curLevel;
  return GlobalData::curLevel < 0 ? 0 : count - 1;
}

const LevelDiffData& GameManager::CurrentRow() const {
  return levelDiffDatas[LevelIndex()];
}

void GameManager::Awake() {
  // Flash kinds may share a material in the scene; each needs its own so
  // that picking one's frame leaves the others alone.
  GiveFlashesTheirOwnMaterials();
  ShareWithWeapons();
  if (levelDiffDatas.empty()) {
    dm::log::Error("GameManager: the scene gave no level rows; the battle has no goal");
    isWin = true;
    return;
  }
  if (LevelIndex() != GlobalData::curLevel) {
    dm::log::Error("GameManager: level " + std::to_string(GlobalData::curLevel) +
                   " is not in the table; playing level " + std::to_string(LevelIndex()));
  }
  // The weapon, projectile, robot, pickup and picker classes take their
  // shared references here as they join the game; the mech joins when the
  // manager starts.
  Enemy::manager = this;
  EnemyBullet::manager = this;
  EnemyWeapon::manager = this;
  FlyBomb::enemyMask = enemyMask;
  Bonus::manager = this;
  EnemyRandomCreater::manager = this;
  EnemyTrigger::gameManager = this;
  GlobalData::randomGround = true;
  SetUpLevelDiffcult();
  if (SoundPlayer* sound = Sound()) sound->PlayMusic(engine().random().Range(0, 3));
}

// Before the first Update of anything in the battle, and before the HUD's
// weapon buttons start (they are made after the manager), so they find the
// mech's weapons through Gun::player.
void GameManager::Start() {
  resultText.reserve(kResultTextRoom);
  // (A page around the game can wait on the robots destroyed.)
  engine().app().StateFact("kills", curKill);
  if (player.get() == nullptr) return;  // the development stand-in walks alone
  GenPlayer();
  GenPlayerWeapon(weaponIndexArray);
}

void GameManager::ShareWithWeapons() {
  Gun::manager = this;
  Gun::playerGunMask = playerGunMask;
  PlayerBullet::manager = this;
  Missile::manager = this;
  Missile::enemyMask = enemyMask;
}

void GameManager::GenPlayer() {
  Enemy::playerTF = playerTF;
  Enemy::player = player;
  EnemyWeapon::playerTF = playerTF;
  EnemyBullet::player = player;
  Bonus::player = player;
  if (Player* mech = player.get()) {
    LinkMechToBattle(*mech, this, playerStat.get(), guiManager.get(), mainCameraControler.get());
  }
}

// The weapon list the scene passes is not needed: the mech carries its slots.
void GameManager::GenPlayerWeapon(const std::vector<int>& /*indexArray*/) {
  if (Player* mech = player.get()) ArmMech(*mech, startWeaponSlot);
}

void GameManager::SetUpLevelDiffcult() {
  const LevelDiffData& row = CurrentRow();
  if (EnemySpawner* spawner = enemyCreater.get()) spawner->ApplyLevelRow(row);
  GlobalData::enemyHPModifer = 1.0f + row.enemyHPMulit;
  GlobalData::enemyAttackModifer = 1.0f + row.enemyAttackMulit;
  GlobalData::enemySpeedModifer = 1.0f + row.enemySpeedMulit;
  switch (GlobalData::curMode) {
    case GlobalData::kSurviveMode:
      totalSurv = row.survModeTotal;
      break;
    case GlobalData::kAdvanceMode:
      totalRun = row.runModeTotal;
      break;
    case GlobalData::kKillMode:
      totalKill = row.killModeTotal;
      break;
    default:
      break;
  }
  bonusMoney = static_cast<int>(std::trunc(row.bounsMoney));
  bonusRate = row.bonusRate;
}

void GameManager::Update() {
  if (!isWin) CheckWin();
}

void GameManager::CheckWin() {
  switch (GlobalData::curMode) {
    case GlobalData::kKillMode:
      progressString = std::to_string(curKill) + "/" + std::to_string(totalKill);
      if (curKill >= totalKill) StartWin();
      return;
    case GlobalData::kAdvanceMode:
      if (dm::GameObject* mech = playerTF.get();
          mech != nullptr && mech->transform().position().x > curRun)
        curRun = mech->transform().position().x;
      if (curRun >= totalRun) {
        curRun = totalRun;
        StartWin();
      }
      progressString = RoundedText(curRun) + "/" + RoundedText(totalRun);
      return;
    case GlobalData::kSurviveMode:
      curSurv += engine().time().deltaTime();
      if (curSurv >= totalSurv) {
        curSurv = totalSurv;
        StartWin();
      }
      progressString = RoundedText(curSurv) + "/" + RoundedText(totalSurv);
      return;
    case GlobalData::kEndlessMode:
      progressString = std::to_string(curKill);
      return;
    default:
      return;
  }
}

void GameManager::StartWin() {
  // WinLogic sets isWin at once, so the goal is met only once.
  StartRoutine(WinLogic());
}

void GameManager::OneDown(int money, const glm::vec3& pos) {
  dm::Engine& e = engine();
  curKill = dm::AddSaturated(curKill, 1);
  e.app().StateFact("kills", curKill);
  const double paid = static_cast<double>(money) * e.random().Range(0.8f, 1.2f);
  thisLevelMoney = dm::AddSaturated(thisLevelMoney, dm::Truncated(paid));
  if (GlobalData::curMode == GlobalData::kEndlessMode) {
    if (EnemySpawner* spawner = enemyCreater.get()) spawner->SurvModeDiffAdd();
  }
  if (e.random().Value() < bonusRate && bonusTemplate.build) e.Instantiate(bonusTemplate, pos);
}

void GameManager::GenEnemy(int enemyIndex, const glm::vec3& enemyPos) {
  EnemyData* catalogue = enemyData.get();
  if (catalogue == nullptr || enemyIndex < 0 ||
      enemyIndex >= static_cast<int>(catalogue->enemyTemplate.size()) ||
      !catalogue->enemyTemplate[enemyIndex].build) {
    dm::log::Warn("GenEnemy: no enemy template " + std::to_string(enemyIndex));
    return;
  }
  const dm::Template& tmpl = catalogue->enemyTemplate[enemyIndex];
  dm::Random& random = engine().random();
  glm::vec3 pos = enemyPos;
  pos.y += tmpl.Number("genHeight") + tmpl.Number("genHeightOffset") * random.Range(-1.0f, 1.0f);
  pos.z += random.Range(-2.0f * newEnemyZOffset, -newEnemyZOffset);
  // The template's own rotation stands: a robot authored facing right spawns so.
  dm::GameObject& enemy = engine().Instantiate(tmpl, pos);
  if (dm::GameObject* parent = enemyParentTF.get()) enemy.SetParent(parent, true);
  enemy.SetActive(true);
}

namespace {
// Money factors are written with at most four decimals; working in
// ten-thousandths keeps 100 x 1.7 at 170 where the float 1.7f gives 169.99.
constexpr int64_t kFactorUnits = 10000;

int64_t FactorInUnits(float moneyMulit) {
  return std::llround((1.0 + static_cast<double>(moneyMulit)) * kFactorUnits);
}
}  // namespace

int64_t GameManager::CreditedMoney(int money, float moneyMulit) {
  // Integer division truncates toward zero, as the credit must.
  return static_cast<int64_t>(money) * FactorInUnits(moneyMulit) / kFactorUnits;
}

int64_t GameManager::ShownMoney(int money, float moneyMulit) {
  const int64_t units = static_cast<int64_t>(money) * FactorInUnits(moneyMulit);
  int64_t whole = units / kFactorUnits;
  const int64_t rest = units % kFactorUnits;  // same sign as units
  const int64_t twice = 2 * (rest < 0 ? -rest : rest);
  const int64_t away = units < 0 ? -1 : 1;
  if (twice > kFactorUnits || (twice == kFactorUnits && whole % 2 != 0)) whole += away;
  return whole;
}

std::string GameManager::ResultMoneyText() const {
  return std::to_string(ShownMoney(thisLevelMoney, CurrentRow().enemyMoneyMulit));
}

void GameManager::WriteResultText(int occupied, const int* gain) {
  // Into the room kept since the start: the result's frame allocates nothing.
  resultText.clear();
  resultText.append("- ").append(std::to_string(curKill)).append(" -\n- ");
  resultText.append(ResultMoneyText()).append(" -\n- ").append(std::to_string(occupied));
  resultText.append("%");
  if (gain != nullptr) resultText.append(" (+").append(std::to_string(*gain)).append("%)");
  resultText.append(" -");
}

void GameManager::ShowResult(const std::string& title, const std::string& text) {
  GuiManager::controlphase = Common::RESULT_STATS;
  engine().time().setTimeScale(0.0f);
  if (dm::GameObject* window = resultWindow.get()) SetActiveWithChildren(*window, true);
  resultTitle = title;
  resultText = text;
  if (GuiManager* gui = guiManager.get()) gui->DisplayWinText(title, text);
}

void GameManager::AddLifetimeKills() {
  dm::KeyValueStore& store = engine().store();
  SavedKeys::AddKills(store, curKill);
}

// isWin is set before anything else, and both endings test it first, so a
// battle ends once: the goal met in the frame the mech gives up (or the
// other way round) writes occupation and kills a single time.
dm::Routine GameManager::WinLogic() {
  if (isWin) co_return;
  dm::Engine& e = engine();
  isWin = true;
  if (Player* mech = player.get()) mech->isGod = true;
  GuiManager::controlphase = Common::TRANSITION_STATS;
  e.time().setTimeScale(kLeadInTimeScale);
  if (SoundPlayer* sound = Sound()) sound->PlayMusic(kWinMusic);
  co_await dm::WaitSeconds{kLeadInSeconds};

  dm::KeyValueStore& store = e.store();
  const LevelDiffData& row = CurrentRow();
  const std::string key = SavedKeys::Indexed(SavedKeys::kOccupyLevel, GlobalData::curLevel);
  int occ = SavedKeys::ReadInt(store, key);
  const bool below = occ <= 99;
  const int gain = e.random().Range(row.occupyAddMin, row.occupyAddMax);
  occ += gain;
  if (occ > 99) {
    occ = 100;
    if (below) {
      store.SetInt(SavedKeys::kLastGameTaveoverAnArea, 1);
      store.SetInt(SavedKeys::kLastGameTaveoverAreaNum, GlobalData::curLevel);
    }
  }
  store.SetInt(key, occ);
  WriteResultText(occ, &gain);
  ShowResult(winTitleString[GlobalData::langType == 1 ? 1 : 0], resultText);
  AddLifetimeKills();
}

void GameManager::LoseLogic() {
  if (isWin) return;
  isWin = true;
  if (Player* mech = player.get()) mech->isGod = true;
  GuiManager::controlphase = Common::TRANSITION_STATS;
  if (SoundPlayer* sound = Sound()) sound->PlayMusic(kLoseMusic);
  const int occ = SavedKeys::OccupyLevel(engine().store(), GlobalData::curLevel);
  WriteResultText(occ, nullptr);
  ShowResult(loseTitleString[GlobalData::langType == 1 ? 1 : 0], resultText);
  AddLifetimeKills();
}

// A battle that ends during the lead-in (the goal met by the last shots)
// shows its result instead of the revive window.
dm::Routine GameManager::ReviveLogic() {
  if (isWin) co_return;
  dm::Engine& e = engine();
  GuiManager::controlphase = Common::TRANSITION_STATS;
  e.time().setTimeScale(kLeadInTimeScale);
  co_await dm::WaitSeconds{kLeadInSeconds};
  if (isWin) co_return;
  GuiManager::controlphase = Common::IS_REVIVE_STATS;
  e.time().setTimeScale(0.0f);
  if (dm::GameObject* window = reviveWindow.get()) SetActiveWithChildren(*window, true);
}

void GameManager::PlayerEatMoney(int big) {
  // A big pickup pays twice the small one's money.
  thisLevelMoney = dm::AddSaturated(thisLevelMoney, int64_t{bonusMoney} * (big != 0 ? 2 : 1));
}

void GameManager::ChangeBulletText(float count, float maxAmmo) {
  constexpr float kUnlimited = -1.0f;
  constexpr float kUnlimitedBar = 0.99f;
  dm::ScreenText* text = bulletCountText.get();
  ammoBar* bar = playerUsingWeaponAmmoBarSpt.get();
  if (count == kUnlimited) {
    if (text != nullptr) text->setText("");
    if (bar != nullptr) bar->SetScale(kUnlimitedBar);
    return;
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.7g", static_cast<double>(count));
  if (text != nullptr) text->setText(shown);
  // A weapon without capacity shows an empty bar rather than dividing by zero.
  if (bar != nullptr) bar->SetScale(maxAmmo > 0.0f ? count / maxAmmo : 0.0f);
}

void GameManager::MainCameraShake(float shakePow) {
  if (CameraControler* camera = mainCameraControler.get()) camera->AddShake(shakePow);
}

void GameManager::MainCameraWeaponShake(float shakePow) {
  if (CameraControler* camera = mainCameraControler.get()) camera->RaiseShake(shakePow);
}

void GameManager::MainCameraHitShake() {
  if (CameraControler* camera = mainCameraControler.get()) camera->HitShake();
}

void GameManager::OnDestroy() {
  if (levelDiffDatas.empty()) return;
  dm::KeyValueStore& store = engine().store();
  SavedKeys::CreditMoney(store, CreditedMoney(thisLevelMoney, CurrentRow().enemyMoneyMulit));
  // The scene may end because the game is quitting, after the last save.
  store.Save();
  if (SoundPlayer* sound = Sound()) sound->PlayMusic(kMenuMusic);
}

}  // namespace dunmarch
