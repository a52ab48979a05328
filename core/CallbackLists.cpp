// CallbackLists.cpp -- the engine's callback lists and their clear-all.
#include "core/CallbackLists.h"

// constexpr constructors make these constant-initialised: usable from any static constructor.
constinit Callbacker_T<MessageData_s> g_WindowMessageCallbacks;
constinit Callbacker_T<MessageData_s> g_KeyMessageCallbacks;
constinit Callbacker_T<MessageData_s> g_MouseMessageCallbacks;
constinit Callbacker_T<int> g_CommandCallbacks;
constinit Callbacker_T<int> g_InitMenuCallbacks;
constinit Callbacker_T<MessageData_s> g_AppMessageCallbacks;
constinit Callbacker_T<bool> g_ActivateCallbacks;
constinit Callbacker_T<void> g_ResizeCallbacks;
constinit Callbacker_T<MessageData_s> g_VideoModeCallbacks;
constinit Callbacker_T<void> g_FrameCallbacks;
constinit Callbacker_T<void> g_IdleCallbacks;
constinit Callbacker_T<const char*> g_FileReadErrorCallbacks;
constinit Callbacker_T<const char*> g_FolderScanCallbacks;
constinit Callbacker_T<const char*> g_ResourceLoadCallbacks;
constinit Callbacker_T<const char*> g_WarningCallbacks;
constinit Callbacker_T<const char*> g_FileReloadCallbacks;
constinit Callbacker_T<void> g_ScenePreUpdateCallbacks;
constinit Callbacker_T<void> g_ScenePostUpdateCallbacks;
constinit Callbacker_T<void> g_WorldRenderCallbacks;

namespace {
constexpr int kMaxChainClears = 8;
ChainClearFunction_t g_chainClears[kMaxChainClears];
// Zero before any constructor runs, so static constructors in other files can register their
// chains.
int g_chainClearCount = 0;
}  // namespace

// Called from inside one of these callbacks it does nothing, since a running list is not run
// again.
void NotifyResourceLoad(const char* fileName) { g_ResourceLoadCallbacks.Run(fileName); }

// Registering the same function again is harmless: it is found and not stored twice. The table
// keeps up to eight distinct functions.
void CallbackListsAddChainClear(ChainClearFunction_t clear) {
  for (int i = 0; i < g_chainClearCount; ++i)
    if (g_chainClears[i] == clear) return;
  if (g_chainClearCount < kMaxChainClears) g_chainClears[g_chainClearCount++] = clear;
}

// Each list is named by hand, so a new global list needs its own line here. Clear also sets the
// stop flag: when a callback calls this, the run it belongs to ends once that callback returns.
void CallbackListsClearAll() {
  g_WindowMessageCallbacks.Clear();
  g_KeyMessageCallbacks.Clear();
  g_MouseMessageCallbacks.Clear();
  g_CommandCallbacks.Clear();
  g_InitMenuCallbacks.Clear();
  g_AppMessageCallbacks.Clear();
  g_ActivateCallbacks.Clear();
  g_ResizeCallbacks.Clear();
  g_VideoModeCallbacks.Clear();
  g_FrameCallbacks.Clear();
  g_IdleCallbacks.Clear();
  g_FileReadErrorCallbacks.Clear();
  g_FolderScanCallbacks.Clear();
  g_ResourceLoadCallbacks.Clear();
  g_WarningCallbacks.Clear();
  g_FileReloadCallbacks.Clear();
  g_ScenePreUpdateCallbacks.Clear();
  g_ScenePostUpdateCallbacks.Clear();
  g_WorldRenderCallbacks.Clear();
  // Runs in order of registration, after the lists are empty. The table itself is kept, so a
  // second call runs the same functions again and they must cope with an already empty chain.
  for (int i = 0; i < g_chainClearCount; ++i) g_chainClears[i]();
}
