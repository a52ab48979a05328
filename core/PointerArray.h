// PointerArray.h -- growable arrays {capacity, data, count} with explicit growth rules.
//
// Elements are plain values (pointers, 32-bit values, small records, String_T records) kept in
// one block from MemAlloc. A push that fills the block doubles the capacity (from the array's
// first capacity when it is empty) until it exceeds the count, so the capacity always stays
// above the count. Removal keeps the order of the remaining elements. Arrays are not locked.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/Memory.h"

template <typename T, int kFirstCapacity>
class GrowArray_T {
  static_assert(kFirstCapacity > 0, "an array grows from a positive first capacity");
  static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>,
                "array elements are plain values");

 public:
  constexpr GrowArray_T() = default;
  GrowArray_T(const GrowArray_T&) = delete;
  GrowArray_T& operator=(const GrowArray_T&) = delete;
  ~GrowArray_T() { Free(); }

  // Appends the element and returns its index.
  int Push(const T& value) {
    const T copy = value;  // the value may live in the block that Reserve replaces
    int count = m_iCount + 1;
    if (count >= m_iCapacity) {
      int64_t capacity = m_iCapacity ? m_iCapacity : kFirstCapacity;
      while (capacity <= count) capacity *= 2;
      if (capacity > INT32_MAX) MemAllocFailed(SIZE_MAX);
      Reserve(static_cast<int>(capacity));
    }
    m_iCount = count;
    m_pData[count - 1] = copy;
    return count - 1;
  }

  // Makes room for n elements; nothing when n is not above the capacity.
  void Reserve(int n) {
    if (n <= m_iCapacity) return;
    T* data = static_cast<T*>(MemAlloc(sizeof(T) * static_cast<size_t>(n)));
    if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>) {
      if (m_iCount > 0) std::memcpy(data, m_pData, sizeof(T) * static_cast<size_t>(m_iCount));
    } else {
      for (int i = 0; i < n; ++i) new (&data[i]) T;
      for (int i = 0; i < m_iCount; ++i) data[i] = m_pData[i];
    }
    MemFree(m_pData);
    m_pData = data;
    m_iCapacity = n;
  }

  // Makes the count n: a count that reaches the capacity doubles it (from the first capacity)
  // until it exceeds the count, as Push does; elements past the old count are not written.
  void Resize(int n) {
    if (n < 0) n = 0;
    if (n >= m_iCapacity) {
      int64_t capacity = m_iCapacity ? m_iCapacity : kFirstCapacity;
      while (capacity <= n) capacity *= 2;
      if (capacity > INT32_MAX) MemAllocFailed(SIZE_MAX);
      Reserve(static_cast<int>(capacity));
    }
    m_iCount = n;
  }

  // Releases the block; capacity and count become 0.
  void Free() {
    MemFree(m_pData);
    m_pData = nullptr;
    m_iCapacity = 0;
    m_iCount = 0;
  }

  // Removes the element at the index; the elements after it move down one place.
  void RemoveAt(int index) {
    if (index < 0 || index >= m_iCount) return;
    for (int i = index + 1; i < m_iCount; ++i) m_pData[i - 1] = m_pData[i];
    --m_iCount;
  }

  // Removes the first element equal to the value; false when there is none.
  bool Remove(const T& value) {
    int index = Find(value);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  int Find(const T& value) const {
    for (int i = 0; i < m_iCount; ++i)
      if (m_pData[i] == value) return i;
    return -1;
  }

  // Forgets the elements and keeps the block.
  void Empty() { m_iCount = 0; }

  T& operator[](int index) { return m_pData[index]; }
  const T& operator[](int index) const { return m_pData[index]; }
  T* Data() { return m_pData; }
  const T* Data() const { return m_pData; }
  int Count() const { return m_iCount; }
  int Capacity() const { return m_iCapacity; }
  static constexpr int FirstCapacity() { return kFirstCapacity; }

  T* begin() { return m_pData; }
  T* end() { return m_pData + m_iCount; }
  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + m_iCount; }

 private:
  int32_t m_iCapacity = 0;
  T* m_pData = nullptr;
  int32_t m_iCount = 0;
};

// The pointer array of the engine: first capacity 1024.
template <typename T>
using PtrArray_T = GrowArray_T<T*, 1024>;

// The pointer arrays whose capacity starts at 64 (the module list).
template <typename T>
using PtrArray64_T = GrowArray_T<T*, 64>;

template <typename T>
int PtrArrayPushBack64(PtrArray64_T<T>* array, T* pointer) {
  return array->Push(pointer);
}
