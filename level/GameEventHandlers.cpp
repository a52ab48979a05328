// GameEventHandlers.cpp -- the building scripts' event handlers and their stored records.
//
// Records, in order (each after the factory's class name):
// - Door_c: label "Door_c"; state (4 bytes); the mover (a reference, -1 for none); the handler's
//   kind (u32) and name (32 bytes).
// - DoorWithFX_c: label "DoorWithFX_c"; state (4 bytes); done (1 byte); the mover; kind and name.
// - GravityHandler_c: label "GravityHandler_c"; the name as a text of at most 255 characters; the
//   gravity object (a reference); the kind (4 bytes); kind and name.
// - PlayAnimation_c: label "PlayAnimation_c"; the animation name (256 bytes); the first and the
//   last frame (4 bytes each); the mesh (a reference); kind and name.
// An object the writing stream has not carried is written as none, so a save never points at an
// object it lacks; a reader that meets a reference to an object of another class sets the
// stream's error, and the event manager drops a handler read with an error.
#include "level/GameEventHandlers.h"

#include <cstring>

#include "HXParticles/SceneFx.h"
#include "core/CurrentWorld.h"
#include "core/EventManager.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "objects/hxMover.h"
#include "scene/Animation.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"

namespace GameEventHandlers {

Door_c::Door_c(const char* event, uint32_t scope, hxMover_c* mover, int32_t state)
    : EventHandler_c(event, scope), m_pMover(mover), m_iState(state) {}

bool Door_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  if (m_pMover) m_pMover->GoToState(m_iState);
  return true;
}

DoorWithFX_c::DoorWithFX_c(const char* event, uint32_t scope, hxMover_c* mover, int32_t state)
    : EventHandler_c(event, scope), m_pMover(mover), m_iState(state) {}

bool DoorWithFX_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  if (m_bDone) return false;
  if (m_pMover) {
    m_pMover->GoToState(m_iState);
    SceneFxNewAttached("DOOR_KICK", m_pMover, 0.0, nullptr, 0);
  }
  m_bDone = 1;
  return true;
}

GravityHandler_c::GravityHandler_c(const char* event, uint32_t scope, SceneGravityObject_c* object)
    : EventHandler_c(event, scope), m_pObject(object) {}

bool GravityHandler_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  if (m_pObject) m_pObject->m_bFrozen = 0;
  return true;
}

PlayAnimation_c::PlayAnimation_c(const char* event, uint32_t scope, SceneAnimMesh_c* mesh,
                                 const char* animation, int32_t first, int32_t last)
    : EventHandler_c(event, scope),
      m_pMesh(mesh),
      m_szAnimation(animation ? animation : ""),
      m_iFirst(first),
      m_iLast(last) {}

bool PlayAnimation_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  if (!m_pMesh) return false;
  // A name of another kind (from a script or a save) cannot be made: refused, not fatal.
  Animation_c* animation = AnimationNameHasKind(m_szAnimation.Get()) ? AnimationCreate(m_szAnimation.Get()) : nullptr;
  if (!animation) return false;
  if (!m_pMesh->SetAnimation(animation, 30.0f, false)) return false;
  animation->SetPlaybackMode(3);
  animation->SetLoopRange(m_iFirst, m_iLast);
  m_pMesh->OnTransformChanged();
  if (m_pMesh->IsLinked()) WorldUpdateObject(m_pMesh);
  // Once played it goes; a manager in the middle of delivering frees it when the walk ends.
  if (EventManager_c* manager = GetManager())
    manager->DeleteHandler(this);
  else
    delete this;
  return true;
}

