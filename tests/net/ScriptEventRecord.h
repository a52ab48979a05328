// ScriptEventRecord.h -- a script event record of the tests: its name and its typed arguments,
// both counts equal.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "net/GameNetScriptMessages.h"

inline NetMsgScriptEvent_t MakeScriptEvent(const char* name,
                                           const std::vector<std::pair<int32_t, uint32_t>>& arguments) {
  NetMsgScriptEvent_t event = {};
  event.m_uId = NET_MSG_EVENT;
  std::strncpy(event.m_Event.m_szName, name, sizeof(event.m_Event.m_szName) - 1);
  event.m_Event.m_iArgument = -1;  // no namespace: the scripts' own handlers hear it
  event.m_iTypeCount = event.m_iValueCount = static_cast<int32_t>(arguments.size());
  for (size_t i = 0; i < arguments.size() && i < kNetMsgEventArguments; ++i) {
    event.m_aiTypes[i] = arguments[i].first;
    event.m_auValues[i] = arguments[i].second;
  }
  return event;
}
