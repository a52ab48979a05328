// MemPoolObject.h -- the root of every AI object: it names its kind and lives in the AI pools.
//
// Brains, behaviours, perceptions and brain sets are made in large numbers (every prototype is
// cloned for every character), so their memory comes from the AI pools, the heap only when a pool
// is full or missing; deleting one gives the memory back where it came from, found by address.
#pragma once
#include <cstddef>
#include <new>

#include "ai/AIPools.h"

namespace mem {
class Object_i {
 public:
  virtual ~Object_i() = default;
  // Writes the kind's name ("perception", "behavior", "brain"; nothing for a brain set) into the
  // buffer of that many bytes, cut to fit.
  virtual void GetTypeName(char* buffer, size_t size) const = 0;
};
}  // namespace mem

namespace ai {
struct MemPoolObject_c : public mem::Object_i {
  void GetTypeName(char* buffer, size_t size) const override {
    if (size) buffer[0] = 0;
  }

  static void* operator new(size_t size) { return AIAlloc(size); }
  static void operator delete(void* block) { AIFree(block); }
  // The form the brain-script words use: null when neither the pools nor the heap hold the
  // object, which the word then refuses.
  static void* operator new(size_t size, const std::nothrow_t&) noexcept { return AIAlloc(size); }
  static void operator delete(void* block, const std::nothrow_t&) noexcept { AIFree(block); }
};

// Copies the name into the buffer of that many bytes, cut to fit.
void CopyTypeName(const char* name, char* buffer, size_t size);
}  // namespace ai
