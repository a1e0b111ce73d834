/*
 * Builds one list of named synth recipes and feeds it to two users: the sound bank, which gets a
 * function that makes each clip, and the content check, which gets the names alone. As both walk
 * the same list, the two cannot drift apart. The list is built afresh on every call, and nothing
 * is synthesised while it is built. The shared bank is filled once per process.
 */
#include "audio/game_sounds.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "audio/shot_sounds.h"
#include "audio/synth_presets.h"
#include "platform/audio/sound_bank.h"
#include "platform/content/content_check.h"

namespace dunmarch {

namespace {

struct GameSound {
  std::string name;
  std::function<dm::synth::Signal()> make;
};

std::vector<GameSound> Sounds() {
  std::vector<GameSound> sounds = {{"click", presets::Click},
                                   {"purchase", presets::PurchaseChime},
                                   {"pickup", presets::Pickup},
                                   {"cannon_thump", presets::CannonThump},
                                   {"rocket_whoosh", presets::RocketWhoosh},
                                   {"gunner_shot", presets::GunnerShot},
                                   {"bomb_arming", presets::BombArming},
                                   {"arc_crackle", presets::ArcCrackle},
                                   {"flame_roar", presets::FlameRoar},
                                   {"hammer_smash", presets::HammerSmash},
                                   {"robot_hit", presets::RobotHit},
                                   {"mech_hurt", presets::MechHurt},
                                   {"shield_hit", presets::ShieldHit},
                                   {"husk_death", presets::HuskDeath},
                                   {"shot_machinegun", presets::ShotMachinegun},
                                   {"shot_shotgun", presets::ShotShotgun},
                                   {"shot_sniper", presets::ShotSniper},
                                   {"shot_laser", presets::ShotLaser},
                                   {"shot_gauss", presets::ShotGauss},
                                   {"shot_missile", presets::ShotMissile},
                                   {"shot_saw", presets::SawLoop}};
  // Captures i by value, since the function may run long after the loop is over. The names count
  // from 0, so four variants give explosion0 to explosion3.
  for (int i = 0; i < presets::kExplosionVariants; ++i)
    sounds.push_back({"explosion" + std::to_string(i), [i] { return presets::Explosion(i); }});
  return sounds;
}

}  // namespace

void AddGameSounds(dm::SoundBank& bank) {
  for (GameSound& s : Sounds()) {
    // The list dies with this loop, so the stored function owns its name and recipe. The name is
    // copied, not moved, because the same call also passes s.name.
    bank.Register(s.name, [name = s.name, make = std::move(s.make)] {
      return dm::AudioClip::FromMono(name, make());
    });
  }
}

void DefineGameSounds(dm::ContentCheck& check) {
  for (const GameSound& s : Sounds()) check.Define("sound", s.name);
}

void RegisterGameSounds() {
  static std::once_flag once;
  std::call_once(once, [] { AddGameSounds(dm::SoundBank::Shared()); });
}

}  // namespace dunmarch
