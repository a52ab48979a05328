// CharacterGeometryFiles.h -- "characters_geometry.bin", the collision sizes of the kinds of
// character, written through the engine's stream with the table's own record transfer: the demo
// media's file and the seeds of the geometry fuzz target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CharacterGeometryRecord_t {
  std::string m_sKey;  // at most 32 characters are written
  float m_fWidth;
  float m_fHeight;
};

// The demo's kinds of character (media/characters.csv) with their sizes.
std::vector<CharacterGeometryRecord_t> CharacterGeometryDemoRecords();
// The count and the records; false when the file cannot be written.
bool CharacterGeometryWrite(const std::string& path, const std::vector<CharacterGeometryRecord_t>& records);
// The file's bytes as CharacterGeometryWrite makes them, through a scratch file beside the path.
std::vector<uint8_t> CharacterGeometryBytes(const std::vector<CharacterGeometryRecord_t>& records);
// The character table the fuzz target reads its inputs against, as characters.csv bytes: the
// demo's keys.
extern const char kCharacterGeometryCharacters[];
extern const unsigned kCharacterGeometryCharactersSize;
// The seeds: the demo's file, an empty one, one of a key no character has and a cut one.
bool WriteCharacterGeometrySeeds(const std::string& folder);
