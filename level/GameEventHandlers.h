// GameEventHandlers.h -- the event handlers a building script wires to named script events: a door
// sends its mover to a state, a door with an effect does so once with a kick effect, an animation
// handler plays an animation on an animated mesh once, and a gravity handler lets a held gravity
// object fall.
//
// The handlers live in the client's event manager and are saved with its script state; each
// class has a serializer under its own name, so a save is read back through the class factory.
// The objects they act on are not owned: a handler read from a save finds them among the objects
// the stream carried, and one whose object the stream does not carry (or carries as another
// class) is dropped. Main thread only.
#pragma once
#include <cstdint>

#include "core/EventHandler.h"
#include "core/String.h"

class SceneAnimMesh_c;
class SceneGravityObject_c;
class hxMover_c;

namespace GameEventHandlers {

class Door_c : public EventHandler_c {
 public:
  Door_c() : EventHandler_c("", kScriptEventKind) {}
  Door_c(const char* event, uint32_t scope, hxMover_c* mover, int32_t state);
  // Sends the mover to the state (a state the mover lacks moves nothing); true.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  Serializer_c* GetSerializer() override;

  hxMover_c* m_pMover = nullptr;
  int32_t m_iState = -1;
};

class DoorWithFX_c : public EventHandler_c {
 public:
  DoorWithFX_c() : EventHandler_c("", kScriptEventKind) {}
  DoorWithFX_c(const char* event, uint32_t scope, hxMover_c* mover, int32_t state);
  // Once: the mover goes to the state with the effect "DOOR_KICK" on it; false ever after.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  Serializer_c* GetSerializer() override;

  hxMover_c* m_pMover = nullptr;
  int32_t m_iState = -1;
  uint8_t m_bDone = 0;
};

class GravityHandler_c : public EventHandler_c {
 public:
  GravityHandler_c() : EventHandler_c("", kScriptEventKind) {}
  GravityHandler_c(const char* event, uint32_t scope, SceneGravityObject_c* object);
  // The object is no longer held: its physics runs; true.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  Serializer_c* GetSerializer() override;

  SceneGravityObject_c* m_pObject = nullptr;
};

class PlayAnimation_c : public EventHandler_c {
 public:
  PlayAnimation_c() : EventHandler_c("", kScriptEventKind) {}
  PlayAnimation_c(const char* event, uint32_t scope, SceneAnimMesh_c* mesh, const char* animation,
                  int32_t first, int32_t last);
  // Plays the animation once over the frame range on the mesh, then deletes itself through its
  // manager; false, staying registered, when the animation or the mesh is missing.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  Serializer_c* GetSerializer() override;

  SceneAnimMesh_c* m_pMesh = nullptr;
  String_T<256> m_szAnimation;
  int32_t m_iFirst = 0;
  int32_t m_iLast = 0;
};

}  // namespace GameEventHandlers

// The handler kinds of a building script's mover handlers.
enum BuildHandlerKind_t : int32_t {
  BUILD_HANDLER_DOOR = 0,
  BUILD_HANDLER_GRAVITY = 1,
  BUILD_HANDLER_DOOR_FX = 2,
};
// The kind of the handler name, compared whole (cut at 255 characters); any other name ends the
// program with "StringToHandler : Invalid handler name : %s".
BuildHandlerKind_t StringToHandler(const char* name);
