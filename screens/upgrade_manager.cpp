/*
 * Runs the weapon shop: a looping strip of icons selects one weapon, whose upgrades, rounds or
 * unlocking are paid for with money or gems. LoadPerf copies the store into members, purchases
 * change that working copy, and SavePerf writes it back. The static iconpos ties the strip
 * together: wheel, drag and settling move it, Wrap keeps it in range, and UpdateStrip rounds it to
 * gunIconSelect, the index the purchase methods use. MeasureRects has to run before touches are
 * tested, and again when the screen size changes.
 */
#include "screens/upgrade_manager.h"

#include <algorithm>
#include <cmath>

#include "controls/control_bindings.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/whole_numbers.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "screens/level_select_manager.h"
#include "screens/screen_parts.h"
#include "services/game_center_manager.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {

// Position on the strip, counted in weapons: 2.0 has weapon 2 in the middle, 2.4 is on the way to
// weapon 3. Being static, it outlives the screen object, so the shop can reopen at the same
// weapon.
float UpgradeManager::iconpos = 0.0f;
float UpgradeManager::iconCount = 0.0f;
int UpgradeManager::controlphase = 0;

namespace {
// Share of the remaining distance the strip covers per second, applied frame by frame in
// UpdateStrip.
constexpr float kSettleRate = 7.0f;
constexpr int kFullyOccupied = 100;
constexpr float kUnlockButtonHeight = 0.35f;

// Where a button takes touches: what is drawn, at least the screen's minimum.
dm::Rect RectOf(const TouchScreen& screen, const dm::Ref<dm::ScreenPicture>& picture) {
  // A missing picture gives an empty rectangle.
  return picture ? screen.TouchRect(*picture) : dm::Rect{};
}

size_t At(int index) {
  return static_cast<size_t>(index);
}

// Takes `price` from `purse` when it holds enough, in whole numbers: a price
// written as a real costs it rounded up (the purse less the price, truncated).
bool Pay(int& purse, double price) {
  // The cost is compared in 64 bits before anything is taken, so a refused price leaves the purse
  // as it was. A purse of 100 and a price of 2.5 cost 3 and leave 97; a purse equal to the cost is
  // enough.
  const int64_t cost = dm::CostOf(price);
  if (purse < cost) return false;
  purse = dm::SubtractSaturated(purse, cost);
  return true;
}

// "AMMO:  30/60".
std::string AmmoCount(const std::string& label, int count, int most) {
  std::string text = label;
  text.append(":  ").append(std::to_string(count)).append("/").append(std::to_string(most));
  return text;
}
}  // namespace

// A position halfway between two weapons goes to the even one: 0.5 gives 0, while 1.5 and 2.5 both
// give 2.
int RoundHalfEven(float value) {
  // nearbyint rounds halves to even; held within int, NaN reads 0.
  return dm::WholeOf<int>(
      value, [](double v) { return std::nearbyint(v); }, 0);
}

std::string PadDigits(int value, int digits) {
  // One zero for each power of ten above the value, as the counter shows it.
  long long power = 10;
  // For 250 in four digits, of 10, 100 and 1000 only 1000 is larger, so one zero makes "0250". A
  // value with more digits than asked for is shown whole.
  size_t zeros = 0;
  for (int i = 1; i < digits; ++i, power *= 10) {
    if (power > value) ++zeros;
  }
  std::string text(zeros, '0');
  text.append(std::to_string(value));
  return text;
}

void UpgradeManager::Awake() {
  controlphase = 0;
  // The blank lines leave room for the level's name and the unlock button.
  unlockInfoWithLevel = {
      "\nUnlock it by completing\nstage\n\n\n\n\n by using gems\n\n\n             ",
      "\n完全占领以下关卡解锁\n\n\n\n\n\n 宝石解锁\n\n\n\n"};
  StartTouchScreen();
  maxBeatLevel = 0;
  // The highest fully occupied level counts, even when a level before it isn't full.
  for (int i = 0; i < maxLevel; ++i) {
    if (SavedKeys::OccupyLevel(engine().store(), i) >= kFullyOccupied) maxBeatLevel = i;
  }
  MeasureRects();
  // The scroll length is the index of the last weapon, and iconCount below is one whole turn: with
  // 8 weapons they are 7 and 8. Wrap needs both.
  gunIconScrollLength = static_cast<float>(WeaponCount() - 1);
  iconCount = static_cast<float>(WeaponCount());
  // A strip position from another shop table would select no weapon.
  if (iconpos < -0.5f || iconpos - 0.5f >= gunIconScrollLength) iconpos = 0.0f;
  LoadPerf();
}

