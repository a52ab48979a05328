// TeamSlotPoolFuzz.cpp -- fuzz target: a saved team slot pool read from a stream, as a saved game
// carries it inside the game server's record.
//
// Every input ends in a pool read or in the stream's error with the pool initial; either way the
// pool's lists stay whole: each of the 64 slots is taken exactly once afterwards.
#include <cstdint>
#include <cstdlib>

#include "core/Serialize.h"
#include "net/GameSave.h"
#include "net/TeamSlotPool.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* file = new FuzzInputFile_c("teams.sav", data, size);
  auto* stream = new Readable_c(file, kSavedGameVersion);
  stream->SetRefusesDamage();
  TeamSlotPool pool;
  if (stream->Open()) {
    pool.IndexPoolTransfer(*stream);
    if (stream->HasError() && pool.UsedCount() != 0) std::abort();
    int32_t taken = pool.UsedCount();
    while (pool.IndexPoolTakeFirst()) ++taken;
    if (taken != kTeamSlots || pool.UsedCount() != kTeamSlots) std::abort();
  }
  delete stream;
  delete file;
  return 0;
}
