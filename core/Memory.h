// Memory.h -- the one allocation and release pair of the program, and the reference-counted root.
//
// Every block is 16-byte aligned, so vector data can live in any object. MemAlloc never returns
// null: a request that cannot be met ends the program through FatalError. Any thread may call
// these. Reference counts of ComObject_c are plain integers, used on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>

void* MemAlloc(size_t size);
void MemFree(void* block);
void* MemRealloc(void* block, size_t size);

// The allocation-failure handler: FatalError "Can't allocate additional %u bytes".
[[noreturn]] void MemAllocFailed(size_t size);

// Root of the reference-counted engine objects. The creator holds the first reference.
class ComObject_c {
 public:
  ComObject_c() = default;
  ComObject_c(const ComObject_c&) : m_uRefCount(1) {}
  ComObject_c& operator=(const ComObject_c&) { return *this; }
  virtual ~ComObject_c() = default;

  // Virtual slot 1: deletes the object through its deleting destructor. Classes that give their
  // memory back elsewhere (a pool) override it.
  virtual void Destroy() { delete this; }
  // Destroy on a pointer that may be null: a null object does nothing.
  static void Destroy(ComObject_c* object) {
    if (object) object->Destroy();
  }

  void AddRef() { ++m_uRefCount; }
  // Lowers the count; at zero the object is destroyed at once. Returns the new count.
  uint32_t Release() {
    uint32_t count = --m_uRefCount;
    if (count == 0) Destroy();
    return count;
  }
  uint32_t GetRefCount() const { return m_uRefCount; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  uint32_t m_uRefCount = 1;
};
