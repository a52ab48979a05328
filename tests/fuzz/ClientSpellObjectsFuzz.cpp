// ClientSpellObjectsFuzz.cpp -- fuzz target: the client's stored attached effects, projectiles and
// stunts on any bytes, read with the level world that holds them, then a few frames of them.
//
// The input is a world file as tools/WorldFixtures.h writes it, whose class lists hold the objects
// of tools/ClientSpellObjectFixtures.h. Every path must end in a world whose objects run and which
// is then released (every id the objects filed leaving its table with them), or in the stream's
// error with no world left, or in a fatal error the readers are meant to give: a wrong label,
// another major version, a pointer to an object the stream never carried. A read that a fatal
// error cuts short would have ended with the process: it runs with leak detection off, and only
// an input that ends without a fatal error is read a second time with leak detection on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "scene/ModuleScene.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxProjectile.h"
#include "tests/fuzz/FuzzStoredLevel.h"
#include "tools/ClientSpellObjectFixtures.h"

namespace {

// A few frames of every object of the three classes, each held while it runs.
void RunObjects(TesselWorld_c* world) {
  for (int frame = 0; frame < 4; ++frame)
    for (const char* name : {"hx_projectile", "hx_stuntman", "hx_attachedcast"}) {
      const int index = g_SceneObjectClasses.GetClass(name)->m_iIndex;
      std::vector<SceneSpotlitObject_c*> objects;
      for (QLink_T<0>* link = world->m_apClassLists[index]; link; link = link->m_pNext)
        if (SceneSpotlitObject_c* object = SceneObjectFromClassLink(link)->GetSpotlit())
          objects.push_back(object);
      for (SceneSpotlitObject_c* object : objects) object->AddRef();
      for (SceneSpotlitObject_c* object : objects) object->UpdateInList(0.4);
      for (SceneSpotlitObject_c* object : objects) object->Release();
    }
}

// What a cut-short read made and filed outside every world.
void DestroyStrays() {
  for (ObjectIdTableKind_t kind : {OBJECT_IDS_PROJECTILES, OBJECT_IDS_ATTACHED_CASTS}) {
    std::vector<SceneObject_c*> strays;
    for (uint32_t id = 0; id < 1u << 16 && ObjectIdCount(kind) > static_cast<int32_t>(strays.size()); ++id)
      if (void* object = ObjectIdFind(kind, id))
        strays.push_back(kind == OBJECT_IDS_PROJECTILES
                             ? static_cast<SceneObject_c*>(static_cast<hxProjectile_c*>(object))
                             : static_cast<SceneObject_c*>(static_cast<hxAttachedCast_c*>(object)));
    for (SceneObject_c* object : strays) {
      if (object->m_uFlags & SCENE_OBJECT_REMOVED) continue;
      object->m_uFlags |= SCENE_OBJECT_REMOVED;
      object->Destroy();
    }
  }
  ResetObjectIdTables();
  FuzzDestroyLiveLights();
}

// One read of the input; true when a fatal error cut it short.
bool ReadOnce(const uint8_t* data, size_t size) {
  ResetObjectIdTables();
  if (FuzzStoredLevelRead(data, size, RunObjects, DestroyStrays)) return true;
  // Every object went with its world, and its id with it.
  if (ObjectIdCount(OBJECT_IDS_PROJECTILES) != 0 || ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS) != 0)
    std::abort();
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStoredWorldInstall();
    g_WarningCallbacks.Add(fuzzstream::Quiet);
    ConsoleRegisterCoreCommands();
    ClientSpellObjectFixtureStart();
    return true;
  }();
  (void)once;
  FuzzStoredWorldReadTwice(ReadOnce, data, size);
  return 0;
}
