// EventManager.h -- the handlers of one script system, and the owner-side lists that feed it.
//
// The manager keeps the registered handlers in order and delivers an event to every one of the
// event's name and kind. Handlers may add, remove and delete handlers while an event is being
// delivered: the delivery walks a copy of the array taken when it began, runs only the handlers
// still registered, and a handler deleted through the manager during the walk is freed only when
// the outermost walk has ended. Main thread only.
#pragma once
#include <cstdint>

#include "core/EventHandler.h"
#include "core/PointerArray.h"

class EventManager_c {
 public:
  EventManager_c() = default;
  // Deletes every handler still registered.
  ~EventManager_c();
  EventManager_c(const EventManager_c&) = delete;
  EventManager_c& operator=(const EventManager_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // Appends the handler (a handler of another manager moves here); true.
  bool AddHandler(EventHandler_c* handler);
  // Removes the handler, keeping the order of the rest; false when it is not registered here.
  bool RemoveHandler(EventHandler_c* handler);
  // Unregisters the handler, takes it out of its owner list and deletes it, or, during a walk,
  // as soon as the walk has ended.
  void DeleteHandler(EventHandler_c* handler);
  // Runs every handler of the event's name and kind, in order; true when any ran.
  bool Dispatch(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments);
  // Ticks every handler in order.
  void Tick(double seconds);
  // Deletes every handler and empties the array.
  void Clear();
  // The handlers that have a serializer, as owning pointers. Reading replaces every handler
  // with the ones read and attaches each to the system.
  void Transfer(Serializeable_c& stream, ScriptSystem_c* system);

  int GetCount() const { return m_Handlers.Count(); }
  EventHandler_c* GetHandler(int index) const {
    return index >= 0 && index < m_Handlers.Count() ? m_Handlers[index] : nullptr;
  }
  bool IsWalking() const { return m_iWalking > 0; }

 private:
  // A walk over the handlers as they were when it began; visits those still registered.
  class Walk_c;
  void EndWalk();
  void FlushPending();

  GrowArray_T<EventHandler_c*, 64> m_Handlers;
  GrowArray_T<EventHandler_c*, 16> m_PendingDelete;
  int m_iWalking = 0;
};

// Up to 32 handlers of one owner (a character, a door, a brain), registered in one manager.
class EventHandlerList_c {
 public:
  static constexpr int kMaxHandlers = 32;

  EventHandlerList_c() = default;
  // Unregisters and deletes every handler it still holds.
  ~EventHandlerList_c();
  EventHandlerList_c(const EventHandlerList_c&) = delete;
  EventHandlerList_c& operator=(const EventHandlerList_c&) = delete;

  // No manager and no handlers (handlers still held are deleted first).
  void Init();
  // Registers the handler in the list's manager (when there is one) and keeps it. A full list
  // refuses it with a warning and false; the handler then stays the caller's.
  bool Add(EventHandler_c* handler);
  // Unregisters, deletes and removes every handler of that event name, keeping the others' order.
  void RemoveByName(const char* name);
  // Unregisters and deletes every handler.
  void Clear();
  // Moves every handler from the old manager to the system's (none for null) and attaches each
  // to the system.
  void SetOwner(ScriptSystem_c* system);

  int GetCount() const { return m_iCount; }
  EventHandler_c* GetHandler(int index) const {
    return index >= 0 && index < m_iCount ? m_apHandlers[index] : nullptr;
  }
  EventManager_c* GetManager() const { return m_pManager; }

 private:
  friend class EventHandler_c;
  friend class EventManager_c;
  // Drops the handler from the array (it is being deleted elsewhere).
  void Forget(EventHandler_c* handler);
  void Delete(EventHandler_c* handler);

  EventManager_c* m_pManager = nullptr;
  EventHandler_c* m_apHandlers[kMaxHandlers] = {};
  int m_iCount = 0;
};
