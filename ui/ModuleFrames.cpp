// ModuleFrames.cpp -- the frames module's start and stop, and its screen-size and activation
// handlers.
#include "ui/ModuleFrames.h"

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rmode.h"
#include "HXWorld/ModuleRender.h"
#include "core/CallbackLists.h"
#include "core/ModuleConsole.h"
#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Window.h"
#include "sound/ModuleFMSound.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"
#include "ui/ModuleFont.h"

namespace {
// Connects the frame engine to the application: its callbacks pass on window resizes and
// activation changes, and Init brings up the description commands, screen size, projection and
// text tables in that order. Shutdown detaches the callbacks before it deletes the frames they
// would walk.
ModuleFrames_c g_ModuleFrames;

void UpdateScreenSize() {
  // A window's size is its client area; full screen uses the video mode. The mode also serves when
  // the client area cannot be read, and with neither the size stays as it was.
  if (g_bWindowed || !RenderGetVideoMode()) {
    RECT client{};
    if (g_hWnd && GetClientRect(g_hWnd, &client)) {
      FramesSetScreenSize(client.right - client.left, client.bottom - client.top);
      return;
    }
  }
  if (const RenderVideoMode_t* mode = RenderGetVideoMode())
    FramesSetScreenSize(mode->m_iWidth, mode->m_iHeight);
}

void OnActivate(bool active) {
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext) {
    if (active)
      node->m_pFrame->ResumeObjects();
    else
      node->m_pFrame->PauseObjects();
  }
}
}  // namespace

ModuleFrames_c* GetModuleFrames() { return &g_ModuleFrames; }

Module_c** ModuleFrames_c::GetDependencies() {
  static Module_c* dependencies[] = {
      GetModuleConsole(), GetModuleInput(), GetModuleRender(), GetModuleParticles(), GetModuleFMSound(),
      GetModuleFont(),    nullptr};
  return dependencies;
}

bool ModuleFrames_c::Init() {
  FrameDescriptionRegister();
  g_ResizeCallbacks.Add(UpdateScreenSize);
  g_ActivateCallbacks.Add(OnActivate);
  // Called once by hand so that a size is set before the projection is initialised.
  UpdateScreenSize();
  FramesInitProjection();
  FrameTextsLoad();
  return Module_c::Init();
}

void ModuleFrames_c::Shutdown() {
  g_ResizeCallbacks.Unregister(UpdateScreenSize);
  g_ActivateCallbacks.Unregister(OnActivate);
  FrameDescriptionReset();
  while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
  // Freed after the frames, because their objects point at tooltip rows in these tables.
  FrameTextsFree();
  Module_c::Shutdown();
}
