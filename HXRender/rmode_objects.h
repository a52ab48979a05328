// rmode_objects.h -- render objects: everything that owns device resources, on one global list.
//
// Each texture, target, buffer, shader, declaration, material, mesh and font derives from
// RenderObject_c. The device is never reset in place: before it is released every object drops
// its device resources (DeviceLost), and once the new device exists every object builds them
// again from what it keeps (DeviceFound), targets and dynamic buffers first. New objects enter at
// the head of the list, so within one priority the newest is restored first. Objects come from
// MemAlloc; the last Release destroys one at once. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class RenderObject_c {
 public:
  // Count 1, priority 0, linked at the head of the list.
  RenderObject_c();
  virtual ~RenderObject_c();
  RenderObject_c(const RenderObject_c&) = delete;
  RenderObject_c& operator=(const RenderObject_c&) = delete;

  // Releases every device resource the object holds; the object stays a shell that can come back.
  virtual void DeviceLost() = 0;
  // Builds the device resources again; nothing while they exist.
  virtual void DeviceFound() = 0;
  // Drops references to other render objects before the final shutdown.
  virtual void Unload() {}
  // Deletes the object; the destructor unlinks it.
  virtual void Destroy() { delete this; }

  int32_t AddRef() { return ++m_iRefCount; }
  // At 0 calls Destroy and returns 0.
  int32_t Release();

  int32_t GetRefCount() const { return m_iRefCount; }
  int32_t GetRestorePriority() const { return m_iRestorePriority; }
  RenderObject_c* GetNext() const { return m_pNext; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  // Negative priorities are restored before all others.
  int32_t m_iRestorePriority = 0;

 private:
  friend void RenderFreeAllObjects();

  RenderObject_c* m_pNext = nullptr;
  RenderObject_c* m_pPrev = nullptr;
  int32_t m_iRefCount = 1;
};

// Release as a free function; a null object is ignored.
int32_t RenderObjectRelease(RenderObject_c* object);

// The head of the render-object list and the number of live objects.
RenderObject_c* RenderGetFirstObject();
int RenderGetObjectCount();

// With a device: stops the background load queue, calls DeviceLost on every object in list order
// and frees the frame limiter's queries.
void RenderReleaseDeviceResources();
// On a new device: the gamma ramp (forced), DeviceFound on the negative priorities and then on the
// rest with the progress bar counting every object once, the state cache sent in full, and every
// stream, index, texture, declaration and shader binding forgotten.
void RenderRestoreDeviceResources();
// Shutdown: Unload on every object, then every object destroyed whatever references remain.
void RenderFreeAllObjects();
