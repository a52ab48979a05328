// ItemStreamFiles.h -- items' role-playing data in their saved form (after a version word: a count
// and that many owning pointers), over small fixture item tables, as the item stream fuzz target
// reads them, and the seed inputs, written through the items' own serializers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class File_c;
class rpgItemInfo_c;

constexpr uint32_t kItemStreamVersion = 0x00010000;
constexpr uint32_t kItemStreamMaxItems = 16;

// Reads the fixture item tables (a sword, bolts that stack, money) in place of the loaded ones.
void ItemStreamFixtureTables();
// The version word, the count and the items; false when the file cannot be written.
bool ItemStreamWrite(const std::string& path, const std::vector<rpgItemInfo_c*>& items);
// The items of the file (its reference taken over), damage refused, each object once (a later
// reference to one read before is not repeated); false when the stream failed. The objects read
// are the caller's even then.
bool ItemStreamRead(File_c* file, std::vector<rpgItemInfo_c*>* items);
// The seeds: no item, an item of each fixture record with prices, owners and flags, an item whose
// record is not in the tables, and one item written twice (its second time a reference).
bool WriteItemStreamSeeds(const std::string& folder);
