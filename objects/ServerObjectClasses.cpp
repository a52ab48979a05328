// ServerObjectClasses.cpp -- the server's object classes and their per-frame updates.
#include "objects/ServerObjectClasses.h"

#include "core/PointerArray.h"
#include "core/Profiler.h"

#include "objects/ServerMapObjects.h"
#include "objects/ServerWorld.h"

ObjectClassRegistrator_c g_ServerObjectClasses;

namespace {
ServerObject_c* ServerObjectOf(QLink_T<0>* link) {
  return static_cast<ServerObject_c*>(SceneObjectFromClassLink(link));
}

// Each object of the list in turn, every one held from before the first call to after the last:
// a call may take its own object or any other out of the list (a character that times out, its
// summons), and one taken out before its turn is skipped. All objects of a list share its world.
template <typename Visit_t, typename After_t>
void WalkHeld(QLink_T<0>* first, Visit_t visit, After_t after) {
  GrowArray_T<ServerObject_c*, 256> held;
  for (QLink_T<0>* link = first; link; link = link->m_pNext) {
    ServerObject_c* object = ServerObjectOf(link);
    object->AddRef();
    held.Push(object);
  }
  ServerWorld_c* world = held.Count() > 0 ? held[0]->m_pWorld : nullptr;
  for (ServerObject_c* object : held)
    if (object->IsLinked() && object->m_pWorld == world) visit(object);
  after();
  for (ServerObject_c* object : held) object->Release();
}

template <typename Visit_t>
void WalkHeld(QLink_T<0>* first, Visit_t visit) {
  WalkHeld(first, visit, [] {});
}

// The classes whose objects tick with the frame: characters, projectiles, attached casts, items.
class ServerObjectClass_Ticking_c : public SceneObjectClass_c {
 public:
  ServerObjectClass_Ticking_c(const char* name, int index, uint32_t flags)
      : SceneObjectClass_c(name, index, &g_ServerObjectClasses) {
    m_uFlags = flags;
  }
  void UpdateList(double timeStep, QLink_T<0>* first) override {
    WalkHeld(first, [timeStep](ServerObject_c* object) { object->Tick(timeStep); });
  }
};

// Items tick (a ground item that waits says so), and of those that wait the one that waited
// longest, the first among equals, is checked after the walk while it is still held.
class ServerObjectClass_Item_c : public SceneObjectClass_c {
 public:
  ServerObjectClass_Item_c() : SceneObjectClass_c("server_item", SERVER_CLASS_ITEM, &g_ServerObjectClasses) {}
  void UpdateList(double timeStep, QLink_T<0>* first) override {
    ServerObject_c* longest = nullptr;
    WalkHeld(
        first,
        [&](ServerObject_c* object) {
          if (!object->Tick(timeStep)) return;
          if (!longest || object->GetQueueWait() > longest->GetQueueWait()) longest = object;
        },
        [&] {
          if (longest) longest->RunQueueCheck();
        });
  }
};

// Trigger zones wait in their world's queue, which runs the longest waiting first. Every object
// of the class is a queued one (zones, traps, spawn places).
class ServerObjectClass_Trigger_c : public SceneObjectClass_c {
 public:
  ServerObjectClass_Trigger_c()
      : SceneObjectClass_c("server_trigger", SERVER_CLASS_TRIGGER, &g_ServerObjectClasses) {
    m_uFlags = SCENE_CLASS_NOT_FILED | SCENE_CLASS_NO_TILE_BOUNDS;
  }
  // Timed in its own sample of the profiler's current section.
  void UpdateList(double timeStep, QLink_T<0>* first) override {
    ProfileBegin(PROFILER_CURRENT_SECTION, kProfileTriggers);
    WalkHeld(first, [timeStep](ServerObject_c* object) {
      static_cast<ServerQueuedObject_c*>(object)->QueueForUpdate(timeStep);
    });
    ProfileEnd(PROFILER_CURRENT_SECTION);
  }
  static constexpr int kProfileTriggers = 3;
};

// Game effects are held over the update and do nothing else.
class ServerObjectClass_GameEffect_c : public SceneObjectClass_c {
 public:
  ServerObjectClass_GameEffect_c()
      : SceneObjectClass_c("server_gameeffect", SERVER_CLASS_GAMEEFFECT, &g_ServerObjectClasses) {
    m_uFlags = SCENE_CLASS_NO_TILE_BOUNDS;
  }
  void UpdateList(double, QLink_T<0>* first) override {
    WalkHeld(first, [](ServerObject_c*) {});
  }
};

// Containers, levers and movers change only through messages and scripts.
class ServerObjectClass_Still_c : public SceneObjectClass_c {
 public:
  ServerObjectClass_Still_c(const char* name, int index)
      : SceneObjectClass_c(name, index, &g_ServerObjectClasses) {}
};
}  // namespace

void ServerObjectClassesRegister() {
  if (g_ServerObjectClasses.GetClassByIndex(SERVER_CLASS_CHARACTER)) return;
  // Each class takes the registry's next index, which is its place in the enumeration.
  new ServerObjectClass_Ticking_c("server_character", g_ServerObjectClasses.NextIndex(),
                                  SCENE_CLASS_LIST_SKIP_PAUSED);
  new ServerObjectClass_Ticking_c("server_projectile", g_ServerObjectClasses.NextIndex(), 0);
  new ServerObjectClass_Ticking_c("server_attachedcast", g_ServerObjectClasses.NextIndex(),
                                  SCENE_CLASS_NO_TILE_BOUNDS);
  g_ServerObjectClasses.NextIndex();
  new ServerObjectClass_Item_c;
  g_ServerObjectClasses.NextIndex();
  new ServerObjectClass_Trigger_c;
  new ServerObjectClass_Still_c("server_container", g_ServerObjectClasses.NextIndex());
  new ServerObjectClass_Still_c("server_lever", g_ServerObjectClasses.NextIndex());
  g_ServerObjectClasses.NextIndex();
  new ServerObjectClass_GameEffect_c;
  new ServerObjectClass_Still_c("server_mover", g_ServerObjectClasses.NextIndex());
}

SceneObjectClass_c* ServerObjectClassAt(int32_t index) {
  return index >= 0 && index < SERVER_CLASS_COUNT ? g_ServerObjectClasses.GetClassByIndex(index) : nullptr;
}
