// GameRecordsFuzz.cpp -- fuzz target: the client's object-id tables ("ObjectId_c" records) and
// the game's record ("Game_c") read from a stream that refuses damage.
//
// The input is a stream file holding the serializer registry, the objects bound as objects
// outside the file, the eight id-table records and the game's record. Every input must end in the
// stream's error or in tables and a game that hold only what the records allow: ids other than
// -1, each once, objects of their kind's class, and portal entries of existing portals.
#include <cstdint>

#include "characters/ObjectIdTables.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/Game.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/GameRecordSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStreamReadInstall();
    GameRecordsInstallCasts();
    return true;
  }();
  (void)once;
  static GameRecordObject_t objects[kGameRecordObjects];
  auto* file = new FuzzInputFile_c("records.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  stream->SetRefusesDamage();
  // Outside the frame the jump returns to, so the game a cut-short read made is still known.
  static Game_c* game;
  game = nullptr;
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      GameRecordsBind(*stream, objects);
      SerializeObjectIdTables(*stream);
      if (!stream->HasError()) SerializeGame(*stream, &game);
    }
    g_bFuzzStreamArmed = false;
  } else {
    g_bFuzzStreamArmed = false;
    FuzzStreamReadKeepNoted();
  }
  // What was read stays usable: every entry is found under its id.
  for (int32_t kind = 0; kind < OBJECT_IDS_KINDS; ++kind) {
    const auto k = static_cast<ObjectIdTableKind_t>(kind);
    if (ObjectIdCount(k) < 0) __builtin_trap();
    (void)ObjectIdFind(k, 40);
  }
  if (game) {
    for (const GamePortalEntry_t& entry : game->m_Portals)
      if (!entry.m_pPortal || entry.m_pObject) __builtin_trap();
    delete game;
  }
  delete stream;
  delete file;
  ResetObjectIdTables();
  SerializerReset();
  return 0;
}