namespace {

// The handler's kind and its name as 32 bytes; the name read is cut at 31 characters.
void TransferHandlerPart(Serializeable_c& stream, EventHandler_c* handler) {
  uint32_t kind = handler->GetKind();
  char name[32] = {};
  StringCopyCut(name, handler->GetName());
  stream.TransferValue(kind);
  stream.Transfer(name, sizeof(name));
  if (!stream.IsReading() || stream.HasError()) return;
  name[sizeof(name) - 1] = '\0';
  handler->SetKind(kind);
  handler->SetName(name);
}

// A reference to an object of the class; a writer leaves out one the stream has not carried.
template <typename T>
void TransferObject(Serializeable_c& stream, T*& object) {
  if (!stream.IsReading() && !SerializerWrittenHolds(object)) {
    T* none = nullptr;
    SerializerTransferPointer(stream, none);
    return;
  }
  SerializerTransferPointer(stream, object);
}

template <typename T>
bool Refuse(Serializeable_c& stream, T* handler) {
  if (handler) return false;
  stream.SetError();
  return true;
}

void DoorBody(Serializeable_c& stream, Door_c*& handler) {
  if (Refuse(stream, handler)) return;
  stream.TransferLabel("Door_c");
  stream.TransferValue(handler->m_iState);
  TransferObject(stream, handler->m_pMover);
  TransferHandlerPart(stream, handler);
}

void DoorWithFXBody(Serializeable_c& stream, DoorWithFX_c*& handler) {
  if (Refuse(stream, handler)) return;
  stream.TransferLabel("DoorWithFX_c");
  stream.TransferValue(handler->m_iState);
  stream.TransferValue(handler->m_bDone);
  TransferObject(stream, handler->m_pMover);
  TransferHandlerPart(stream, handler);
}

void GravityHandlerBody(Serializeable_c& stream, GravityHandler_c*& handler) {
  if (Refuse(stream, handler)) return;
  stream.TransferLabel("GravityHandler_c");
  String_T<256> name(handler->GetName());
  stream.TransferString(name);
  TransferObject(stream, handler->m_pObject);
  uint32_t kind = handler->GetKind();
  stream.TransferValue(kind);
  if (stream.IsReading() && !stream.HasError()) {
    handler->SetName(name.Get());
    handler->SetKind(kind);
  }
  TransferHandlerPart(stream, handler);
}

void PlayAnimationBody(Serializeable_c& stream, PlayAnimation_c*& handler) {
  if (Refuse(stream, handler)) return;
  stream.TransferLabel("PlayAnimation_c");
  char animation[256] = {};
  StringCopyCut(animation, handler->m_szAnimation.Get());
  stream.Transfer(animation, sizeof(animation));
  animation[sizeof(animation) - 1] = '\0';
  if (stream.IsReading()) handler->m_szAnimation = animation;
  stream.TransferValue(handler->m_iFirst);
  stream.TransferValue(handler->m_iLast);
  TransferObject(stream, handler->m_pMesh);
  TransferHandlerPart(stream, handler);
}

SerializerInstance_c<Door_c> g_DoorSerializer("Door_c", DoorBody);
SerializerInstance_c<DoorWithFX_c> g_DoorWithFXSerializer("DoorWithFX_c", DoorWithFXBody);
SerializerInstance_c<GravityHandler_c> g_GravityHandlerSerializer("GravityHandler_c", GravityHandlerBody);
SerializerInstance_c<PlayAnimation_c> g_PlayAnimationSerializer("PlayAnimation_c", PlayAnimationBody);

}  // namespace

Serializer_c* Door_c::GetSerializer() { return &g_DoorSerializer; }
Serializer_c* DoorWithFX_c::GetSerializer() { return &g_DoorWithFXSerializer; }
Serializer_c* GravityHandler_c::GetSerializer() { return &g_GravityHandlerSerializer; }
Serializer_c* PlayAnimation_c::GetSerializer() { return &g_PlayAnimationSerializer; }

}  // namespace GameEventHandlers

BuildHandlerKind_t StringToHandler(const char* name) {
  String_T<256> bounded(name ? name : "");
  struct Row_t {
    const char* m_pszName;
    BuildHandlerKind_t m_eKind;
  };
  static constexpr Row_t kRows[] = {
      {"EVENT_HANDLER_DOOR", BUILD_HANDLER_DOOR},
      {"EVENT_HANDLER_GRAVITY", BUILD_HANDLER_GRAVITY},
      {"EVENT_HANDLER_DOOR_FX", BUILD_HANDLER_DOOR_FX},
  };
  for (const Row_t& row : kRows)
    if (std::strcmp(bounded.Get(), row.m_pszName) == 0) return row.m_eKind;
  FatalError("StringToHandler : Invalid handler name : %s", bounded.Get());
}
