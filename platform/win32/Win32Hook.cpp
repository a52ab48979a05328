// Win32Hook.cpp -- the chain of low-level keyboard hooks.
#include "platform/win32/Win32Hook.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Win32WindowRecord.h"

namespace {
// Keeps the hooks in a vector and runs them as a chain driven by the hooks themselves.
// Win32RunKeyboardHooks starts the newest, and an older one runs only if the hook before it calls
// CallNextHookEx, which finds its place from g_running.
struct Hook_t {
  HHOOK m_hHook;
  HOOKPROC m_pfnProc;
};

std::vector<Hook_t> g_hooks;  // newest first
uintptr_t g_nextHook = 0x20010;
// The position in g_hooks of the hook that runs now, for CallNextHookEx.
size_t g_running = 0;
bool g_bRunning = false;

LRESULT RunFrom(size_t index, int code, WPARAM wParam, LPARAM lParam) {
  if (index >= g_hooks.size()) return 0;
  // Calls nest: with two hooks, the first passes on to index 1 from inside its own call, so the
  // position is restored for the code that continues after it returns.
  size_t outer = g_running;
  bool wasRunning = g_bRunning;
  g_running = index;
  g_bRunning = true;
  LRESULT result = g_hooks[index].m_pfnProc(code, wParam, lParam);
  g_running = outer;
  g_bRunning = wasRunning;
  return result;
}
}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE, DWORD) {
  if (idHook != WH_KEYBOARD_LL || !procedure) return nullptr;
  HHOOK hook = reinterpret_cast<HHOOK>(g_nextHook);
  g_nextHook += 0x10;
  g_hooks.insert(g_hooks.begin(), {hook, procedure});
  return hook;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  // Outside a running hook there is no position to go on from.
  if (!g_bRunning) return 0;
  return RunFrom(g_running + 1, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto it =
      std::find_if(g_hooks.begin(), g_hooks.end(), [hook](const Hook_t& h) { return h.m_hHook == hook; });
  if (it == g_hooks.end()) return FALSE;
  g_hooks.erase(it);
  return TRUE;
}

bool Win32RunKeyboardHooks(WPARAM message, KBDLLHOOKSTRUCT* event) {
  if (g_hooks.empty()) return false;
  return RunFrom(0, HC_ACTION, message, reinterpret_cast<LPARAM>(event)) != 0;
}

void Win32ResetHooks() {
  // g_nextHook is not reset, so a handle from before cannot match a hook set later.
  g_hooks.clear();
  g_bRunning = false;
  g_running = 0;
}
