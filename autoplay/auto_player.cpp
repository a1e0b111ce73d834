#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/common.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "weapons/gun.h"

namespace dunmarch {

namespace {

// How far it looks for robots, and how close a walker may come before it
// steps back (holding modes) or hops over it.
constexpr float kSightRange = 16.0f;
constexpr float kBackOffDistance = 2.6f;
constexpr float kHopDistance = 1.3f;
// Holding its ground means staying this near where the battle began.
constexpr float kHoldRange = 4.0f;
// Where the feet look for ground ahead, and how low a wall may be before
// it is worth a jump.
constexpr float kGapLookAhead = 1.1f;
constexpr float kGapDepth = 3.0f;
constexpr float kWallLook = 0.8f;
constexpr float kWallHeight = 0.35f;
constexpr float kJumpPause = 0.45f;
// Walking without getting on for this long means something is in the way.
constexpr float kStuckSeconds = 0.8f;
constexpr float kStuckStep = 0.2f;
// Above the feet, where the arm's shoulder is roughly: robots are aimed at
// from here.
constexpr float kChestHeight = 1.3f;

bool HasRounds(const Gun& gun) {
  return !gun.needammo || gun.ammo == Gun::kUnlimited || gun.ammo > 0.0f;
}

// Damage per second as the weapon stands (its upgrades are in its fields).
float Rate(const Gun& gun) {
  return gun.damage / std::max(gun.shootSpeed, 0.01f);
}

glm::vec3 BodyCentre(const dm::GameObject& o) {
  if (const dm::Collider* c = o.GetComponent<dm::Collider>()) return c->bounds().center();
  return o.transform().position();
}

glm::vec3 Rotated(const glm::vec3& v, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, 0.0f};
}

}  // namespace

AutoPlayerSkill AutoPlayerSkill::FromLevel(float level) {
  const float t = std::clamp(level, 0.0f, 1.0f);
  AutoPlayerSkill s;
  s.reactionDelay = 0.6f + (0.1f - 0.6f) * t;
  s.aimError = 30.0f + (3.0f - 30.0f) * t;
  return s;
}

int AutoPlayer::NextButtonState(int previous, bool wanted) {
  const bool down = previous == 1 || previous == 2;
  if (wanted) return down ? 2 : 1;
  return down ? 3 : 0;
}

void AutoPlayer::Awake() {
  setUpdateBand(dm::UpdateBand::kInput);
}

void AutoPlayer::Start() {
  random_.Seed(seed);
}

void AutoPlayer::Update() {
  GuiManager* gui = guiManager.get();
  Player* mech = player.get();
  if (gui == nullptr || mech == nullptr) return;
  if (!started_) {
    started_ = true;
    homeX_ = mech->transform().position().x;
    stuckX_ = homeX_;
  }
  if (GuiManager::controlphase == Common::IS_REVIVE_STATS) {
    if (desktop) hands_.LetGo(engine());
    AnswerReviveWindow(*gui);
    return;
  }
  if (GuiManager::controlphase == Common::PAUSED_STATS && desktop) {
    // Paused by a stray click or a lost focus: a person resumes at once,
    // with the pause key (its second press resumes).
    if (hands_.Resume(engine())) ++pausesResumed;
    return;
  }
  if (GuiManager::controlphase != Common::FIGHT_STATS || mech->isDead) {
    if (desktop) {
      hands_.LetGo(engine());
    } else {
      Release(*gui);
    }
    return;
  }
  Fight(*gui, *mech);
}

void AutoPlayer::Release(GuiManager& gui) {
  left_ = NextButtonState(left_, false);
  right_ = NextButtonState(right_, false);
  jump_ = NextButtonState(jump_, false);
  // The HUD only reads fingers while fighting; outside it the states stay
  // as the HUD left them.
  if (GuiManager::controlphase != Common::FIGHT_STATS) return;
  gui.leftBut = left_;
  gui.rightBut = right_;
  gui.jumpBut = jump_;
  gui.shootDir = glm::vec3(0.0f);
}

