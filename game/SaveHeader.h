// SaveHeader.h -- the header of a saved game, the contents of its ".info" file: the map, the
// game clock, the thumbnail of the moment and the party as the save lists show them.
//
// The game server's save writer fills a header built for writing and writes it; the save lists
// read one built for reading. The same transfer runs both ways. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "net/GameNetLobbyMessages.h"
#include "net/rpgTimeManager.h"

class File_c;
class RenderTexture_c;
class Serializeable_c;

namespace mq {

constexpr int32_t kSavePartyRecords = 8;

// One party member: present, alive (health above 0), out of play, its shown name, its health
// level (0 above 60 %, 1 above 20 %, 2 above 0, 3 at 0) and its level.
struct SavePartyRecord_t {
  uint8_t m_bPresent = 0;
  uint8_t m_bAlive = 0;
  uint8_t m_bOutOfPlay = 0;
  String256_c m_szName;
  uint32_t m_uHealthLevel = 0;
  float m_fLevel = 0.0f;
};

class FileHeaderData {
 public:
  // Empty texts and party, no thumbnail, the clock at 9:00 at speed 24; saved now.
  explicit FileHeaderData(bool reading);
  // Releases the thumbnail's texture.
  virtual ~FileHeaderData();
  FileHeaderData(const FileHeaderData&) = delete;
  FileHeaderData& operator=(const FileHeaderData&) = delete;

  // False at once for a stream of the other direction; a failed transfer clears the party.
  bool Serialize(Serializeable_c& stream);
  void ClearParty();
  // Null without a thumbnail; else its 170 x 128 texture (X8R8G8B8), made from the stored pixels
  // on first use and kept, with a reference added that the caller releases.
  RenderTexture_c* GetThumbnail();

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  int64_t m_iSaveTime;  // seconds since 1970 (UTC)
  String256_c m_szMapName;
  String256_c m_szMapTitle;  // at most 127 characters are shown
  rpgTimeManager_c m_Clock;
  uint8_t m_bThumbnail = 0;
  uint8_t m_abThumbnail[kThumbnailSize];  // 170 x 128 pixels of 4 bytes, rows top to bottom
  SavePartyRecord_t m_aParty[kSavePartyRecords];
  uint8_t m_bReading;
  RenderTexture_c* m_pThumbnailTexture = nullptr;

 private:
  bool Transfer(Serializeable_c& stream);
};

// A header built to be read (the save lists, the menus' choices); it owns its thumbnail's texture.
class FileHeader_Read : public FileHeaderData {
 public:
  FileHeader_Read() : FileHeaderData(true) {}
};

// A header built to be written (the game server's save writer fills it).
class FileHeader_Write : public FileHeaderData {
 public:
  FileHeader_Write() : FileHeaderData(false) {}
};

// Reads a ".info" file (the caller's reference on it is taken over) into a header built for
// reading. A damaged file (another version, a wrong label, bytes missing) is refused: false, the
// party left empty.
bool ReadSaveHeader(File_c* file, FileHeaderData* header);

}  // namespace mq

// The health level of a member at the health out of the maximum.
uint32_t SaveHealthLevel(float health, float maximum);
