// ModuleUI.cpp -- the user-interface module's start and stop: the mouse pointer and the cursor
// hook of the main window.
#include "gameui/ModuleUI.h"

#include "core/WinEntry.h"
#include "gameui/DemoOptionsFrame.h"
#include "gameui/DialogWindow.h"
#include "ui/ModuleFrames.h"
#include "ui/UIMousePointer.h"

namespace {
ModuleUI_c g_ModuleUI;
}  // namespace

ModuleUI_c* GetModuleUI() { return &g_ModuleUI; }

Module_c** ModuleUI_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFrames(), nullptr};
  return dependencies;
}

bool ModuleUI_c::Init() {
  g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  g_pUIMousePointer->ShowCursor(true);
  g_pfnCursorHandler = UIMousePointerCursorHook;
  // The game's windows are still to come; the demo's options frame stands in for them.
  DemoOptionsFrameCreate();
  UIDialogWindowCreate("courier_new");
  return Module_c::Init();
}

void ModuleUI_c::Shutdown() {
  if (g_pfnCursorHandler == UIMousePointerCursorHook) g_pfnCursorHandler = nullptr;
  // The frames module deletes the window with the other frames.
  g_pDialogWindow = nullptr;
  delete g_pUIMousePointer;
  g_pUIMousePointer = nullptr;
  Module_c::Shutdown();
}
