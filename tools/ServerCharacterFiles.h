// ServerCharacterFiles.h -- a server character in its saved form (after a version word), as the
// server character fuzz target reads it, and the seed inputs, written through the character's own
// transfer over the role-playing data's small character table.
#pragma once
#include <cstdint>
#include <string>

class File_c;
class rpgCharacter_c;

constexpr uint32_t kServerCharacterVersion = 0x00010000;

// The demo hero of the role-playing data's seeds as a party character, with added stats, a
// survival timer, a restock mark and a behaviour state.
void ServerCharacterDemo(rpgCharacter_c* character);
// The version word and the form; false when the file cannot be written.
bool ServerCharacterWrite(const std::string& path, rpgCharacter_c* character);
// The version word and the form from the file (its reference taken over), damage refused; false
// when the stream failed.
bool ServerCharacterRead(File_c* file, rpgCharacter_c* character);
// The seeds: a new "wolf" and the demo hero.
bool WriteServerCharacterSeeds(const std::string& folder);