void AutoPlayer::AnswerReviveWindow(GuiManager& gui) {
  left_ = right_ = jump_ = 0;
  if (skill.revives >= 0 && revivesTaken >= skill.revives) {
    gui.Return();
    return;
  }
  ++revivesTaken;
  gui.Revive();
}

void AutoPlayer::Fight(GuiManager& gui, Player& mech) {
  const float now = engine().time().time();
  const float dt = engine().time().deltaTime();
  if (now >= nextLook_) {
    Look(mech);
    nextLook_ = now + skill.reactionDelay;
  }
  const glm::vec3 at = mech.transform().position();
  const int direction = MoveDirection(at);
  jumpWait_ -= dt;
  const bool handFree = desktop || jump_ == 0;
  const bool jump = handFree && jumpWait_ <= 0.0f && WantsJump(mech, direction);
  if (jump) jumpWait_ = kJumpPause;
  if (desktop) {
    FightOnDesktop(mech, direction, jump);
    return;
  }
  left_ = NextButtonState(left_, direction < 0);
  right_ = NextButtonState(right_, direction > 0);
  jump_ = NextButtonState(jump_, jump);
  // A tap: the jump button is only ever landed (1) and lifted (3).
  if (jump_ == 2) jump_ = 3;
  gui.leftBut = left_;
  gui.rightBut = right_;
  gui.jumpBut = jump_;
  gui.shootDir = AimDirection(mech, HeldGun(mech));
}

Gun* AutoPlayer::HeldGun(Player& mech) const {
  if (mech.curGunIndex < 0 || mech.curGunIndex >= static_cast<int>(mech.gunSpt.size()))
    return nullptr;
  return mech.gunSpt[static_cast<size_t>(mech.curGunIndex)].get();
}

void AutoPlayer::FightOnDesktop(Player& mech, int direction, bool jump) {
  DesktopWants wants;
  wants.walk = direction;
  wants.jump = jump;
  wants.nextWeapon = wantedSlot_ >= 0 && wantedSlot_ != mech.curGunIndex;
  Gun* gun = HeldGun(mech);
  glm::vec3 from(0.0f);
  const glm::vec3 aim = AimVector(mech, gun, from);
  dm::Camera* camera = engine().Get<dm::Renderer>().mainCamera();
  if (aim != glm::vec3(0.0f) && camera != nullptr) {
    wants.pointerKnown = true;
    wants.pointer = camera->WorldToScreenPoint(from + aim, engine().app().screenSize());
    // Seen, in reach and with rounds: fire as fast as the weapon allows.
    // A robot behind the pause button is not clicked: the click would
    // pause the battle instead of firing.
    const dm::GameObject* robot = target_.get();
    const GuiManager* gui = guiManager.get();
    const bool onPause = gui != nullptr && gui->pauseButRect.Contains(wants.pointer);
    wants.fire = robot != nullptr && !onPause && OnScreen(BodyCentre(*robot)) &&
                 glm::length(aim) <= gun->maxDis + 0.5f && HasRounds(*gun) &&
                 FireRhythm(*gun, hands_.firing());
  }
  hands_.Act(engine(), wants);
}

bool AutoPlayer::OnScreen(const glm::vec3& at) const {
  dm::Camera* camera = engine().Get<dm::Renderer>().mainCamera();
  if (camera == nullptr) return false;
  const glm::ivec2 screen = engine().app().screenSize();
  const glm::vec2 p = camera->WorldToScreenPoint(at, screen);
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(screen.x) &&
         p.y <= static_cast<float>(screen.y);
}

void AutoPlayer::Look(Player& mech) {
  const glm::vec3 chest = mech.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
  float distance = 0.0f;
  Enemy* robot = NearestRobot(chest, distance);
  target_ = robot != nullptr ? dm::ObjectRef(&robot->gameObject()) : dm::ObjectRef();
  targetDistance_ = distance;
  aimOffset_ = random_.Range(-skill.aimError, skill.aimError);
  if (robot != nullptr) ChooseWeapon(mech, distance);
}

