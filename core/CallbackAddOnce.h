// CallbackAddOnce.h -- adding a function to a callback list only when the list lacks it.
//
// A handler that must run once per pass (a table's reload) is never listed twice; and since any
// Add ends the pass that is running, a loader run from a reload pass must not add itself again.
#pragma once
#include "core/Callbacker.h"

template <typename T>
bool CallbackListed(const CallbackerBase_T<T>& list, typename CallbackerBase_T<T>::Function_t function) {
  for (auto* node = list.GetHead(); node; node = node->m_pNext)
    if (node->m_pFunction == function) return true;
  return false;
}

// Adds the function unless it is listed; true when it was added.
template <typename T>
bool CallbackAddOnce(CallbackerBase_T<T>& list, typename CallbackerBase_T<T>::Function_t function) {
  if (CallbackListed(list, function)) return false;
  list.Add(function);
  return true;
}