void UpgradeManager::MeasureRects() {
  gunIconRect = RectOf(*this, gunIconZone);
  upgradeWithMoneyRect1 = RectOf(*this, upgradeWithMoneyBut1);
  upgradeWithMoneyRect2 = RectOf(*this, upgradeWithMoneyBut2);
  upgradeWithGemRect1 = RectOf(*this, upgradeWithGemBut1);
  upgradeWithGemRect2 = RectOf(*this, upgradeWithGemBut2);
  buyAmmoRect = RectOf(*this, buyAmmoBut);
  unlockWeaponRect = RectOf(*this, unlockWeaponBut);
  quitRect = RectOf(*this, quitBut);
  // Update compares against this size to notice a resized window. It has to be set before
  // FitStrip, which works from it.
  screenMeasured_ = engine().app().screenSize();
  FitStrip();
}

// Scales the strip vertically by the share of the screen's height that the layout takes up. With a
// layout scale of 1.5, a design height of 640 and a screen 1280 high, that is 960 / 1280, or 0.75.
void UpgradeManager::FitStrip() {
  dm::GameObject* strip = stripAnchor.get();
  const dm::ScreenPicture* zone = gunIconZone.get();
  if (strip == nullptr || zone == nullptr) return;
  const glm::vec2 design = zone->designScreen();
  const float height = static_cast<float>(std::max(1, screenMeasured_.y));
  const float share =
      design.y > 0.0f ? dm::LayoutScale(screenMeasured_, design) * design.y / height : 1.0f;
  strip->transform().setLocalScale(glm::vec3(1.0f, share, 1.0f));
}

// Null for an index outside the table and for an entry with no weapon data, so callers have to
// test the result before using it.
const StandardWeaponData* UpgradeManager::Data(int index) const {
  if (index < 0 || index >= WeaponCount()) return nullptr;
  return gunData[At(index)].get();
}

void UpgradeManager::LoadPerf() {
  dm::KeyValueStore& store = engine().store();
  money = SavedKeys::Money(store);
  gem = SavedKeys::Gem(store);
  const float extra = SavedKeys::ExtraGem(store);
  // Whole gems move out of the fractional store value into the gem count: 2.75 adds 2 and leaves
  // 0.75. Both keys are written together, so loading again doesn't count the same gems twice.
  if (extra >= 1.0f) {
    const float whole = std::floor(extra);
    store.SetFloat(SavedKeys::kExtraGem, extra - whole);
    gem = dm::AddSaturated(gem, dm::Truncated(whole));
    store.SetInt(SavedKeys::kGem, gem);
  }
  const int count = WeaponCount();
  // The four lists get one entry per weapon before the loop, which is what makes indexing them
  // with a valid weapon index sound.
  gunUpgrade1Level.assign(At(count), 0);
  gunUpgrade2Level.assign(At(count), 0);
  gunAmmo.assign(At(count), 0);
  gunHave.assign(At(count), 0);
  for (int i = 0; i < count; ++i) {
    const StandardWeaponData* d = Data(i);
    // A stored level past the weapon's table reads as its top level.
    const int top1 = d ? std::max(0, static_cast<int>(d->firstUpgradePrice.size()) - 1) : 0;
    const int top2 = d ? std::max(0, static_cast<int>(d->secondUpgradePrice.size()) - 1) : 0;
    using SavedKeys::Indexed;
    gunUpgrade1Level[At(i)] =
        SavedKeys::ReadInt(store, Indexed(SavedKeys::kGunUpgrade1Level, i), 0, top1);
    gunUpgrade2Level[At(i)] =
        SavedKeys::ReadInt(store, Indexed(SavedKeys::kGunUpgrade2Level, i), 0, top2);
    // An entry without weapon data still has its count read, because SavePerf writes every index
    // back and would otherwise store 0 there.
    gunAmmo[At(i)] = d ? SavedKeys::GunAmmo(store, i, d->maxAmmo)
                       : SavedKeys::ReadInt(store, Indexed(SavedKeys::kGunAmmo, i));
    gunHave[At(i)] = SavedKeys::ReadInt(store, Indexed(SavedKeys::kGunHave, i), 0, 1);
    // Comes after gunHave is read, since the icon's face depends on it.
    ShowIcon(i);
  }
  RefleshMoney();
}

