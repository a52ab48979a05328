// MenuWindowsSupport.h -- the application with its menu frames, message boxes and in-game windows
// for the window tests, and the order that takes them all down again.
#pragma once

#include "core/ConsoleCoreCommands.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/InGameMenu.h"
#include "game/MenuFrameSet.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace test {

// The console's words, the layout reader, the application, its menu frames, the boxes and the
// in-game windows (the play screen is the caller's: some tests look at it before it exists).
inline void MenuWindowsCreate() {
  ConsoleRegisterCoreCommands();
  FrameDescriptionRegister();
  ApplicationCreate();
  MenuFrameSetCreate();
  MessageBoxesCreate();
  InGameWindowsCreate();
}

// Leaves any game and session, then frees the play screen, the menu frames, the application and
// every frame left, and clears the phase, the in-game flag and the input block.
inline void MenuWindowsDestroy() {
  MessageBoxRegisterListener(nullptr);
  GetApplication()->LeaveGame();
  GetApplication()->EndSession(true);
  PlayScreenDestroy();
  MenuFrameSetDestroy();
  ApplicationDestroy();
  FrameDescriptionReset();
  while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
  AppSetInGame(false);
  AppClearPhase();
  InputBlockReset();
}

}  // namespace test
