// LuaFuncArgs.h -- the typed argument list of a script call: up to eight owned elements.
//
// An event or a script call carries its arguments as a small array of typed elements, each able
// to copy itself and to push its value onto an interpreter state. The list owns its elements:
// copying the list clones them, clearing or destroying it frees them. Elements come from
// MemAlloc. The character kinds are pushed as light user data holding the object's address.
#pragma once
#include <cstddef>

#include "core/Memory.h"

class LuaStateMachine_c;
class rpgCharacter_c;
class NPC_c;

// One argument of a script call.
struct Element_t {
  virtual ~Element_t() = default;
  virtual Element_t* Clone() const = 0;
  virtual void Push(LuaStateMachine_c* machine) const = 0;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// An argument of one kind. int and float go to the script as numbers (32-bit floats), bool as a
// boolean, the character pointers as light user data.
template <typename T>
struct ElementTyped_t : Element_t {
  explicit ElementTyped_t(T value) : m_Value(value) {}
  Element_t* Clone() const override { return new ElementTyped_t(m_Value); }
  void Push(LuaStateMachine_c* machine) const override;

  T m_Value;
};

template <>
void ElementTyped_t<int>::Push(LuaStateMachine_c* machine) const;
template <>
void ElementTyped_t<float>::Push(LuaStateMachine_c* machine) const;
template <>
void ElementTyped_t<bool>::Push(LuaStateMachine_c* machine) const;
template <>
void ElementTyped_t<rpgCharacter_c*>::Push(LuaStateMachine_c* machine) const;
template <>
void ElementTyped_t<NPC_c*>::Push(LuaStateMachine_c* machine) const;

// How a list makes copies of its elements and frees them.
template <typename Element_tt>
struct MultiTypeArray_AllocTraits_T {
  static Element_tt* Clone(const Element_tt* element) { return element->Clone(); }
  static void Free(Element_tt* element) { delete element; }
};

// A fixed array of up to N typed elements and a count. With kOwns set the array owns its
// elements; otherwise it only points at them.
template <int N, int kOwns, typename Derived_t, template <typename> class Alloc_T>
class MultiTypeArray_T {
  using Alloc_t = Alloc_T<Element_t>;

 public:
  MultiTypeArray_T() = default;
  MultiTypeArray_T(const MultiTypeArray_T& other) { CopyFrom(other); }
  MultiTypeArray_T& operator=(const MultiTypeArray_T& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  ~MultiTypeArray_T() { Clear(); }

  // Appends an element; false when the list is full, and the element then stays the caller's.
  bool Add(Element_t* element) {
    if (!element || m_iCount >= N) return false;
    m_apElements[m_iCount++] = element;
    return true;
  }

  template <typename T>
  bool AddValue(T value) {
    if (m_iCount >= N) return false;
    m_apElements[m_iCount++] = new ElementTyped_t<T>(value);
    return true;
  }
  bool AddInt(int value) { return AddValue<int>(value); }
  bool AddFloat(float value) { return AddValue<float>(value); }
  bool AddBool(bool value) { return AddValue<bool>(value); }
  bool AddRpgCharacter(rpgCharacter_c* character) { return AddValue<rpgCharacter_c*>(character); }
  bool AddNPC(NPC_c* character) { return AddValue<NPC_c*>(character); }

  void Clear() {
    if (kOwns)
      for (int i = 0; i < m_iCount; ++i) Alloc_t::Free(m_apElements[i]);
    for (int i = 0; i < m_iCount; ++i) m_apElements[i] = nullptr;
    m_iCount = 0;
  }

  int GetCount() const { return m_iCount; }
  bool IsEmpty() const { return m_iCount == 0; }
  bool IsFull() const { return m_iCount >= N; }
  static constexpr int Capacity() { return N; }
  // The element at the index, or null outside the list.
  Element_t* GetElement(int index) const {
    return index >= 0 && index < N && index < m_iCount ? m_apElements[index] : nullptr;
  }

  // Pushes every element in order; returns how many were pushed.
  int PushAll(LuaStateMachine_c* machine) const {
    for (int i = 0; i < m_iCount; ++i) m_apElements[i]->Push(machine);
    return m_iCount;
  }

 private:
  void CopyFrom(const MultiTypeArray_T& other) {
    for (int i = 0; i < other.m_iCount; ++i)
      m_apElements[i] = kOwns ? Alloc_t::Clone(other.m_apElements[i]) : other.m_apElements[i];
    m_iCount = other.m_iCount;
  }

  Element_t* m_apElements[N] = {};
  int m_iCount = 0;
};

// The argument list of a script call or an event.
class LuaFuncArgs_c : public MultiTypeArray_T<8, 1, LuaFuncArgs_c, MultiTypeArray_AllocTraits_T> {};