// Writes the whole working copy, not just what the last purchase changed. The values are set in
// the store first; Save then reports whether they could be kept beyond this run.
void UpgradeManager::SavePerf() {
  dm::KeyValueStore& store = engine().store();
  store.SetInt(SavedKeys::kMoney, money);
  store.SetInt(SavedKeys::kGem, gem);
  for (int i = 0; i < WeaponCount(); ++i) {
    using SavedKeys::Indexed;
    store.SetInt(Indexed(SavedKeys::kGunUpgrade1Level, i), gunUpgrade1Level[At(i)]);
    store.SetInt(Indexed(SavedKeys::kGunUpgrade2Level, i), gunUpgrade2Level[At(i)]);
    store.SetInt(Indexed(SavedKeys::kGunAmmo, i), gunAmmo[At(i)]);
    store.SetInt(Indexed(SavedKeys::kGunHave, i), gunHave[At(i)]);
  }
  if (store.Save()) {
    dm::log::Debug("shop: money, gems and weapons saved");
  } else {
    dm::log::Error("the shop's purchases could not be saved yet; they stay for this run");
  }
}

void UpgradeManager::RefleshMoney() {
  // Money of 1500 reads "000001500".
  SetText(moneyText, PadDigits(money, 9));
  SetText(gemText, PadDigits(gem, 4));
}

void UpgradeManager::Update() {
  // Done before the touches are read, so they are tested against the buttons' places on the
  // resized screen.
  if (engine().app().screenSize() != screenMeasured_) MeasureRects();
  if (ControlBindings::Current().Down(engine().input(), ControlBindings::kBack)) {
    // Back closes the message box first, then leaves the shop.
    if (Shown(tips)) {
      ShowGroup(tips, false);
    } else {
      Quit();
    }
    // The rest of the frame is skipped, so the press that closed the box or left the shop isn't
    // followed by a touch or a strip movement.
    return;
  }
  // On a desktop the wheel turns the strip a weapon per notch.
  const float turned = engine().input().mouseScroll();
  if (turned != 0.0f && !Shown(tips)) {
    // A scroll value of 1 takes the strip from weapon 3 to weapon 2; from weapon 0 it goes round
    // to the last one.
    iconpos -= turned;
    Wrap();
  }
  ReadTouches(true);
  UpdateStrip();
}

void UpgradeManager::UpdateStrip() {
  // The inner max keeps the upper bound from falling below the lower one when there are no
  // weapons, which std::clamp doesn't allow.
  gunIconSelect = std::clamp(RoundHalfEven(iconpos), 0, std::max(0, WeaponCount() - 1));
  // The panel is filled again only when the selection changes, not on every frame.
  if (gunIconSelect != lastGunIconSelect) {
    RefleshGunInfo(gunIconSelect);
    lastGunIconSelect = gunIconSelect;
  }
  // While a finger holds the strip it must not be pulled towards the nearest weapon.
  if (lastFrameInGunIconRect) return;
  // A frame of 0.02 s covers 0.14 of the remaining distance. The cap at 1 makes a long frame land
  // on the weapon instead of overshooting it.
  const float t = std::min(1.0f, kSettleRate * engine().time().deltaTime());
  iconpos += (static_cast<float>(gunIconSelect) - iconpos) * t;
}

