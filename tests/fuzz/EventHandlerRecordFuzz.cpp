// EventHandlerRecordFuzz.cpp -- fuzz target: the building handlers' stored records read back
// through the class factories into a client's event manager.
//
// The input is a stream file: the registry (its list binds a mover and a held gravity object that
// exist outside the file, as a saved game binds the world's), then an event manager's handler
// list. Every input must end in the stream's error, in one of the fatal errors the stream readers
// are meant to give, or in a list of handlers that each run on a probe event without harm; a
// handler whose record is damaged is dropped, and nothing read may leak.
#include <cstdint>

#include "core/EventManager.h"
#include "core/File.h"
#include "core/Serializer.h"
#include "level/GameEventHandlers.h"
#include "objects/hxMover.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The objects outside the file: a mover with two states and a held gravity object, bound in
  // this order, as the seeds' writer bound them.
  static hxMover_c* s_pMover = nullptr;
  static SceneGravityObject_c* s_pGravity = nullptr;
  static bool once = [] {
    FuzzStreamReadInstall();
    // The classes the two objects are made in.
    SceneGravityObjectsCreate();
    new SceneObjectClass_Mesh_c("hx_mover", 20, &g_SceneObjectClasses);
    new SceneObjectClass_Gravity_c(21, &g_SceneObjectClasses);
    s_pMover = new hxMover_c(nullptr);
    s_pMover->AddState(D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR4(0, 0, 0, 1));
    s_pMover->AddState(D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR4(0, 2, 0, 1));
    // Kept for the process: its pool's delete is the world's.
    s_pGravity = new SceneGravityObject_c(nullptr, true);
    return true;
  }();
  (void)once;
  SerializerRegisteredFree();
  SerializerRegisterObject(s_pMover);
  SerializerRegisterObject(s_pGravity);
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* manager = new EventManager_c;
  auto* file = new FuzzInputFile_c("handlers.sav", data, size);
  auto* stream = new Readable_c(file, 0x10000);
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, true);
      manager->Transfer(*stream, nullptr);
    }
    g_bFuzzStreamArmed = false;
  } else {
    g_bFuzzStreamArmed = false;
    FuzzStreamReadKeepNoted();
  }
  delete stream;
  delete file;
  // Whatever came back runs: doors move the mover (or nothing for a state it lacks), the gravity
  // handler lets the object go.
  for (int i = 0; i < manager->GetCount(); ++i) {
    EventHandler_c* handler = manager->GetHandler(i);
    manager->Dispatch(ScriptEventMake(handler->GetName(), handler->GetKind()), nullptr);
  }
  s_pMover->Update(10.0);
  s_pMover->SetStateImmediate(0);
  s_pGravity->m_bFrozen = 1;
  delete manager;
  SerializerRegisteredFree();
  SerializerReset();
  return 0;
}
