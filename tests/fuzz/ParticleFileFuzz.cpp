// ParticleFileFuzz.cpp -- fuzz target: the particle file reader on any bytes, then a few steps of
// a system playing what was read.
//
// The input is a particle file (a stream of version 2.17 holding one effect group). Every input
// must end in a group read or refused, or in one of the fatal errors the stream is meant to give
// (a wrong label, another major version), which are turned into returns here. A group read whole
// is played: a system of its main effect steps twenty times, so the operators run on the
// parameters the file gave them. The effects are freed after each input.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {"Label '", "Serializeable_c: archive '"};
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    SetFatalErrorHook(ReturnFromFatal);
    return GetModuleParticles()->Init();
  }();
  (void)s_ready;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("FUZZ.PRT", data, size);
  auto* stream = new Readable_c(file, kParticleFileVersion);
  auto* group = new ParticleEffectGroup_t;
  volatile bool read = false;
  ParticleSetNamePrefix("fuzz.prt");
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && stream->Open()) read = ParticleEffectGroupTransfer(*stream, *group);
  g_bArmed = false;
  ParticleSetNamePrefix("");
  if (read && group->m_pMainEffect) {
    Emitter_t* system = ParticleSystemCreate();
    ParticleSystemSetEffect(system, group->m_pMainEffect);
    for (int i = 0; i < 20; ++i) ParticleUpdateAll(true, kParticleStep + 1e-6, nullptr);
    ParticleSystemFree(system, true);
  }
  ParticleDestroyAllSystems();
  ParticleEffectFreeAll();
  delete group;
  delete stream;  // gives the file's reference back
  delete file;
  return 0;
}