Enemy* AutoPlayer::NearestRobot(const glm::vec3& from, float& distance) const {
  Enemy* best = nullptr;
  distance = std::numeric_limits<float>::max();
  engine().FindObjectsWithTag("Enemy", robots_);
  for (dm::GameObject* o : robots_) {
    Enemy* e = o->GetComponent<Enemy>();
    if (e == nullptr || !e->imAlive || !o->activeInHierarchy()) continue;
    if (desktop && !OnScreen(BodyCentre(*o))) continue;
    const float d = glm::length(glm::vec2(o->transform().position() - from));
    if (d < distance && d <= kSightRange) {
      distance = d;
      best = e;
    }
  }
  return best;
}

void AutoPlayer::ChooseWeapon(Player& mech, float distance) {
  // The strongest owned weapon with rounds whose reach covers the robot;
  // out of every reach, the longest.
  int best = -1;
  float bestRate = -1.0f;
  int longest = -1;
  float longestReach = -1.0f;
  for (size_t slot = 0; slot < mech.gunSpt.size(); ++slot) {
    const Gun* gun = mech.gunSpt[slot].get();
    if (gun == nullptr || gun->have == 0 || !HasRounds(*gun)) continue;
    if (gun->maxDis > longestReach) {
      longestReach = gun->maxDis;
      longest = static_cast<int>(slot);
    }
    if (gun->maxDis < distance) continue;
    if (Rate(*gun) > bestRate) {
      bestRate = Rate(*gun);
      best = static_cast<int>(slot);
    }
  }
  if (best < 0) best = longest;
  if (best < 0) return;
  if (desktop) {
    // Stepped to with the next-weapon key, a press a frame.
    if (best != wantedSlot_ && best != mech.curGunIndex) ++weaponSwitches;
    wantedSlot_ = best;
    return;
  }
  if (best == mech.curGunIndex) return;
  // What the weapon panel does with a tap on an owned weapon.
  mech.DontUseCurGun();
  mech.UseThisGun(best);
  ++weaponSwitches;
}

int AutoPlayer::MoveDirection(const glm::vec3& at) {
  if (GlobalData::curMode == GlobalData::kAdvanceMode) return 1;
  // Holding: step back from a walker that comes too near, else drift home.
  dm::GameObject* robot = target_.get();
  if (robot != nullptr) {
    const Enemy* e = robot->GetComponent<Enemy>();
    const float dx = robot->transform().position().x - at.x;
    if (e != nullptr && e->useGravity && std::abs(dx) < kBackOffDistance) {
      const int away = dx > 0.0f ? -1 : 1;
      if (std::abs(at.x + away * 0.5f - homeX_) <= kHoldRange) return away;
      return 0;
    }
  }
  if (at.x < homeX_ - 1.0f) return 1;
  if (at.x > homeX_ + 1.0f) return -1;
  return 0;
}

bool AutoPlayer::WantsJump(Player& mech, int direction) {
  if (mech.isJumping) return false;
  const glm::vec3 feet = mech.transform().position();
  const float dt = engine().time().deltaTime();
  if (direction != 0) {
    if (!GroundAhead(feet, direction * kGapLookAhead)) return true;
    if (WallAhead(feet, direction)) return true;
    // Walking and getting nowhere: something is in the way.
    if (std::abs(feet.x - stuckX_) > kStuckStep) {
      stuckX_ = feet.x;
      stuckTime_ = 0.0f;
    } else {
      stuckTime_ += dt;
      if (stuckTime_ > kStuckSeconds) {
        stuckTime_ = 0.0f;
        return true;
      }
    }
  } else {
    stuckX_ = feet.x;
    stuckTime_ = 0.0f;
  }
  // A walker close enough to strike: hop over it (a trick a person at a
  // desk does not play: the desktop profile stands and fights).
  if (desktop) return false;
  dm::GameObject* robot = target_.get();
  if (robot == nullptr) return false;
  const Enemy* e = robot->GetComponent<Enemy>();
  if (e == nullptr || !e->useGravity || !e->imAlive) return false;
  const glm::vec3 d = robot->transform().position() - feet;
  return std::abs(d.x) < kHopDistance && std::abs(d.y) < 1.5f;
}

