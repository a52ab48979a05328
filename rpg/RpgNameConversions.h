// RpgNameConversions.h -- the small conversions the game's tables and level scripts share: a
// character's specialization bits from its name, and a team's mask from its name.
#pragma once
#include <cstdint>

// The name upper-cased after "SPECIALIZATION_" and compared whole: TEL 1, FIGHTER 2,
// STEAMPUNKER 4, VICTOR 6, TOTEM_CAT 8, TOTEM_BEAR 16, TOTEM_WOLF 32, TOTEM_CROW 64, MAGE_WATER
// 128, MAGE_AIR 256, MAGE_EARTH 512, MAGE_FIRE 1024, VICTOR_TOTEM 2048, VICTOR_ELEM 4096. Any
// other name is a broken table and fatal: "StrToSpecialization: Invalid Character's
// specialization: %s" with the name as given.
int32_t StrToSpecialization(const char* name);

// "team1" 3, "team2" 5, any other name (null too) 1: bit 0 always, the team bits 2 and 4.
int32_t TeamMaskFromName(const char* name);
