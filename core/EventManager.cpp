// EventManager.cpp -- registering handlers and delivering events to them.
#include "core/EventManager.h"

// The handlers as they were when the walk began, in a small inline block or one from MemAlloc.
class EventManager_c::Walk_c {
 public:
  explicit Walk_c(EventManager_c* manager) : m_pManager(manager), m_iCount(manager->m_Handlers.Count()) {
    m_ppHandlers = m_iCount <= kInline
                       ? m_apInline
                       : static_cast<EventHandler_c**>(MemAlloc(sizeof(EventHandler_c*) * m_iCount));
    for (int i = 0; i < m_iCount; ++i) m_ppHandlers[i] = manager->m_Handlers[i];
    ++manager->m_iWalking;
  }
  ~Walk_c() {
    if (m_ppHandlers != m_apInline) MemFree(m_ppHandlers);
    m_pManager->EndWalk();
  }

  // The next handler of the copy that is still registered, or null at the end. Only addresses
  // are compared until a handler is found in the live array, so a handler deleted during the
  // walk is never touched.
  EventHandler_c* Next() {
    const GrowArray_T<EventHandler_c*, 64>& live = m_pManager->m_Handlers;
    while (m_iNext < m_iCount) {
      EventHandler_c* handler = m_ppHandlers[m_iNext++];
      if (m_iLive < live.Count() && live[m_iLive] == handler) {
        ++m_iLive;
        return handler;
      }
      // The array changed: look the handler up again.
      int index = live.Find(handler);
      if (index >= 0) {
        m_iLive = index + 1;
        return handler;
      }
    }
    return nullptr;
  }

 private:
  static constexpr int kInline = 64;
  EventManager_c* m_pManager;
  EventHandler_c* m_apInline[kInline];
  EventHandler_c** m_ppHandlers;
  int m_iCount;
  int m_iNext = 0;
  int m_iLive = 0;
};

EventManager_c::~EventManager_c() {
  Clear();
  m_iWalking = 0;
  FlushPending();
}

bool EventManager_c::AddHandler(EventHandler_c* handler) {
  if (!handler) return false;
  if (handler->m_pManager == this) return true;
  if (handler->m_pManager) handler->m_pManager->RemoveHandler(handler);
  m_Handlers.Push(handler);
  handler->m_pManager = this;
  return true;
}

bool EventManager_c::RemoveHandler(EventHandler_c* handler) {
  if (!handler || !m_Handlers.Remove(handler)) return false;
  if (handler->m_pManager == this) handler->m_pManager = nullptr;
  return true;
}

void EventManager_c::DeleteHandler(EventHandler_c* handler) {
  if (!handler) return;
  if (handler->m_pManager) handler->m_pManager->RemoveHandler(handler);
  if (handler->m_pOwnerList) handler->m_pOwnerList->Forget(handler);
  if (m_iWalking > 0) {
    if (m_PendingDelete.Find(handler) < 0) m_PendingDelete.Push(handler);
  } else {
    delete handler;
  }
}

bool EventManager_c::Dispatch(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) {
  bool ran = false;
  Walk_c walk(this);
  while (EventHandler_c* handler = walk.Next()) {
    if (handler->GetKind() != event.m_uKind || !StrEqual(handler->GetName(), event.m_szName)) continue;
    handler->Run(event, arguments);
    ran = true;
  }
  return ran;
}

void EventManager_c::Tick(double seconds) {
  Walk_c walk(this);
  while (EventHandler_c* handler = walk.Next()) handler->Tick(seconds);
}

void EventManager_c::Clear() {
  while (m_Handlers.Count() > 0) DeleteHandler(m_Handlers[m_Handlers.Count() - 1]);
  m_Handlers.Free();
}

void EventManager_c::EndWalk() {
  if (m_iWalking > 0) --m_iWalking;
  if (m_iWalking == 0) FlushPending();
}

void EventManager_c::FlushPending() {
  // Deleting may run handler code that deletes more; take the list one at a time.
  while (m_PendingDelete.Count() > 0) {
    EventHandler_c* handler = m_PendingDelete[m_PendingDelete.Count() - 1];
    m_PendingDelete.RemoveAt(m_PendingDelete.Count() - 1);
    delete handler;
  }
}
