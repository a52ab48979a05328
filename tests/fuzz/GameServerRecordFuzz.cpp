// GameServerRecordFuzz.cpp -- fuzz target: a game server's own record ("GameServer_c") read into a
// new single-play game server, as the application's session stream carries it.
//
// The input is a stream file holding the serializer registry and the record. The reader refuses
// damage: every input ends in a server read or in the stream's error, never in a fatal error, and
// a server made is deleted with whatever it read.
#include <cstdint>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* file = new FuzzInputFile_c("server.sav", data, size);
  auto* stream = new Readable_c(file, kSavedGameVersion);
  stream->SetRefusesDamage();
  if (stream->Open()) {
    SerializerTransferRegistry(*stream, false);
    GameServer_c* server = nullptr;
    SerializerReadObject(*stream, server);
    delete server;
  }
  delete stream;
  delete file;
  SerializerReset();
  return 0;
}