void UpgradeManager::dealcontrol() {
  MapTouchPhase();
  // The message box covers the screen: a tap closes it and reaches nothing
  // behind it.
  if (Shown(tips)) {
    if (touchphasetoint == 1) ShowGroup(tips, false);
    // Ends the drag, so that the next touch on the strip starts from its own position and not from
    // an old one.
    lastFrameInGunIconRect = false;
    return;
  }
  // The strip comes first: a touch inside its rectangle doesn't reach the buttons.
  if (isinguirect(gunIconRect)) {
    Drag();
    return;
  }
  lastFrameInGunIconRect = false;
  // Buttons react only to the start of a touch, so holding a finger down doesn't buy again and
  // again.
  if (touchphasetoint == 1) PressButtons();
}

void UpgradeManager::Drag() {
  // The first touch of a drag only records its position. Moving at once would make the strip jump
  // by the distance from wherever the last drag ended.
  if (lastFrameInGunIconRect) {
    // Dividing by the screen height makes the movement depend on the share of the screen crossed,
    // not on its resolution.
    const float height = static_cast<float>(std::max(1, engine().app().screenSize().y));
    iconpos += gunIconScrollSpeed * (touchpoint.y - gunIconLastPos.y) / height;
    Wrap();
  }
  gunIconLastPos = touchpoint;
  // A finger that lands, moves or rests keeps the drag; lifting it lets go.
  lastFrameInGunIconRect = touchphasetoint == 1 || touchphasetoint == 2;
}

void UpgradeManager::Wrap() {
  // Positions run from -0.5 up to, but not including, half a step past the last weapon. With 8
  // weapons, 7.5 becomes -0.5 and -0.6 becomes 7.4, so either end leads on to the other.
  if (iconpos - 0.5f >= gunIconScrollLength) {
    iconpos -= iconCount;
  } else if (iconpos + 0.5f < 0.0f) {
    iconpos += iconCount;
  }
  // A turn of many notches at once comes round by whole turns of the strip.
  if ((iconpos - 0.5f >= gunIconScrollLength || iconpos + 0.5f < 0.0f) && iconCount >= 1.0f) {
    // With 8 weapons, 20.3 first drops to 12.3; shifted by a half it is 12.8, the remainder is
    // 4.8, and the result 4.3, the same place two turns back. The line below is needed because
    // fmod keeps the sign of a negative position.
    iconpos = std::fmod(iconpos + 0.5f, iconCount);
    if (iconpos < 0.0f) iconpos += iconCount;
    iconpos -= 0.5f;
  }
  // NaN passes the comparisons above unnoticed, and fmod turns infinity into NaN; either would
  // stay in iconpos for good.
  if (!std::isfinite(iconpos)) iconpos = 0.0f;
}

void UpgradeManager::PressButtons() {
  // Both tests are needed: the rectangles are measured ahead and stay in place while their buttons
  // are hidden.
  const auto on = [this](const dm::Rect& rect, const dm::Ref<dm::ScreenPicture>& button) {
    return isinguirect(rect) && Shown(button);
  };
  if (on(upgradeWithMoneyRect1, upgradeWithMoneyBut1)) {
    BuyUpgrade(1, false);
  } else if (on(upgradeWithMoneyRect2, upgradeWithMoneyBut2)) {
    BuyUpgrade(2, false);
  } else if (on(upgradeWithGemRect1, upgradeWithGemBut1)) {
    BuyUpgrade(1, true);
  } else if (on(upgradeWithGemRect2, upgradeWithGemBut2)) {
    BuyUpgrade(2, true);
  } else if (on(buyAmmoRect, buyAmmoBut)) {
    BuyAmmo();
  } else if (Shown(unlockWeaponBut) && isingui(*unlockWeaponBut)) {
    // Tested against the button's present place instead of a measured rectangle, because
    // ShowLocked moves this button.
    Unlock();
  } else if (isinguirect(quitRect)) {
    Quit();
  }
}

