// Callbacker.h -- lists of plain callback functions, run in order, never re-entered.
//
// Adding or removing a callback (or a callback setting the stop flag) ends the current run after
// the callback that did it; a list that is running is not run again. Lists are used on the main
// thread only. Nodes come from MemAlloc.
#pragma once
#include <cstdint>

#include "core/Memory.h"

template <typename T>
struct CallbackerTraits_T {
  using Function_t = void (*)(T);
};
template <>
struct CallbackerTraits_T<void> {
  using Function_t = void (*)();
};

template <typename T>
class CallbackerBase_T {
 public:
  using Function_t = typename CallbackerTraits_T<T>::Function_t;

  struct Node_t {
    Function_t m_pFunction;
    uint8_t m_bStopAfter;
    Node_t* m_pNext;
    Node_t* m_pPrev;
  };

  constexpr CallbackerBase_T() = default;
  CallbackerBase_T(const CallbackerBase_T&) = delete;
  CallbackerBase_T& operator=(const CallbackerBase_T&) = delete;
  virtual ~CallbackerBase_T() { Clear(); }

  void Add(Function_t function, bool atFront = false, uint8_t stopAfter = 0) {
    m_bStop = 1;
    auto* node = static_cast<Node_t*>(MemAlloc(sizeof(Node_t)));
    node->m_pFunction = function;
    node->m_bStopAfter = stopAfter;
    node->m_pNext = nullptr;
    node->m_pPrev = nullptr;
    if (!m_pHead) {
      m_pHead = node;
    } else if (atFront) {
      node->m_pNext = m_pHead;
      m_pHead->m_pPrev = node;
      m_pHead = node;
    } else {
      Node_t* last = m_pHead;
      while (last->m_pNext) last = last->m_pNext;
      last->m_pNext = node;
      node->m_pPrev = last;
    }
  }

  void Unregister(Function_t function) {
    m_bStop = 1;
    for (Node_t* node = m_pHead; node; node = node->m_pNext) {
      if (node->m_pFunction != function) continue;
      if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
      else m_pHead = node->m_pNext;
      if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
      MemFree(node);
      return;
    }
  }

  // Empties the list: sets the stop flag, frees the node chain and clears the head.
  void Clear() {
    m_bStop = 1;
    if (m_pHead) CallbackChainDelete(m_pHead);
  }

  // Frees a node and every node after it, and cuts the link from its predecessor.
  void CallbackChainDelete(Node_t* first) {
    if (!first) return;
    if (first->m_pPrev) first->m_pPrev->m_pNext = nullptr;
    else if (m_pHead == first) m_pHead = nullptr;
    while (first) {
      Node_t* next = first->m_pNext;
      MemFree(first);
      first = next;
    }
  }

  void Stop() { m_bStop = 1; }
  bool IsRunning() const { return m_bRunning != 0; }
  bool IsEmpty() const { return m_pHead == nullptr; }
  Node_t* GetHead() const { return m_pHead; }

  int Count() const {
    int n = 0;
    for (Node_t* node = m_pHead; node; node = node->m_pNext) ++n;
    return n;
  }

 protected:
  // A callback may change the list; the stop flag ends the walk before a freed node is reached.
  template <typename... Args>
  void RunWith(Args&&... args) {
    if (m_bRunning) return;
    m_bStop = 0;
    m_bRunning = 1;
    for (Node_t* node = m_pHead; node;) {
      Node_t* next = node->m_pNext;
      uint8_t stopAfter = node->m_bStopAfter;
      node->m_pFunction(args...);
      if (m_bStop || stopAfter) break;
      node = next;
    }
    m_bRunning = 0;
  }

  Node_t* m_pHead = nullptr;
  uint8_t m_bStop = 0;
  uint8_t m_bRunning = 0;
};

template <typename T>
class Callbacker_T : public CallbackerBase_T<T> {
 public:
  constexpr Callbacker_T() = default;
  void Run(T argument) { this->RunWith(argument); }
};

template <>
class Callbacker_T<void> : public CallbackerBase_T<void> {
 public:
  constexpr Callbacker_T() = default;
  void Run() { RunWith(); }
};
