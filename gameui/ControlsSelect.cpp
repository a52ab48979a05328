// ControlsSelect.cpp -- selecting party members: the click and double-click rules, the select
// button's click, drag and double click, and the rectangle selection.
#include <cmath>

#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "gameui/GameWindows.h"
#include "gameui/PlayScreen.h"
#include "scene/CameraInputLinks.h"
#include "HXWorld/WorldView.h"

namespace {
// A mask for one bit of m_uPartyFlags; the other bits have no say in whether a character counts as
// selected.
constexpr uint8_t kSelected = 2;
// Widens the box on each side, in the same units as the projected points, so a drag along a
// straight line still has an area and a member exactly on the edge is not lost to rounding.
constexpr float kRectangleTolerance = 0.0001f;

bool IsSelected(NPC_c* character) { return (character->m_uPartyFlags & kSelected) != 0; }

void FocusAndCentre(NPC_c* character) {
  PartySetFocus(character);
  PlayerCameraFocus(character);
}

bool Alive(NPC_c* character) { return !character->m_bDead && character->GetHealth() > 0.0f; }

// A point with all four components zero stands for no ground, which is also what
// ControlsClearPickCache leaves in m_vGround.
bool HasGround(const D3DXVECTOR4& point) {
  return point.x != 0 || point.y != 0 || point.z != 0 || point.w != 0;
}

// The screen box of the drag: the projected drag points, or the screen corners when a drag point
// has no ground.
void DragBox(float box[4]) {
  float ax = g_Controls.m_afDragStartScreen[0], ay = g_Controls.m_afDragStartScreen[1];
  float bx = g_Controls.m_afDragEndScreen[0], by = g_Controls.m_afDragEndScreen[1];
  // Both ends must have ground and both must project; otherwise both cursor positions are kept, so
  // the box never mixes a projected corner with a cursor corner. Projecting the ground points at
  // release makes the box follow the ground if the camera moved during the drag.
  if (HasGround(g_Controls.m_vDragStartGround) && HasGround(g_Controls.m_vDragEndGround)) {
    float px, py, qx, qy;
    if (ControlsProjectToScreen(g_Controls.m_vDragStartGround, &px, &py) &&
        ControlsProjectToScreen(g_Controls.m_vDragEndGround, &qx, &qy))
      ax = px, ay = py, bx = qx, by = qy;
  }
  // The drag may run in any direction, so the corners are sorted into left, top, right, bottom,
  // the order Inside reads.
  box[0] = std::fmin(ax, bx) - kRectangleTolerance;
  box[1] = std::fmin(ay, by) - kRectangleTolerance;
  box[2] = std::fmax(ax, bx) + kRectangleTolerance;
  box[3] = std::fmax(ay, by) + kRectangleTolerance;
}

bool Inside(NPC_c* member, const float box[4]) {
  float x, y;
  // A member that does not project, such as one behind the camera, is outside whatever the box.
  if (!ControlsProjectToScreen(*member->GetPosition(), &x, &y)) return false;
  return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
}

void TakeGroundAndCursor(D3DXVECTOR4* ground, float* screen) {
  *ground = PickedGround();
  ControlsCursor(&screen[0], &screen[1]);
}

void ShowInventoryAgain() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (screen && screen->m_iWindowState == PLAYSCREEN_INVENTORY) UIInventoryRefresh();
}
}  // namespace

bool ControlsProjectToScreen(const D3DXVECTOR4& point, float* x, float* y) {
  const D3DXMATRIX& v = g_mWorldView;
  const D3DXMATRIX& p = g_mWorldProjection;
  float view[4], clip[4];
  const float in[4] = {point.x, point.y, point.z, 1.0f};
  for (int c = 0; c < 4; ++c)
    view[c] = in[0] * v.m[0][c] + in[1] * v.m[1][c] + in[2] * v.m[2][c] + in[3] * v.m[3][c];
  for (int c = 0; c < 4; ++c)
    clip[c] = view[0] * p.m[0][c] + view[1] * p.m[1][c] + view[2] * p.m[2][c] + view[3] * p.m[3][c];
  // Zero or negative w means at or behind the eye, where the division would fail or mirror the
  // point; written as a negation, the test also turns away NaN. x and y stay unset on this path.
  if (!(clip[3] > 0.0f)) return false;
  *x = (clip[0] / clip[3] + 1.0f) * 0.5f;
  *y = (1.0f - clip[1] / clip[3]) * 0.5f;
  return std::isfinite(*x) && std::isfinite(*y);
}

// Plain click selects this character alone. Shift toggles it within the selection, ctrl on a
// selected one keeps the group and only moves the active role, and alt or ctrl with shift does
// nothing.
void PartyClickCharacter(NPC_c* character, bool shift, bool alt, bool ctrl) {
  if (!character || alt || (ctrl && shift)) return;
  if (shift) {
    if (!IsSelected(character)) {
      PartySelect(character, false);
      PartySetActive(character);
    } else if (PartyCountSelected() > 1) {
      PartyDeselect(character, true);
    }
    return;
  }
  if (!ctrl || !IsSelected(character)) PartySelect(character, true);
  PartySetActive(character);
}

