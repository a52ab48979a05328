// GameControls.h -- the game controls: once a frame, while a map is played, the player's keys and
// mouse become selections and orders of the party, window states of the play screen, the pause,
// the camera's restore, quick saves and loads, and the hover cursor and highlight.
//
// One state for the program (g_Controls), reset as the key bindings load or unload. The pick under
// the cursor runs at most once a frame and is forgotten after the frame's controls. Orders go into
// the party members (Player_c) and start their control state machines. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class SceneObject_c;

// The pointer actions the controls show (the mouse pointer's cursor kinds).
enum ControlsPointer_t : int32_t {
  POINTER_NORMAL = 0,
  POINTER_MOVE = 1,
  POINTER_SELECT = 2,
  POINTER_NOT_POSSIBLE = 3,
  POINTER_ATTACK = 6,
  POINTER_MAGIC_ATTACK = 7,
  POINTER_USE = 8,
  POINTER_TAKE = 9,
  POINTER_BREAK = 10,
};

// The select button's states.
enum ControlsSelectState_t : int32_t {
  SELECT_IDLE = 0,
  SELECT_DRAGGING = 1,
  SELECT_WAITING = 2,
};

// The typed results of the pick, each looked up on first request in a frame.
enum ControlsPicked_t : int32_t {
  PICKED_CHARACTER = 0,
  PICKED_ITEM,
  PICKED_MOVER,
  PICKED_CONTAINER,
  PICKED_DIRSIGN,
  kPickedKinds
};

constexpr double kControlsDoubleClickSeconds = 0.3;
// The squared screen diagonal (in screen fractions) from which a held select button drags.
constexpr float kControlsDragStart = 0.000625f;
// The length of the pick ray in world units.
constexpr float kControlsPickLength = 127.0f;
// The most members an order starts at once.
constexpr int32_t kControlsOrderMembers = 8;

struct ControlsState_t {
  // The pick cache of this frame.
  uint8_t m_bPicked = 0;
  SceneObject_c* m_pPicked = nullptr;
  D3DXVECTOR4 m_vGround = {0, 0, 0, 0};  // all zero: no ground point
  uint8_t m_abTyped[kPickedKinds] = {};
  SceneObject_c* m_apTyped[kPickedKinds] = {};
  // Seconds left of each portrait key's double-press window.
  double m_adPortraitTimers[6] = {};
  int32_t m_iSelectState = SELECT_IDLE;
  int32_t m_iClickCount = 0;
  double m_dDoubleClickTimer = 0.0;
  D3DXVECTOR4 m_vDragStartGround = {0, 0, 0, 0};
  D3DXVECTOR4 m_vDragEndGround = {0, 0, 0, 0};
  float m_afDragStartScreen[2] = {};
  float m_afDragEndScreen[2] = {};
  // The order being given with "move_do".
  NPC_c* m_pOrderCharacter = nullptr;
  SceneObject_c* m_pOrderObject = nullptr;
  D3DXVECTOR4 m_vOrderPoint = {0, 0, 0, 0};
  uint8_t m_bGroundMove = 0;
  // A portrait right-clicked on the play screen; taken over at the next "move_do" release.
  NPC_c* m_pPendingOrderCharacter = nullptr;
  uint8_t m_bQueueMode = 0;
  uint8_t m_bHoverHighlight = 1;
  uint8_t m_bHoverInfo = 1;
  // The pointer action last shown, and whether the selection rectangle shows.
  int32_t m_iPointer = POINTER_NORMAL;
  uint8_t m_bRectangleShown = 0;
};

extern ControlsState_t g_Controls;

// The key bindings loaded (the hover switches on) or unloaded: timers, select and order state and
// the pick cache start afresh.
void ControlsReset(bool loaded);
// Forgets this frame's pick.
void ControlsClearPickCache();
