// ClientSerializerFuzz.cpp -- fuzz target: a saved game client's record read into a fresh client
// with its script system.
//
// The input is a stream file holding the serializer registry and the client's record (the object-id
// tables' records, its name, game state, replicate times, the script system bound by id and its
// record). Every input must
// end in the stream's error, in one of the fatal errors the stream readers are meant to give, or
// in a loaded client; the client and its scripts must stay usable either way.
#include <cstdint>

#include "characters/ObjectIdTables.h"
#include "core/File.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/GameRecordSeeds.h"

namespace {

class FuzzScriptSystem_c : public ScriptSystem_c {
 public:
  void Log(const char* format, ...) override {}
  float GetRandom(float low, float high) override { return low; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStreamReadInstall();
    g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new FuzzScriptSystem_c; };
    // The id tables as the game reads them, their objects of the game-record target's kind.
    g_GameClientHooks.m_pfnTransferObjectIds = SerializeObjectIdTables;
    GameRecordsInstallCasts();
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* client = new GameClient_c;
  auto* file = new FuzzInputFile_c("client.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      GameClient_c* into = client;
      SerializerReadObject(*stream, into);
      // A record of another client makes one of its own, which the reader owns.
      if (into && into != client) into->Release();
    }
    g_bFuzzStreamArmed = false;
  } else {
    g_bFuzzStreamArmed = false;
    FuzzStreamReadKeepNoted();
  }
  delete stream;
  delete file;
  // Whatever was read, the client's scripts still run and deliver events.
  ScriptSystem_c* scripts = client->m_pScripts;
  const char script[] = "probe = 1";
  if (scripts->GetStateMachine()->LoadBuffer(script, sizeof(script) - 1, "=probe"))
    scripts->GetStateMachine()->Run();
  scripts->HandleEvent(ScriptEventMake("probe", kScriptEventKind), nullptr);
  scripts->Update(1.0);
  client->Release();
  ResetObjectIdTables();
  SerializerReset();
  return 0;
}
