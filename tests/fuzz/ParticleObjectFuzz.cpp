// ParticleObjectFuzz.cpp -- fuzz target: stored particle objects on any bytes, then a few steps of
// the systems they run.
//
// The input is an object stream as WriteParticleObjects (tools/ParticleFiles.h) writes it: after
// the header and the registry transfer, a count (up to 16) of owning pointers to scene objects,
// read through the factories of the particle objects and of the client's building-managed ones. The demo's particle files are compiled into a
// scratch folder once, so stored names find files to load. The factory here hands the body a slot
// of its own, so every object a body makes is known even when a fatal error leaves the body. The
// objects read are enabled and their systems stepped, so a flag word, scale or box from the
// stream meets the step; then each object and each light the stream made is destroyed once and
// the systems still lingering are freed. Every path must end in the stream's error or in a fatal error the
// readers are meant to give (a wrong label, another major version, a pointer the stream never carried, a file
// that does not load), and leave nothing behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/ParticleFiles.h"

namespace {

// The slots the body makes its objects in; a deque never moves what it holds.
std::deque<SceneParticleSystem_c*> g_Objects;
std::deque<hxParticleSystem_c*> g_BuildingObjects;

bool Setup() {
  FuzzStoredWorldInstall({"Can't load "});
  SerializerListClear();
  static SerializerInstance_c<SceneParticleSystem_c> s_Objects(
      "SceneParticleSystem_c",
      FuzzInSlot<SceneParticleSystem_c, g_Objects, SceneParticleSystem_c::Serialize>);
  static SerializerInstance_c<hxParticleSystem_c> s_BuildingObjects(
      "hxParticleSystem_c", FuzzInSlot<hxParticleSystem_c, g_BuildingObjects, hxParticleSystem_c::Serialize>);
  static SceneObjectClass_ParticleSystem_c s_Class(nullptr, 3, &g_SceneObjectClasses);
  // The spotlit part may carry an own light.
  static SceneObjectClass_Light_c s_Lights(2, &g_SceneObjectClasses);
  ParticleObjectsCreate();
  const std::string media = "/tmp/particle_object_fuzz_" + std::to_string(getpid());
  std::filesystem::create_directories(media);
  if (!GetModuleParticles()->Init()) std::abort();
  for (const ParticleDemoScript_t& demo : ParticleDemoScripts())
    if (!ParticleCompileScript(demo.m_pScript, media + "/" + demo.m_pFile, demo.m_pMain)) std::abort();
  // The files are read afresh, under their own names, from a clean registry.
  GetModuleParticles()->Shutdown();
  if (!GetModuleParticles()->Init() || !FileAddSearchPath(media.c_str(), false, false)) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  volatile bool whole = false;
  FuzzStoredWorldRead("fuzz.bin", data, size, kParticleObjectStreamVersion, [&whole](Readable_c& stream) {
    FuzzStoredObjectsRead<16>(stream);
    whole = !stream.HasError();
  });
  std::vector<SceneParticleSystem_c*> objects = FuzzTakeMade(g_Objects);
  for (hxParticleSystem_c* object : FuzzTakeMade(g_BuildingObjects)) objects.push_back(object);
  if (whole) {
    for (SceneParticleSystem_c* object : objects) object->SetEnabled(true);
    for (int i = 0; i < 10; ++i) {
      for (SceneParticleSystem_c* object : objects) object->RefreshBounds();
      ParticleUpdateAll(true, kParticleStep + 1e-6, nullptr);
    }
  }
  // The links to own lights and owners are cut first, so each object and each light the input
  // made is destroyed once.
  for (SceneParticleSystem_c* object : objects) {
    object->m_pOwnLight = nullptr;
    object->m_pOwner = nullptr;
  }
  for (SceneParticleSystem_c* object : objects) object->Destroy();
  FuzzDestroyLiveLights();
  ParticleDestroyAllSystems();
  return 0;
}
