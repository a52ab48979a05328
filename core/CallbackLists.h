// CallbackLists.h -- the engine's callback lists, one static object each.
#pragma once
#include "core/Callbacker.h"
#include "platform/win32/Win32Types.h"

// A window message as the lists carry it: the message, its wParam and its lParam.
struct MessageData_s {
  UINT m_uMessage;
  WPARAM m_wParam;
  LPARAM m_lParam;
};

extern Callbacker_T<MessageData_s> g_WindowMessageCallbacks;
extern Callbacker_T<MessageData_s> g_KeyMessageCallbacks;
extern Callbacker_T<MessageData_s> g_MouseMessageCallbacks;
extern Callbacker_T<int> g_CommandCallbacks;
extern Callbacker_T<int> g_InitMenuCallbacks;
extern Callbacker_T<MessageData_s> g_AppMessageCallbacks;
extern Callbacker_T<bool> g_ActivateCallbacks;
extern Callbacker_T<void> g_ResizeCallbacks;
extern Callbacker_T<MessageData_s> g_VideoModeCallbacks;
extern Callbacker_T<void> g_FrameCallbacks;
extern Callbacker_T<void> g_IdleCallbacks;
extern Callbacker_T<const char*> g_FileReadErrorCallbacks;
extern Callbacker_T<const char*> g_FolderScanCallbacks;
extern Callbacker_T<const char*> g_ResourceLoadCallbacks;
extern Callbacker_T<const char*> g_WarningCallbacks;
extern Callbacker_T<const char*> g_FileReloadCallbacks;
extern Callbacker_T<void> g_ScenePreUpdateCallbacks;
extern Callbacker_T<void> g_ScenePostUpdateCallbacks;
extern Callbacker_T<void> g_WorldRenderCallbacks;

// Runs g_ResourceLoadCallbacks with the file name.
void NotifyResourceLoad(const char* fileName);

// Empties every list above, and the other global chains that register themselves here
// (the named random generators and the serializer factories), at the close of the main window.
void CallbackListsClearAll();

// Owners of other global chains (random generators, serializer factories) add the function that
// empties their chain; CallbackListsClearAll calls each once.
using ChainClearFunction_t = void (*)();
void CallbackListsAddChainClear(ChainClearFunction_t clear);
