// ClientSerializerFuzz.cpp -- fuzz target: a saved game client's record read into a fresh client
// with its script system.
//
// The input is a stream file holding the serializer registry and the client's record (its name,
// game state, replicate times, the script system bound by id and its record). Every input must
// end in the stream's error, in one of the fatal errors the stream readers are meant to give, or
// in a loaded client; the client and its scripts must stay usable either way.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sanitizer/lsan_interface.h>

#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/LuaStateMachine.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

class FuzzScriptSystem_c : public ScriptSystem_c {
 public:
  void Log(const char* format, ...) override {}
  float GetRandom(float low, float high) override { return low; }
};

jmp_buf g_Return;
bool g_bArmed = false;

// What a read cut short by a fatal error leaves behind would have ended with the process: the
// blocks made while a read runs are noted, and those still held after a fatal error are not
// counted as leaks. A read that ends in any other way frees what it made.
constexpr size_t kNotedCapacity = size_t{1} << 20;
const void* g_apNoted[kNotedCapacity];
size_t g_uNoted = 0;

void NoteBlock(const volatile void* block, size_t) {
  if (g_bArmed && g_uNoted < kNotedCapacity) g_apNoted[g_uNoted++] = const_cast<const void*>(block);
}

void PassFreedBlock(const volatile void*) {}

void KeepNotedBlocks() {
  if (g_uNoted == kNotedCapacity) std::abort();
  for (size_t i = 0; i < g_uNoted; ++i) __lsan_ignore_object(g_apNoted[i]);
}

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {
      "Label '",
      "LabelCrc32 '",
      "Serializeable_c: archive '",
      "Serializer_c: Can't fixup pointer",
      "Serializer_c Hash overflow",
  };
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  std::longjmp(g_Return, 1);
}

void Quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    SetFatalErrorHook(ReturnFromFatal);
    g_WarningCallbacks.Add(Quiet);
    __sanitizer_install_malloc_and_free_hooks(NoteBlock, PassFreedBlock);
    g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new FuzzScriptSystem_c; };
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* client = new GameClient_c;
  auto* file = new FuzzInputFile_c("client.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  g_uNoted = 0;
  g_bArmed = true;
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      GameClient_c* into = client;
      SerializerReadObject(*stream, into);
      // A record of another client makes one of its own, which the reader owns.
      if (into && into != client) into->Release();
    }
    g_bArmed = false;
  } else {
    g_bArmed = false;
    KeepNotedBlocks();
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
  SerializerReset();
  return 0;
}
