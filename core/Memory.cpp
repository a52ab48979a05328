// Memory.cpp -- MemAlloc and MemFree over the C library's heap; operator new and delete over them
// outside address-checked builds.
#include "core/Memory.h"

#include <cstdlib>
#include <new>

#include "core/Report.h"

// An address-checked build leaves the global operators to the checker: its own operator new and
// delete are what let it report a block released by the wrong form (new[] by delete, a malloc'd
// block by delete, a sized delete of another size). Its report of a request that cannot be met
// names the size, as MemAllocFailed does.
#if defined(__SANITIZE_ADDRESS__)
#define MORQUIST_CHECKER_OPERATORS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORQUIST_CHECKER_OPERATORS 1
#endif
#endif

namespace {
constexpr size_t kAlign = 16;
}  // namespace

#if !defined(MORQUIST_CHECKER_OPERATORS)
namespace {
void* AlignedAlloc(size_t size, size_t alignment) {
  if (alignment <= kAlign) return MemAlloc(size);
  size_t rounded = (size + alignment - 1) & ~(alignment - 1);
  void* block = rounded >= size ? std::aligned_alloc(alignment, rounded ? rounded : alignment) : nullptr;
  if (!block) MemAllocFailed(size);
  return block;
}
}  // namespace

// Plain allocations (operator new in every form, the outside libraries' among them) are MemAlloc's
// too, so a request that cannot be met ends the program with its own size; every release form is
// MemFree. All of them are replaced together: a block of one form may be released by another.
void* operator new(size_t size) { return MemAlloc(size); }
void* operator new[](size_t size) { return MemAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return MemAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return MemAlloc(size); }
void* operator new(size_t size, std::align_val_t alignment) {
  return AlignedAlloc(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AlignedAlloc(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AlignedAlloc(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AlignedAlloc(size, static_cast<size_t>(alignment));
}
void operator delete(void* block) noexcept { MemFree(block); }
void operator delete[](void* block) noexcept { MemFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { MemFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { MemFree(block); }
void operator delete(void* block, size_t) noexcept { MemFree(block); }
void operator delete[](void* block, size_t) noexcept { MemFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { MemFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { MemFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { MemFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { MemFree(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { MemFree(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { MemFree(block); }
#endif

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

void MemAllocFailed(size_t size) { FatalError("Can't allocate additional %zu bytes", size); }
