// CamCtl.h -- the base of the camera controllers: what turns input or a followed object into a
// camera pose once per frame.
//
// A controller belongs to one camera (Camera_c::SetController), which deletes it with its next
// controller or with itself; only the current camera runs its controller, and only while the
// game's window is active (or the game runs inside a parent window). Main thread only.
#pragma once
#include "core/Memory.h"

class Camera_c;
class Serializeable_c;
class Serializer_c;
struct SerializerClass_t;

class CamCtl_c {
 public:
  // Created now by the engine clock, no camera, speed 1.
  CamCtl_c();
  virtual ~CamCtl_c() = default;
  // One step of the controller; nothing in the base.
  virtual void Update(double dt) {}
  // Takes the controller's state from the camera's current pose; nothing in the base.
  virtual void Activate() {}
  // The point the controller looks at or follows; false (nothing written) in the base.
  virtual bool GetTargetPoint(float* out) { return false; }
  // The factory of the controller's class.
  virtual Serializer_c* GetSerializer() = 0;
  // Stores the driven camera (Camera_c::SetController calls it); a kind may do more.
  virtual void SetCamera(Camera_c* camera) { m_pCamera = camera; }

  Camera_c* GetCamera() const { return m_pCamera; }
  // The camera's per-frame call: Update(dt) when the controller has a camera and the game's
  // window is the active one (or the game runs inside a parent window).
  void RunUpdate(double dt);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  double m_dCreated;
  Camera_c* m_pCamera = nullptr;
  float m_fSpeed = 1.0f;
};

// The tail of every controller's stored body: the label "CamCtl_c", the speed, the creation time.
void CamCtlSerializeBase(Serializeable_c& stream, CamCtl_c* controller);
// An owning controller pointer: null as -1 and "just a pointer", else through its class's
// factory. Reading makes the controller the stream names.
void CamCtlTransferPointer(Serializeable_c& stream, CamCtl_c*& controller);
// A pointer the stream refers to by id (a callback or its user data, bound from outside the
// file): read, it is kept only when its entry was bound as the given tag's class; any other
// object is the stream's error and gives null, so a stream never makes a call of something else.
void* CamCtlTransferBound(Serializeable_c& stream, void* pointer, const SerializerClass_t* tag);
