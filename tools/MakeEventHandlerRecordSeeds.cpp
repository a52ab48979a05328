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
#include "level/GameEventHandlers.h"
#include "objects/hxMover.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

namespace {

using namespace GameEventHandlers;

// The handlers the manager holds when it is written.
using Fill_t = void (*)(EventManager_c& manager, hxMover_c* mover, SceneGravityObject_c* gravity);

bool WriteSeed(const std::string& path, Fill_t fill, hxMover_c* mover, SceneGravityObject_c* gravity) {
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
  struct Seed_t {
    const char* m_pszName;
    Fill_t m_pfnFill;
  };
  const Seed_t seeds[] = {
      {"doors",
       [](EventManager_c& m, hxMover_c* mover, SceneGravityObject_c*) {
         m.AddHandler(new Door_c("house_door_open", 3, mover, 1));
         m.AddHandler(new Door_c("house_door_shut", 3, mover, 0));
         auto* kick = new DoorWithFX_c("house_door_kick", kScriptEventKind, mover, 1);
         kick->m_bDone = 1;
         m.AddHandler(kick);
       }},
      {"far_state_and_no_mover",
       [](EventManager_c& m, hxMover_c* mover, SceneGravityObject_c*) {
         m.AddHandler(new Door_c("far", kScriptEventKind, mover, 7));
         m.AddHandler(new DoorWithFX_c("none", 2, nullptr, 0));
       }},
      {"gravity_and_animation",
       [](EventManager_c& m, hxMover_c*, SceneGravityObject_c* gravity) {
         m.AddHandler(new GravityHandler_c("barrel_falls", 4, gravity));
         m.AddHandler(new PlayAnimation_c("bell_rings", 4, nullptr, "bell_swing.bsa", 0, 20));
       }},
      {"empty", [](EventManager_c&, hxMover_c*, SceneGravityObject_c*) {}},
  };
  for (const Seed_t& seed : seeds)
    if (!WriteSeed(folder + "/" + seed.m_pszName, seed.m_pfnFill, mover, gravity)) {
      std::fprintf(stderr, "make_event_handler_record_seeds: cannot write %s\n", seed.m_pszName);
      return 1;
    }
  mover->Release();
  return 0;
}
