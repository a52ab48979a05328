// SavedGameFuzz.cpp -- fuzz target: a ".saved" file read into a new single-play game server, as
// the lobby loads a saved game.
//
// The server gets the game's own server scripts, so that the script record is read as a save holds
// it: the system's part, character handlers, world-event demons and trigger tables; the server's
// own worlds and object classes, so that a world is read with its objects, map values, bindings and
// corpses, and party characters are read through the rules' own body; and a character table with
// the "default" row, which sets up a character's body that names no record.
//
// The reader refuses damage: every input must end in a loaded game or the stream's error, never
// in a fatal error, and whatever was read is released with the server.
#include <cstdint>

#include "core/Serializer.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_hooked = [] {
    ServerSetScriptHooks();
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    constexpr char kCharacters[] = "@head;Class;Level\ndefault;CIVIL;1\n";
    return RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1);
  }();
  (void)s_hooked;
  g_GameServerHooks.m_pfnCreatePlayerCharacter = [](GameServer_c*,
                                                    const char* name) -> GameServerCharacter_i* {
    return new rpgCharacter_c(0xFFFFFFFFu, name);
  };
  auto* server = new GameServerSingle_c("fuzz", -1);
  GrowArray_T<GameServerCharacter_i*, 8> characters;
  char mapName[256] = {};
  auto* file = new FuzzInputFile_c("fuzz.saved", data, size);
  auto* stream = new Readable_c(file, kSavedGameVersion);
  ReadSavedGame(*stream, server, &characters, mapName);
  delete stream;
  delete file;
  for (GameServerCharacter_i* character : characters) {
    server->RemoveCharacter(character);
    character->Release();
  }
  characters.Free();
  delete server;
  // Items a read kept for no server (a body that failed before it was given one).
  ServerItemsRelease(nullptr);
  SerializerReset();
  return 0;
}
