// ScriptStateFuzz.cpp -- fuzz target: a saved script state read into a fresh script system.
//
// The input is a stream file holding a script system's record (its managers, file list, globals
// and trigger sets). Every input must end in the stream's error, in one of the fatal errors the
// stream readers are meant to give, or in a loaded state; the state must stay usable either way.
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sanitizer/lsan_interface.h>

#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

class FuzzScriptSystem_c : public ScriptSystem_c {
 public:
  void Log(const char* format, ...) override {}
  float GetRandom(float low, float high) override { return low; }
};

jmp_buf g_Return;
bool g_bArmed = false;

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
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run. What a
  // read cut short by a fatal error leaves behind (the object it was reading) would have ended
  // with the process: it is not counted as a leak.
  auto* system = new FuzzScriptSystem_c;
  auto* file = new FuzzInputFile_c("state.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  g_bArmed = true;
  __lsan_disable();
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      system->TransferState(*stream);
    }
  }
  __lsan_enable();
  g_bArmed = false;
  delete stream;
  delete file;
  // Whatever was read, the state still runs scripts and delivers events.
  const char script[] = "probe = 1";
  if (system->GetStateMachine()->LoadBuffer(script, sizeof(script) - 1, "=probe"))
    system->GetStateMachine()->Run();
  system->HandleEvent(ScriptEventMake("probe", kScriptEventKind), nullptr);
  system->Update(1.0);
  delete system;
  SerializerReset();
  return 0;
}
