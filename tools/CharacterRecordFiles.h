// CharacterRecordFiles.h -- a character's story records in their saved forms (its journal, portal
// states, marks and statistics, in that order, after a version word), as the character records
// fuzz target reads them: the small quest and portal tables their indexes name, a character that
// holds some of each, and the seed inputs, written through the records' own transfers.
#pragma once
#include <cstdint>
#include <string>

class File_c;
class rpgCharacterInfo_c;

constexpr uint32_t kCharacterRecordsVersion = 0x00010000;

// "portals.csv" bytes of three portals: rows 0 "gate_north" (locked), 1 "gate_south", 2 "cave".
extern const char kCharacterRecordPortals[];
extern const unsigned kCharacterRecordPortalsSize;

// Files three quests ("lost_ring" 0, "old_debt" 1, "wolf_hunt" 2) and three descriptions
// ("ring_1" 10, "ring_2" 11, "debt_1" 12) into the quest tables; the tables must be empty.
void CharacterRecordTablesFill();
// A party character's records over those tables: three quests, one given a quest index no row
// has, with descriptions (one of an index no row has), three portal states (one stale), marks
// of three characters and two places, and a statistics block with values and its sent copy.
void CharacterRecordsDemo(rpgCharacterInfo_c* info);
// The version word and the records; false when the file cannot be written.
bool CharacterRecordsWrite(const std::string& path, rpgCharacterInfo_c* info);
// The version word and the records from the file (its reference taken over), damage refused;
// false when the stream failed.
bool CharacterRecordsRead(File_c* file, rpgCharacterInfo_c* info);
// The seeds: a character with no records, the demo character, and one with a journal only.
bool WriteCharacterRecordSeeds(const std::string& folder);