void UpgradeManager::BuyUpgrade(int line, bool withGems) {
  const StandardWeaponData* d = Data(gunIconSelect);
  if (d == nullptr) return;
  // Held by reference, as is the level below, so raising it changes the working copy that SavePerf
  // writes.
  std::vector<int>& levels = line == 1 ? gunUpgrade1Level : gunUpgrade2Level;
  const std::vector<glm::vec2>& prices = line == 1 ? d->firstUpgradePrice : d->secondUpgradePrice;
  int& level = levels[At(gunIconSelect)];
  // The buttons hide at the top level; a stray press there buys nothing.
  if (level + 1 >= static_cast<int>(prices.size())) return;
  // Prices are listed by the level they lead to: going from level 2 to 3 costs entry 3. A table of
  // four entries therefore ends at level 3.
  const glm::vec2 price = prices[At(level + 1)];
  if (!withGems && !(price.x > 0.0f)) return;  // a gem-only level has no money price
  // A reference to the member itself, so Pay takes the cost straight from the player's gems or
  // money.
  int& purse = withGems ? gem : money;
  if (!Pay(purse, withGems ? price.y : price.x)) {
    withGems ? RefuseGems() : RefuseMoney();
    return;
  }
  ++level;
  Press(line == 1 ? (withGems ? upgradeWithGemBut1 : upgradeWithMoneyBut1)
                  : (withGems ? upgradeWithGemBut2 : upgradeWithMoneyBut2));
  Purchased(std::string("upgrade ") + (line == 1 ? "1" : "2") + " to level " +
            std::to_string(level));
}

void UpgradeManager::BuyAmmo() {
  const StandardWeaponData* d = Data(gunIconSelect);
  if (d == nullptr) return;
  if (!Pay(money, d->ammoPrice)) {
    RefuseMoney();
    return;
  }
  int& ammo = gunAmmo[At(gunIconSelect)];
  // The sum is held to the weapon's maximum: 50 rounds plus 30 with a maximum of 60 gives 60.
  ammo = static_cast<int>(std::min<int64_t>(dm::AddHeld(ammo, d->ammoAmount), d->maxAmmo));
  Press(buyAmmoBut);
  Purchased("rounds, now " + std::to_string(ammo));
}

void UpgradeManager::Unlock() {
  const StandardWeaponData* d = Data(gunIconSelect);
  if (d == nullptr) return;
  if (!Pay(gem, d->unlockNeed.y)) {
    RefuseGems();
    return;
  }
  // Set before Purchased runs, whose redraw then switches from the locked panel to the upgrade
  // panel.
  gunHave[At(gunIconSelect)] = 1;
  Press(unlockWeaponBut);
  Purchased("the weapon");
}

// A purchase lives in the working copy until the shop is left by its quit
// button (or a refusal saves it): leaving any other way undoes it whole.
void UpgradeManager::Purchased(const std::string& what) {
  dm::log::Debug("shop: weapon " + std::to_string(gunIconSelect) + " bought " + what + "; " +
                 std::to_string(money) + " money, " + std::to_string(gem) +
                 " gems left, kept when the shop is left");
  // Both redraws read the working copy, so callers change levels, rounds or ownership before they
  // call this.
  RefleshGunInfo(gunIconSelect);
  RefleshMoney();
  GlobalData::Play2DSound(sounds::kPurchase);
}

void UpgradeManager::Quit() {
  // Saved before the scene is asked for, so the next screen can read the new amounts from the
  // store.
  SavePerf();
  Press(quitBut);
  engine().LoadScene("levelselect");
  GlobalData::Play2DSound(sounds::kClick);
}

void UpgradeManager::RefuseMoney() {
  ShowTips(noMoney[At(Lang())]);
  GlobalData::Play2DSound(sounds::kClick);
}

void UpgradeManager::RefuseGems() {
  ShowTips(noGems[At(Lang())]);
  GlobalData::Play2DSound(sounds::kClick);
}

