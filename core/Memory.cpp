// Memory.cpp -- MemAlloc and MemFree over the C library's heap, with the failure handler installed.
#include "core/Memory.h"

#include <cstdlib>
#include <new>

#include "core/Report.h"
#include "core/StaticInit.h"

namespace {
void NewHandler() { MemAllocFailed(0); }

// Plain allocations (operator new) report failure through the same handler. The allocator's
// set-up is the first of the static initialisers.
struct InstallNewHandler {
  InstallNewHandler() { std::set_new_handler(NewHandler); }
};
STATIC_INIT(STATIC_INIT_ALLOCATOR) InstallNewHandler g_installNewHandler;

constexpr size_t kAlign = 16;
}  // namespace

void* MemAlloc(size_t size) {
  // glibc's malloc aligns to 16 bytes on x86-64; aligned_alloc makes that a promise everywhere.
  size_t rounded = (size + kAlign - 1) & ~(kAlign - 1);
  if (rounded == 0) rounded = kAlign;
  if (rounded < size) MemAllocFailed(size);
  void* block = std::aligned_alloc(kAlign, rounded);
  if (!block) MemAllocFailed(size);
  return block;
}

void MemFree(void* block) { std::free(block); }

void* MemRealloc(void* block, size_t size) {
  if (!block) return MemAlloc(size);
  if (size == 0) {
    MemFree(block);
    return nullptr;
  }
  void* grown = std::realloc(block, size);
  if (!grown) MemAllocFailed(size);
  if ((reinterpret_cast<uintptr_t>(grown) & (kAlign - 1)) != 0) {
    // Not expected from glibc, but the promise is 16 bytes: move the block to an aligned one.
    void* aligned = MemAlloc(size);
    __builtin_memcpy(aligned, grown, size);
    std::free(grown);
    grown = aligned;
  }
  return grown;
}

void MemAllocFailed(size_t size) {
  FatalError("Can't allocate additional %u bytes", static_cast<unsigned>(size));
}
