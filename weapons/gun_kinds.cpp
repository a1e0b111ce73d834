#include "weapons/gun_kinds.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "weapons/gun.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

// The aim reference sits this far behind the muzzle on the barrel's axis.
constexpr float kAimBack = 0.6f;
// Shells leave up and a little backward.
const glm::vec2 kShellFlight{-0.15f, 0.3f};
// The kind a damaged record falls back to.
constexpr const char* kFallbackKind = "Machinegun";

}  // namespace

dm::GameObject& AddGunPoint(dm::Engine& engine, dm::GameObject& parent, const char* name,
                            const glm::vec2& at) {
  dm::GameObject& p = engine.CreateObject(name, &parent);
  p.transform().setLocalPosition(glm::vec3(at, 0.0f));
  // Forward along the barrel as drawn.
  p.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  return p;
}

Gun* AddGunOfKind(dm::GameObject& o, const std::string& kind) {
  const WeaponKind* k = WeaponKinds().Find(kind);
  return k == nullptr ? nullptr : &k->add(o);
}

Gun& BuildGun(dm::Engine& engine, dm::GameObject& o, const GunTuning& t, const glm::vec2& muzzle) {
  const WeaponKind* kind = WeaponKinds().Find(t.kind);
  if (kind == nullptr) kind = WeaponKinds().Find(kFallbackKind);
  Gun& gun = kind->add(o);
  static_cast<GunStats&>(gun) = t;

  gun.firePosTF = &AddGunPoint(engine, o, "muzzle", muzzle);
  gun.flarePosTF = &AddGunPoint(engine, o, "flare", muzzle);
  dm::GameObject& aim = AddGunPoint(engine, o, "aim", muzzle - glm::vec2(kAimBack, 0.0f));
  gun.shellPosTF = &AddGunPoint(engine, o, "shell", t.shellAt);
  gun.shellDirTF = &AddGunPoint(engine, o, "shellDir", t.shellAt - kShellFlight);
  if (kind->setUp) kind->setUp({engine, o, gun, t, aim, muzzle});

  dm::SoundBank& bank = dm::SoundBank::Shared();
  if (!t.sound.empty() && bank.Has(t.sound)) {
    dm::AudioSource& source = o.AddComponent<dm::AudioSource>();
    source.clip = bank.Get(t.sound);
    gun.myAudio = &source;
  }
  return gun;
}

}  // namespace dunmarch
