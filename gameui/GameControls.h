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
  // Set while a camera track has the controls.
  uint8_t m_bCameraSequence = 0;
};

extern ControlsState_t g_Controls;
// The extra control block of the timed screen effects: while it is set and the input block
// counter is above 0 the controls do nothing at all.
extern uint8_t g_bControlsExtraBlock;

// What the controls ask of the game above them; the game's start fills each.
struct ControlsLinks_t {
  // The game has started (the client entered play).
  bool (*m_pfnGameStarted)();
  // The game's pause count.
  int32_t (*m_pfnPauseCount)();
  // The waiting frame shows and runs the action once, after it is drawn.
  void (*m_pfnShowWaiting)(void (*action)());
  // Closes the play screen's open window and returns the screen to its game state.
  void (*m_pfnCloseOpenPanel)();
};
extern ControlsLinks_t g_ControlsLinks;

// The key bindings loaded (the hover switches on) or unloaded: timers, select and order state and
// the pick cache start afresh, and the next frame sends the camera information again.
void ControlsReset(bool loaded);
// Forgets this frame's pick.
void ControlsClearPickCache();

// The frame of the controls, then the pick cache cleared.
void ControlsUpdate(double dt);
namespace MQControls {
void GameControls(double dt);
}

// The pick under the cursor, once per frame; null while the cursor is over an interface frame.
SceneObject_c* PickUnderCursor();
NPC_c* PickedCharacter();
SceneObject_c* PickedItem();
SceneObject_c* PickedMover();
SceneObject_c* PickedContainer();
SceneObject_c* PickedDirSign();
// The ground point under the cursor (all zero for none).
D3DXVECTOR4 PickedGround();

// The selection rules of a click and a double click on a character (the portraits' too).
void PartyClickCharacter(NPC_c* character, bool shift, bool alt, bool ctrl);
void PartyDoubleClickCharacter(NPC_c* character, bool ctrl, bool shift, bool alt);

// The picked living player character clicked (or double clicked); false when there is none.
bool SelectClickedCharacter(bool doubleClick);
// Every living member inside the drag rectangle is selected, the others deselected unless Shift
// is held.
void RectangleSelect();
// The world point in fractions of the screen (0..1 across and down) through the frame's world view;
// false behind the camera or not finite.
bool ControlsProjectToScreen(const D3DXVECTOR4& point, float* x, float* y);
// "move_do": true when an order was given.
bool MoveOrderButtonUpdate(bool shift);
// "select": true when the frame's input was consumed.
bool SelectButtonUpdate(double dt);
void HoverCursorUpdate();
void HoverHighlight();
// The small bar over the hovered character (hover info switch on, no game block): shown in play
// while the screen's fade lets it be seen, the character is visible and no dialogue window is up,
// with its bars for an enemy of the main hero in the party or a party member's creature; hidden
// otherwise.
void HoverCharacterInfo();
// A press of "select" on a direction sign: the quest table's description of the place tag it
// names floats over the sign in cyan with the distance to the tag's first point on the map in
// tens of metres (", 30 m"; the text alone when the map files no point under the tag); a tag the
// table lacks is warned of. Whether a sign was pressed.
bool DirSignShowPlace();
// The quick save's work, run by the waiting frame.
void QuickSaveExecute();
