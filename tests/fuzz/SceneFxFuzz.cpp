// SceneFxFuzz.cpp -- fuzz target: stored scene effects and their lights on any bytes, read with
// the level world that holds them, then a few frames of the effects.
//
// The input is a world file as tools/WorldFixtures.h writes it, whose class lists hold effects
// of the templates of tools/SceneFxFixtures.h (run once at the start) and the effects' lights. A
// stored effect names its template: one that is gone is read and dropped with a warning. Every
// path must end in a world whose effects run (and end) and which is then released, or in the
// stream's error with no world left, or in a fatal error the readers are meant to give: a wrong
// label, another major version, a pointer to an object the stream never carried. A read that a
// fatal error cuts short would have ended with the process: it runs with leak detection off, and
// only an input that ends without a fatal error is read a second time with leak detection on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SfxLight.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "tests/fuzz/FuzzStoredLevel.h"
#include "tools/SceneFxFixtures.h"
#include "tools/WorldFixtures.h"

namespace {

// A few frames of every effect of the world, each held while it runs.
void RunEffects(TesselWorld_c* world) {
  const int index = g_SceneObjectClasses.GetClass("hx_scenefx")->m_iIndex;
  for (int frame = 0; frame < 4; ++frame) {
    std::vector<SceneFx_c*> effects;
    for (QLink_T<0>* link = world->m_apClassLists[index]; link; link = link->m_pNext)
      if (auto* fx = dynamic_cast<SceneFx_c*>(SceneObjectFromClassLink(link))) effects.push_back(fx);
    for (SceneFx_c* fx : effects) fx->AddRef();
    for (SceneFx_c* fx : effects) {
      fx->Update(0.4);
      fx->UpdateInList(0.4);
    }
    for (SceneFx_c* fx : effects) fx->Release();
  }
}

// What a cut-short read made and left outside every world.
void DestroyStrays() {
  for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx)) {
    fx->m_pOwnLight = nullptr;
    fx->m_pOwner = nullptr;
    fx->m_pChained = nullptr;
    fx->m_pAttacher = nullptr;
    fx->m_pMesh = nullptr;
    fx->m_pParticles = nullptr;
    fx->m_iReferenceCount = 0;
    fx->m_iNetworkId = -1;
  }
  while (SceneFx_c* fx = SceneFxNext(nullptr)) fx->Destroy();
  FuzzDestroyLiveLights();
}

// One read of the input; true when a fatal error cut it short.
bool ReadOnce(const uint8_t* data, size_t size) {
  if (FuzzStoredLevelRead(data, size, RunEffects, DestroyStrays)) return true;
  if (SceneFxNext(nullptr)) std::abort();
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStoredWorldInstall();
    g_WarningCallbacks.Add(fuzzstream::Quiet);
    ConsoleRegisterCoreCommands();
    SceneFxFixtureStart();
    return true;
  }();
  (void)once;
  FuzzStoredWorldReadTwice(ReadOnce, data, size);
  return 0;
}
