// CharacterGeometryFiles.cpp -- the characters' collision sizes as a file of the engine's stream.
#include "tools/CharacterGeometryFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/Serialize.h"
#include "rpg/CharacterGeometryTable.h"

// Writes a count followed by a key, width and height for each kind of character, through the
// record transfer of the geometry table. CharacterGeometryWrite is the one place that lays out the
// file; CharacterGeometryBytes runs it into a scratch file and reads the result back.
// WriteCharacterGeometrySeeds uses both for a whole, an empty, an unknown-key and a shortened
// file. The table text here and the demo records name the same seven keys and have to be kept in
// step.
const char kCharacterGeometryCharacters[] =
    "@head,Class,Level\ndefault,CIVIL,1\ndemo_figure,HERO,1\nvictor,HERO,1\ntel,HUMANOID,2\nvillager,CIVIL,"
    "1\n"
    "demo_smith,TRADER,5\nwolf,ANIMAL,3\n";
// The header declares the array without a size, so other files need this constant; the terminating
// zero is not counted.
const unsigned kCharacterGeometryCharactersSize = sizeof(kCharacterGeometryCharacters) - 1;

std::vector<CharacterGeometryRecord_t> CharacterGeometryDemoRecords() {
  return {
      {"default", 1.0f, 2.0f},  {"demo_figure", 0.9f, 1.9f}, {"victor", 1.0f, 2.0f}, {"tel", 0.8f, 1.7f},
      {"villager", 0.9f, 1.8f}, {"demo_smith", 1.1f, 1.9f},  {"wolf", 1.4f, 1.0f},
  };
}

bool CharacterGeometryWrite(const std::string& path, const std::vector<CharacterGeometryRecord_t>& records) {
  // The file has no version word: the stream is never opened.
  Writeable_c out(path.c_str(), 0);
  uint32_t count = static_cast<uint32_t>(records.size());
  out.TransferValue(count);
  for (const CharacterGeometryRecord_t& record : records) {
    // The buffer starts as 33 zeros and at most 32 are overwritten, so the key stays terminated;
    // "wolf" leaves 29 zeros behind it.
    char key[33] = {};
    std::strncpy(key, record.m_sKey.c_str(), 32);
    float width = record.m_fWidth, height = record.m_fHeight;
    CharacterGeometryTransferRecord(&out, key, &width, &height);
  }
  // An error during the transfers and a failing close both make the result false.
  return !out.HasError() && out.Close();
}

std::vector<uint8_t> CharacterGeometryBytes(const std::vector<CharacterGeometryRecord_t>& records) {
  char path[64];
  std::snprintf(path, sizeof(path), "/tmp/morquist-geometry-%p.bin", static_cast<const void*>(&records));
  if (!CharacterGeometryWrite(path, records)) return {};
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path);
  return bytes;
}

bool WriteCharacterGeometrySeeds(const std::string& folder) {
  const std::vector<CharacterGeometryRecord_t> demo = CharacterGeometryDemoRecords();
  std::vector<uint8_t> cut = CharacterGeometryBytes(demo);
  cut.resize(cut.size() - 17);
  std::ofstream cutFile(folder + "/cut.bin", std::ios::binary);
  cutFile.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
  cutFile.close();
  // The first file that fails keeps the later ones from being written. In stranger.bin the unknown
  // "dragon" stands before "wolf", so a reader has to get past it to reach a known key.
  return CharacterGeometryWrite(folder + "/demo.bin", demo) &&
         CharacterGeometryWrite(folder + "/empty.bin", {}) &&
         CharacterGeometryWrite(folder + "/stranger.bin", {{"dragon", 5.0f, 6.0f}, {"wolf", 1.4f, 1.0f}}) &&
         !cutFile.fail();
}