void UpgradeManager::ShowTips(const std::string& str) {
  // Keeps what was bought before the refusal; the refused purchase itself has changed nothing, as
  // Pay left the purse alone.
  SavePerf();
  ShowGroup(tips, true);
  SetText(tipsText, str);
}

void UpgradeManager::RefleshGunInfo(int index) {
  const StandardWeaponData* d = Data(index);
  if (d == nullptr) return;
  const size_t lang = At(Lang());
  SetText(gunName, d->weaponName[lang]);
  SetText(gunNameShadow, d->weaponName[lang]);
  std::string info = d->weaponInfo[lang];
  // English needs a space before the added sentence, Chinese doesn't.
  if (d->fireMode == 1) info += (lang == 0 ? " " : "") + firesWhileHeld[lang];
  if (d->fireMode == 2) info += (lang == 0 ? " " : "") + firesOncePerPress[lang];
  SetText(gunInfo, info);
  // A required level of -1 means that no level opens the weapon. Otherwise a need of 3 is met once
  // maxBeatLevel is 3 or more. This has to come before the panel is chosen, and the new ownership
  // reaches the store with the next SavePerf.
  if (d->unlockNeed.x != -1.0f && static_cast<float>(maxBeatLevel) >= d->unlockNeed.x)
    gunHave[At(index)] = 1;
  if (gunHave[At(index)] != 0) {
    ShowGroup(haveWeaponGroup, true);
    ShowGroup(noWeaponGroup, false);
    ShowLine(1, *d, index);
    ShowLine(2, *d, index);
    ShowAmmo(*d, index);
  } else {
    ShowGroup(haveWeaponGroup, false);
    ShowGroup(noWeaponGroup, true);
    ShowLocked(*d);
  }
  // Drawn again here because the weapon may just have become the player's, by a level or by gems.
  ShowIcon(index);
  ReportWeapons();
}

void UpgradeManager::ShowLine(int line, const StandardWeaponData& d, int index) {
  const size_t lang = At(Lang());
  const bool first = line == 1;
  const int level = (first ? gunUpgrade1Level : gunUpgrade2Level)[At(index)];
  const auto& names = first ? d.firstUpgradeName : d.secondUpgradeName;
  const auto& info = first ? d.firstUpgradeInfo : d.secondUpgradeInfo;
  const auto& prices = first ? d.firstUpgradePrice : d.secondUpgradePrice;
  const auto& moneyBut = first ? upgradeWithMoneyBut1 : upgradeWithMoneyBut2;
  const auto& gemBut = first ? upgradeWithGemBut1 : upgradeWithGemBut2;
  SetText(first ? propName1 : propName2,
          names[lang] + " " + levelString[lang] + std::to_string(level));
  const int count = static_cast<int>(prices.size());
  // Also catches an empty price table, where count - 1 is -1. Past this point the entry for level
  // + 1 exists.
  if (level >= count - 1) {
    SetText(first ? infoText1 : infoText2, upgradeMaxed[lang]);
    ShowPicture(moneyBut, false);
    ShowPicture(gemBut, false);
    return;
  }
  // The info table may be shorter than the price table; a missing entry reads as empty text.
  const auto text = [&](int l) {
    return l < static_cast<int>(info.size()) ? info[At(l)] : std::string();
  };
  // Shows the present value and the next: entries "10" and "12" give "10 > 12".
  SetText(first ? infoText1 : infoText2, text(level) + " > " + text(level + 1));
  const glm::vec2 next = prices[At(level + 1)];
  // A gem-only level offers no money button at all.
  ShowPicture(moneyBut, next.x > 0.0f);
  SetText(first ? upgradeWithMoneyButText1 : upgradeWithMoneyButText2, ShortFloat(next.x));
  ShowPicture(gemBut, true);
  SetText(first ? upgradeWithGemButText1 : upgradeWithGemButText2, ShortFloat(next.y));
}

