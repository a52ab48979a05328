// EventHandlerList.cpp -- an owner's handlers: kept, registered, moved and deleted together.
#include "core/EventManager.h"

#include "core/Report.h"
#include "core/ScriptSystem.h"

// Keeps one owner's handlers in a fixed array and mirrors them in an event manager. Each handler
// points back to its list, and Add and Forget keep the array and that pointer in step. Handlers
// added while the list has no manager are registered once SetOwner supplies one.
EventHandlerList_c::~EventHandlerList_c() { Clear(); }

void EventHandlerList_c::Init() {
  Clear();
  m_pManager = nullptr;
}

bool EventHandlerList_c::Add(EventHandler_c* handler) {
  if (!handler) return false;
  if (handler->m_pOwnerList == this) return true;
  if (m_iCount >= kMaxHandlers) {
    Warning("EventHandlerList_c::Add: the list holds %d handlers already, handler '%s' refused", kMaxHandlers,
            handler->GetName());
    return false;
  }
  // The old list only forgets the handler and does not delete it. The capacity check comes first,
  // so a refused handler stays with its previous owner.
  if (handler->m_pOwnerList) handler->m_pOwnerList->Forget(handler);
  m_apHandlers[m_iCount++] = handler;
  handler->m_pOwnerList = this;
  if (m_pManager) m_pManager->AddHandler(handler);
  return true;
}

void EventHandlerList_c::Delete(EventHandler_c* handler) {
  if (handler->m_pManager) {
    handler->m_pManager->DeleteHandler(handler);  // forgets it here as well
  } else {
    Forget(handler);
    delete handler;
  }
}

void EventHandlerList_c::RemoveByName(const char* name) {
  // Delete shifts the later handlers down, so the index advances only past a handler that is kept.
  for (int i = 0; i < m_iCount;) {
    if (StrEqual(m_apHandlers[i]->GetName(), name))
      Delete(m_apHandlers[i]);
    else
      ++i;
  }
}

void EventHandlerList_c::Clear() {
  while (m_iCount > 0) Delete(m_apHandlers[m_iCount - 1]);
}

void EventHandlerList_c::SetOwner(ScriptSystem_c* system) {
  EventManager_c* manager = system ? system->GetEventManager() : nullptr;
  for (int i = 0; i < m_iCount; ++i) {
    EventHandler_c* handler = m_apHandlers[i];
    // Removing first, even when the manager stays the same, moves the handler to the end of that
    // manager's order.
    if (handler->m_pManager) handler->m_pManager->RemoveHandler(handler);
    if (manager) manager->AddHandler(handler);
    handler->Attach(system);
  }
  m_pManager = manager;
}

void EventHandlerList_c::Forget(EventHandler_c* handler) {
  for (int i = 0; i < m_iCount; ++i) {
    if (m_apHandlers[i] != handler) continue;
    for (int j = i + 1; j < m_iCount; ++j) m_apHandlers[j - 1] = m_apHandlers[j];
    m_apHandlers[--m_iCount] = nullptr;
    break;
  }
  if (handler->m_pOwnerList == this) handler->m_pOwnerList = nullptr;
}
