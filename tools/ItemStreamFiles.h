// ItemStreamFiles.h -- items' role-playing data in their saved form (after a version word: a count
// and that many owning pointers), then optionally a server character's saved inventory block,
// over small fixture item tables, as the item stream fuzz target reads them, and the seed inputs,
// written through the items' own serializers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class File_c;
class rpgCharacterItems_c;
class rpgItemInfo_c;

constexpr uint32_t kItemStreamVersion = 0x00010000;
constexpr uint32_t kItemStreamMaxItems = 16;

// Reads the fixture item tables (a sword worn as a weapon that fires bolts, bolts that stack and are
// worn as ammunition, a ring, money) in place of the loaded ones.
void ItemStreamFixtureTables();
// The version word, the count and the items, then, when an inventory is given, its saved block
// (the pointer ids start afresh there, so the block refers to nothing before it); false when the
// file cannot be written.
bool ItemStreamWrite(const std::string& path, const std::vector<rpgItemInfo_c*>& items,
                     const rpgCharacterItems_c* inventory = nullptr);
// The items of the file (its reference taken over), damage refused, each object once (a later
// reference to one read before is not repeated); false when the stream failed. The objects read
// are the caller's even then. Where the file goes on after the items and an inventory is given,
// the rest is read as its saved block: the items it takes are then kept for the rules without a
// game server (ServerItemsRelease(nullptr) frees them).
bool ItemStreamRead(File_c* file, std::vector<rpgItemInfo_c*>* items,
                    rpgCharacterItems_c* inventory = nullptr);
// The seeds: no item, an item of each fixture record with prices, owners and flags, an item whose
// record is not in the tables, one item written twice (its second time a reference), and saved
// inventories: worn weapon, ammunition and a ring at place 1 with a gap to close, a stack, an item
// whose record is gone, one item in two slots, and an empty one.
bool WriteItemStreamSeeds(const std::string& folder);
