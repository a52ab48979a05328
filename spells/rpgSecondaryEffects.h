// rpgSecondaryEffects.h -- the secondary effects other spells cast on their victims (the stun, the
// knockdown, the freeze and the bleeding of the unofficial page), each a sub-cast of the hitting
// cast after its values are written into the effect spell's one shared information object.
//
// The information is reached through a class-checked conversion: a server table whose effect
// spell is missing, or whose information is of another class, casts nothing. Every cast writes
// the shared values anew, whatever an earlier one wrote. Main thread only.
#pragma once
#include <cstdint>

class RandomGenerator_c;
class rpgCast_c;
class rpgCharacter_c;

// The effect spells' places on the unofficial page.
constexpr int32_t kRpgEffectStun = 0;
constexpr int32_t kRpgEffectKnockdown = 1;
constexpr int32_t kRpgEffectDamageOverTime = 2;
constexpr int32_t kRpgEffectFreeze = 3;
constexpr int32_t kRpgEffectPoison = 4;
constexpr int32_t kRpgEffectBleeding = 5;

// A chance in per cent drawn in 0..1 on the generator: it passes when the draw does not exceed
// chance x 0.01.
bool RpgChance(RandomGenerator_c& generator, float chance);

// The stun or knockdown (index kRpgEffectStun or kRpgEffectKnockdown) lasting the seconds, cast
// at the target in the name of the cast; false when nothing was cast.
bool RpgCastTimedEffect(rpgCast_c* cast, rpgCharacter_c* target, int32_t index, float duration);
// The freeze lasting the seconds, slowing by the amount.
bool RpgCastFreeze(rpgCast_c* cast, rpgCharacter_c* target, float duration, float amount);
// The bleeding lasting the seconds, taking the amount (cut to a whole number) each tick.
bool RpgCastBleeding(rpgCast_c* cast, rpgCharacter_c* target, float duration, float amount);
