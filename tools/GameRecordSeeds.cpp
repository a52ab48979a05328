// GameRecordSeeds.cpp -- the game-record seeds written through the game's own writers.
#include "tools/GameRecordSeeds.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "characters/ObjectIdTables.h"
#include "characters/PortalTable.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/Game.h"

namespace {
using Bytes = std::vector<uint8_t>;

// One cast serves all the kinds that GameRecordsInstallCasts lists, because they all hold
// GameRecordObject_t here.
void* AsRecordObject(void* object, const SerializerClass_t* objectClass) {
  return SerializerAs<GameRecordObject_t>(object, objectClass);
}

// The records of the tables as they stand and of the game, read back as bytes.
Bytes Saved(Game_c* game) {
  // The writer works on a file, not on memory, so the stream takes a detour through a temporary
  // file that is read back and removed.
  const std::string path = (std::filesystem::temp_directory_path() / "morquist_game_records.sav").string();
  {
    static GameRecordObject_t objects[kGameRecordObjects];
    Writeable_c out(path.c_str(), 0x10000);
    if (!out.Open()) return {};
    // The order of these calls is the layout of the seed: registry, bound objects, id tables,
    // game. A reader must make the matching calls in the same order.
    SerializerTransferRegistry(out, false);
    GameRecordsBind(out, objects);
    SerializeObjectIdTables(out);
    SerializeGame(out, &game);
    // Closing comes before reading back, so that buffered data has reached the file. An empty
    // result means failure, which WriteGameRecordSeeds tests for.
    if (!out.Close()) return {};
  }
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}
}  // namespace

void GameRecordsBind(Serializeable_c& stream, GameRecordObject_t (&objects)[kGameRecordObjects]) {
  for (GameRecordObject_t& object : objects) SerializerTransferRegistered(stream, &object);
}

void GameRecordsInstallCasts() {
  for (ObjectIdTableKind_t kind : {OBJECT_IDS_ITEMS, OBJECT_IDS_PROJECTILES, OBJECT_IDS_ATTACHED_CASTS,
                                   OBJECT_IDS_CONTAINERS, OBJECT_IDS_LEVERS, OBJECT_IDS_MOVERS})
    g_apfnObjectIdCasts[kind] = AsRecordObject;
}

std::vector<NetSeed_t> MakeGameRecordSeeds() {
  GameRecordsInstallCasts();
  std::vector<NetSeed_t> seeds;
  static GameRecordObject_t objects[kGameRecordObjects];
  // The portal records the game's entries name: rows 0 and 2 of a portal table.
  static const PortalRecord_t gate = {0, "gate", "Gate", "loc01", 1, 1, 0};
  static const PortalRecord_t cave = {2, "cave", "Cave", "loc02", 0, 1, 0};

  // The id tables are global. Resetting them first keeps ids left by earlier code out of the
  // "empty" seed.
  ResetObjectIdTables();
  Game_c empty;
  seeds.push_back({"GameRecords", "empty", Saved(&empty)});

  // The returned ids are dropped; the calls are made for their effect on the tables, so that the
  // second seed differs from freshly reset ones.
  for (int i = 0; i < 5; ++i) ObjectIdNext(OBJECT_IDS_ITEMS);
  ObjectIdNext(OBJECT_IDS_MOVERS);
  // The objects the stream binds; the game's tables take them under their ids.
  ObjectIdRegister(OBJECT_IDS_ITEMS, 40, &objects[0]);
  ObjectIdRegister(OBJECT_IDS_ITEMS, 41, &objects[1]);
  ObjectIdRegister(OBJECT_IDS_CONTAINERS, 7, &objects[2]);
  ObjectIdRegister(OBJECT_IDS_MOVERS, 3, &objects[3]);
  Game_c game;
  game.m_szMapName = "loc01heightmap";
  game.m_Portals.Push(GamePortalEntry_t{&gate, D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr});
  game.m_Portals.Push(GamePortalEntry_t{&cave, D3DXVECTOR4(-2, 0, -2, 1), D3DXVECTOR4(2, 3, 2, 1), nullptr});
  seeds.push_back({"GameRecords", "tables_and_portals", Saved(&game)});
  game.m_Portals.Free();
  // The tables still hold pointers to the objects registered above, so they are emptied before
  // other code uses them.
  ResetObjectIdTables();
  return seeds;
}

bool WriteGameRecordSeeds(const std::string& folder) {
  const std::vector<NetSeed_t> seeds = MakeGameRecordSeeds();
  // Both seeds are checked before anything is written, so one failed save leaves the folder
  // without new files.
  for (const NetSeed_t& seed : seeds)
    if (seed.m_Bytes.empty()) return false;
  return WriteSeedFiles(folder, seeds);
}