bool AutoPlayer::GroundAhead(const glm::vec3& feet, float ahead) const {
  const glm::vec3 from = feet + glm::vec3(ahead, 1.0f, 0.0f);
  return engine()
      .Get<dm::PhysicsWorld>()
      .Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), 1.0f + kGapDepth, groundMask)
      .has_value();
}

bool AutoPlayer::WallAhead(const glm::vec3& feet, int direction) const {
  const glm::vec3 from = feet + glm::vec3(0.0f, kWallHeight, 0.0f);
  return engine()
      .Get<dm::PhysicsWorld>()
      .Raycast(from, glm::vec3(static_cast<float>(direction), 0.0f, 0.0f), kWallLook, groundMask)
      .has_value();
}

glm::vec3 AutoPlayer::AimDirection(Player& mech, Gun* gun) {
  dm::GameObject* robot = target_.get();
  if (robot == nullptr || gun == nullptr) return glm::vec3(0.0f);
  const Enemy* e = robot->GetComponent<Enemy>();
  if (e == nullptr || !e->imAlive) return glm::vec3(0.0f);
  glm::vec3 from = mech.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
  if (PlayerControler* pc = mech.playerControler.get()) {
    if (dm::GameObject* anchor = pc->gunAnchorTF.get()) from = anchor->transform().position();
  }
  glm::vec3 to = robot->transform().position() - from;
  to.z = 0.0f;
  // Out of reach: wait rather than spend rounds on the air.
  if (glm::length(to) > gun->maxDis + 0.5f) return glm::vec3(0.0f);
  // A one-shot weapon fires once per touch: lift the finger while it cools.
  if (gun->singleShot && (gun->nextShoot > 0.0f || gun->shotBlock > 0)) return glm::vec3(0.0f);
  if (glm::length(to) < 1e-3f) to = glm::vec3(mech.facingLeft ? -1.0f : 1.0f, 0.0f, 0.0f);
  // The pad's direction in pixels: the camera draws x right and y up.
  return Rotated(glm::normalize(to), aimOffset_) * 100.0f;
}

glm::vec3 AutoPlayer::AimVector(Player& mech, Gun* gun, glm::vec3& from) {
  dm::GameObject* robot = target_.get();
  if (robot == nullptr || gun == nullptr) return glm::vec3(0.0f);
  const Enemy* e = robot->GetComponent<Enemy>();
  if (e == nullptr || !e->imAlive) return glm::vec3(0.0f);
  from = mech.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
  if (const dm::GameObject* muzzle = gun->firePosTF.get()) from = muzzle->transform().position();
  glm::vec3 to = BodyCentre(*robot) - from;
  to.z = 0.0f;
  return Rotated(to, aimOffset_);
}

}  // namespace dunmarch

namespace dunmarch {

AutoPlayer* AttachAutoPlayer(dm::Engine& engine, const AutoPlayerSkill& skill, uint64_t seed,
                             bool desktop) {
  dm::GameObject* managerObject = engine.FindObject("GameManager");
  GameManager* m = managerObject ? managerObject->GetComponent<GameManager>() : nullptr;
  if (m == nullptr || m->guiManager.get() == nullptr || m->player.get() == nullptr) return nullptr;
  AutoPlayer& ap = engine.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
  ap.guiManager = m->guiManager;
  ap.manager = m;
  ap.player = m->player;
  ap.skill = skill;
  ap.seed = seed;
  ap.desktop = desktop;
  // The ground pieces are what the feet look for ahead.
  std::vector<dm::GameObject*> ground = engine.FindObjectsWithTag("Ground");
  if (!ground.empty()) ap.groundMask = dm::LayerMask{1} << ground.front()->layer();
  return &ap;
}

}  // namespace dunmarch
