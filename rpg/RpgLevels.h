// RpgLevels.h -- how experience turns into levels through a kind of character's level table.
#pragma once
#include <cstdint>

struct rpgLevelTable_t;

// The highest level a character reaches, and the levels of the two perk tiers: crossing either
// changes which perks a character may learn.
constexpr float kRpgLevelCap = 99.0f;
constexpr float kRpgPerkTierLevels[] = {12.0f, 24.0f};

// The levels the experience pays for from the level on, using the experience up: entry L of the
// table is what rising from L to L + 1 takes, for L the level rounded (halves away from zero).
// Whole levels are bought while the experience lasts, up to level 100, whose entry does not
// exist; the result is the new level less the given one, so a fractional level moves to its
// rounded one (5.4 gives -0.4 without enough experience). 0.0 and nothing used without a table,
// for a level that is not a number, or one that rounds outside 0..99.
float RpgLevelsFromExperience(const rpgLevelTable_t* table, float level, int32_t* experience);

// Whether adding the levels to the old level crosses a perk tier (once, however many it crosses).
bool RpgCrossesPerkTier(float oldLevel, float levels);

// The perk points a level brings when it is passed: one where its whole part is divisible by 3,
// or, with the expert perk, two where it is divisible by 5; none elsewhere.
int32_t RpgPerkPointsAt(float level, bool expert);
