// CameraInputLinks.h -- what the camera controllers ask of the layers above them: whether the
// interface holds the mouse, the key-bound game actions, and the count of holders that block play
// input.
//
// The interface and the characters install their queries when the game starts; until then the
// interface never holds the mouse and no action is held. Main thread only.
#pragma once
#include <cstdint>

struct CameraInputLinks_t {
  // True while an interface frame holds the mouse this frame.
  bool (*m_pfnMouseOverUI)();
  // Whether either key binding of a game action is down (false while no bindings are loaded); null
  // until the game's start installs the bindings.
  bool (*m_pfnGameActionIsDown)(int32_t action);
};

extern CameraInputLinks_t g_CameraInputLinks;

// Menus, loading, game over and scripted scenes each hold one; camera input acts only at 0.
extern int32_t g_nInputLock;

bool CameraMouseOverUI();
// False until the game's start installs the bindings' test.
bool CameraKeyBindingsExist();
bool GameActionIsDown(int32_t action);