void PartyDoubleClickCharacter(NPC_c* character, bool ctrl, bool shift, bool alt) {
  if (!character || alt || shift) return;
  if (!ctrl || !IsSelected(character)) PartySelect(character, true);
  PartySetActive(character);
  FocusAndCentre(character);
}

bool SelectClickedCharacter(bool doubleClick) {
  // The cast gives null both for no pick and for a picked character that is not a Player_c, so
  // neither is handled as a click.
  auto* character = dynamic_cast<Player_c*>(PickedCharacter());
  if (!character || !Alive(character)) return false;
  const ControlsModifiers_t keys = ControlsModifiers();
  // The two calls take the modifiers in different orders, and since all are bool the compiler
  // would not notice a swap.
  if (doubleClick)
    PartyDoubleClickCharacter(character, keys.m_bCtrl, keys.m_bShift, keys.m_bAlt);
  else
    PartyClickCharacter(character, keys.m_bShift, keys.m_bAlt, keys.m_bCtrl);
  // True means a living player character was under the cursor, even when the modifiers made the
  // click change nothing.
  return true;
}

void RectangleSelect() {
  float box[4];
  DragBox(box);
  const bool shift = ControlsModifiers().m_bShift;
  // Read before the loop, which may deselect the active character; the code after it needs to know
  // who that was.
  NPC_c* active = PartyGetActiveCharacter();
  NPC_c* first = nullptr;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    // Dug-in members and those without health are passed over entirely: the rectangle neither adds
    // them nor removes them.
    if (!member || member->m_bDugIn || !(member->GetHealth() > 0.0f)) continue;
    if (Inside(member, box)) {
      PartySelect(member, false);
      if (!first) first = member;
    } else if (!shift) {
      PartyDeselect(member, false);
    }
  }
  // An empty rectangle falls back to the character who was active, since the loop may just have
  // deselected everyone.
  if (!first) {
    if (active) {
      PartySelect(active, false);
      PartySetActive(active);
    }
    return;
  }
  // The active character keeps the role while still selected; otherwise the first member caught,
  // in party order, takes it.
  if (!active || !IsSelected(active)) PartySetActive(first);
}

// A press leads from the default state to SELECT_IDLE, which here means button down and undecided.
// That state ends as a double click, a drag or a click, and all three return to SELECT_WAITING.
// True is returned when the state changes.
bool SelectButtonUpdate(double dt) {
  ControlsState_t& c = g_Controls;
  switch (c.m_iSelectState) {
    case SELECT_IDLE: {
      TakeGroundAndCursor(&c.m_vDragEndGround, c.m_afDragEndScreen);
      if (c.m_iClickCount > 1) {
        // The second press counts only while time is left; too late, the count is cleared and the
        // press goes on as an ordinary click or drag.
        if (c.m_dDoubleClickTimer > 0.0) {
          SelectClickedCharacter(true);
          c.m_iSelectState = SELECT_WAITING;
          c.m_iClickCount = 0;
          return true;
        }
        c.m_iClickCount = 0;
      }
      const float dx = c.m_afDragEndScreen[0] - c.m_afDragStartScreen[0];
      const float dy = c.m_afDragEndScreen[1] - c.m_afDragStartScreen[1];
      // Compares the squared distance, so no root is needed: a move of 0.03 by 0.04 is tested as
      // 0.0025. The button must still be down, so a long move released before this update ends as
      // a click.
      if (GameActionIsDown(GA_SELECT) && dx * dx + dy * dy >= kControlsDragStart) {
        c.m_iSelectState = SELECT_DRAGGING;
        // A drag must not serve as the first half of a double click.
        c.m_iClickCount = 0;
        return true;
      }
      if (GameActionWasReleased(GA_SELECT)) {
        if (SelectClickedCharacter(false)) ShowInventoryAgain();
        // The click count stays at 1 here, so the waiting state goes on timing a possible second
        // click.
        c.m_iSelectState = SELECT_WAITING;
        return true;
      }
      return false;
    }
    case SELECT_DRAGGING:
      TakeGroundAndCursor(&c.m_vDragEndGround, c.m_afDragEndScreen);
      c.m_bRectangleShown = 1;
      if (GameActionWasReleased(GA_SELECT)) {
        RectangleSelect();
        ControlsSetPointer(POINTER_NORMAL);
        c.m_iSelectState = SELECT_WAITING;
        return true;
      }
      return false;
    default:
      // Takes the rectangle away on the first update after the drag, which left the flag raised.
      c.m_bRectangleShown = 0;
      if (c.m_iClickCount == 1) {
        // The timer runs only in this state, so time spent holding the button down does not use it
        // up.
        c.m_dDoubleClickTimer -= dt;
        if (c.m_dDoubleClickTimer < 0.0) c.m_iClickCount = 0;
      }
      if (GameActionWasPressed(GA_SELECT, true)) {
        if (++c.m_iClickCount == 1) c.m_dDoubleClickTimer = kControlsDoubleClickSeconds;
        TakeGroundAndCursor(&c.m_vDragStartGround, c.m_afDragStartScreen);
        ControlsSetPointer(POINTER_SELECT);
        c.m_iSelectState = SELECT_IDLE;
        return true;
      }
      return false;
  }
}