void UpgradeManager::ShowAmmo(const StandardWeaponData& d, int index) {
  const size_t lang = At(Lang());
  const int ammo = gunAmmo[At(index)];
  const int most = d.maxAmmo;
  if (most >= 1 && ammo >= SavedKeys::kUnlimitedAmmo) {
    if (index == SavedKeys::kUnlimitedGun) {
      SetText(ammoText, ammoString[lang] + unlimited[lang]);
    } else {
      SetText(ammoText, AmmoCount(ammoString[lang], ammo, most));
    }
    // Rounds are offered only below the maximum, and not for the gun whose rounds don't run out.
    const bool forSale = ammo < most && index != SavedKeys::kUnlimitedGun && ammo >= 0;
    ShowPicture(buyAmmoBut, forSale);
    SetText(buyAmmoButText, std::to_string(d.ammoPrice));
    SetText(buyAmmoButText2, std::string("+").append(std::to_string(d.ammoAmount)));
    return;
  }
  // A negative count is shown as a full magazine, such as "60/60" for a maximum of 60, with
  // nothing to buy.
  SetText(ammoText, ammo < 0 ? AmmoCount(ammoString[lang], most, most) : std::string());
  ShowPicture(buyAmmoBut, false);
}

void UpgradeManager::ShowLocked(const StandardWeaponData& d) {
  const size_t lang = At(Lang());
  const int level = static_cast<int>(d.unlockNeed.x);
  if (d.unlockNeed.x != -1.0f) {
    SetText(lockText, unlockInfoWithLevel[lang]);
    // Switched on explicitly, since a weapon without a level requirement, shown earlier, has
    // switched it off.
    if (dm::ScreenText* t = lockText2.get()) t->gameObject().SetActive(true);
    if (level >= 0 && level < static_cast<int>(levelData.size()))
      SetText(lockText2, levelData[At(level)].levelName[lang]);
  } else {
    SetText(lockText, unlockInfoWithoutLevel[lang]);
    if (dm::ScreenText* t = lockText2.get()) t->gameObject().SetActive(false);
  }
  if (dm::ScreenPicture* button = unlockWeaponBut.get()) {
    // Only the height is set; the button keeps its x and z.
    glm::vec3 at = button->transform().position();
    at.y = kUnlockButtonHeight;
    button->transform().setPosition(at);
  }
  SetText(unlockWeaponButText, ShortFloat(d.unlockNeed.y));
}

void UpgradeManager::ShowIcon(int index) {
  const StandardWeaponData* d = Data(index);
  // The icon list can be shorter than the weapon table or have gaps; those weapons simply get no
  // icon change.
  if (d == nullptr || index >= static_cast<int>(gunIcon.size()) || !gunIcon[At(index)]) return;
  const dm::TexturePtr& face = gunHave[At(index)] != 0 ? d->icon : d->lockIcon[At(Lang())];
  // A weapon without the wanted face keeps the one its icon has.
  if (face) gunIcon[At(index)]->setTexture(face);
}

void UpgradeManager::ReportWeapons() const {
  const int owned =
      static_cast<int>(std::count_if(gunHave.begin(), gunHave.end(), [](int h) { return h != 0; }));
  GameCenterManager::ReportWeaponsOwned(owned);
}

const void* UpgradeManager::TopWindow() {
  return Shown(tips) ? tips.get() : nullptr;
}

std::vector<dm::ScreenPicture*> UpgradeManager::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  if (Shown(tips)) return targets;  // the box has no buttons: any press closes it
  for (const dm::Ref<dm::ScreenPicture>& b : gunIcon) AddShown(targets, b);
  for (const dm::Ref<dm::ScreenPicture>* b :
       {&upgradeWithMoneyBut1, &upgradeWithMoneyBut2, &upgradeWithGemBut1, &upgradeWithGemBut2,
        &buyAmmoBut, &unlockWeaponBut, &quitBut})
    AddShown(targets, *b);
  return targets;
}

bool UpgradeManager::Drags(const dm::ScreenPicture& button) {
  // Pictures are compared by address, so only the strip's own icons count as draggable.
  for (const dm::Ref<dm::ScreenPicture>& icon : gunIcon)
    if (icon.get() == &button) return true;
  return false;
}

}  // namespace dunmarch
