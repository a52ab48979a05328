// RpgCharacteristics.h -- the 23 characteristics a character's stats, level and record give, and
// the share of physical damage a defence takes away.
#pragma once
#include <cstdint>

class rpgCharacterInfo_c;

// The characteristics of the data's record and level with the six stats (in quarter points), the
// current profile's difficulty applied last: on easy a hero has double health and an evil
// non-hero half its health and no critical rate; on hard a hero a quarter of its health and of
// its regeneration and an evil non-hero two and a half times its health. Without a record every
// characteristic is 0.
void RpgComputeCharacteristics(const rpgCharacterInfo_c* info, const int32_t (&stats)[6], float (&out)[23]);
// Physical defence 0..135 as 0..90 per cent, clamped.
float RpgDefenseReductionPercent(float defence);
