// MakeEventHandlerRecordSeeds.cpp -- writes the seeds of the event handler record fuzz target into a
// folder: streams of the registry (binding a mover and a gravity object, as the target binds them)
// and an event manager's list of the building handlers, written by their own serializers.
//
// Usage: make_event_handler_record_seeds <folder>.
#include <cstdio>
#include <string>

#include "core/EventManager.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/hxMover.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tools/BuildingHandlerSeeds.h"

namespace {

bool WriteSeed(const std::string& path, decltype(BuildingHandlerSeed_t::m_pfnFill) fill, hxMover_c* mover,
               SceneGravityObject_c* gravity) {
  EventManager_c manager;
  fill(manager, mover, gravity);
  Writeable_c stream(path.c_str(), 0x10000);
  if (!stream.Open()) return false;
  SerializerRegisteredFree();
  SerializerRegisterObject(mover);
  SerializerRegisterObject(gravity);
  SerializerTransferRegistry(stream, true);
  manager.Transfer(stream, nullptr);
  SerializerRegisteredFree();
  return stream.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_event_handler_record_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The classes the two objects are made in.
  SceneGravityObjectsCreate();
  new SceneObjectClass_Mesh_c("hx_mover", 20, &g_SceneObjectClasses);
  new SceneObjectClass_Gravity_c(21, &g_SceneObjectClasses);
  auto* mover = new hxMover_c(nullptr);
  // Made as the fuzz target makes it, and kept to the end (its pool's delete is the world's).
  static SceneGravityObject_c* gravity = new SceneGravityObject_c(nullptr, true);
  for (const BuildingHandlerSeed_t& seed : BuildingHandlerSeeds())
    if (!WriteSeed(folder + "/" + seed.m_pszName, seed.m_pfnFill, mover, gravity)) {
      std::fprintf(stderr, "make_event_handler_record_seeds: cannot write %s\n", seed.m_pszName);
      return 1;
    }
  mover->Release();
  return 0;
}
