// ScriptStateFuzz.cpp -- fuzz target: a saved script state read into a fresh script system.
//
// The input is a stream file holding a script system's record (its managers, file list, globals
// and trigger sets). Every input must end in the stream's error, in one of the fatal errors the
// stream readers are meant to give, or in a loaded state; the state must stay usable either way.
#include <cstdint>

#include "core/File.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"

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
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* system = new FuzzScriptSystem_c;
  auto* file = new FuzzInputFile_c("state.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      system->TransferState(*stream);
    }
    g_bFuzzStreamArmed = false;
  } else {
    g_bFuzzStreamArmed = false;
    FuzzStreamReadKeepNoted();
  }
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
