// ControlsOrders.cpp -- the "move_do" button: the order taken from what lies under the cursor on
// its press, given on its release to every member that takes orders, alone or queued with Shift,
// in walk formation for a move to the ground.
#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerOrders.h"
#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "gameui/PlayScreen.h"

namespace {
// Every portrait's character may take the order.
constexpr int32_t kPartyOrderCapacity = 16;

bool IsZero(const D3DXVECTOR4& v) { return v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0; }

bool TakesOrders(NPC_c* member) {
  return member && (member->m_uPartyFlags & 2) && !member->m_bDead && !member->m_bDugIn &&
         member->GetHealth() > 0.0f;
}

void Hold(SceneObject_c** slot, SceneObject_c* object) {
  if (*slot == object) return;
  if (object) object->AddRef();
  if (*slot) (*slot)->Release();
  *slot = object;
}

// The members in portrait order (party order without a play screen).
int32_t OrderMembers(Player_c** out, int32_t capacity) {
  int32_t count = 0;
  const UIPlayScreen_c* screen = GetPlayScreen();
  const int32_t places = screen ? screen->m_PlayersIcons.Count() : PartyCount();
  for (int32_t i = 0; i < places && count < capacity; ++i) {
    NPC_c* character = screen ? screen->m_PlayersIcons.At(i) : PartyMember(i);
    auto* member = dynamic_cast<Player_c*>(character);
    if (TakesOrders(member)) out[count++] = member;
  }
  return count;
}

D3DXVECTOR4 Towards(const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  return D3DXVECTOR4(to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
}

// Where the first member's queued orders end: its last queued point, else where it stands.
D3DXVECTOR4 LastQueuedPoint(Player_c* member) {
  for (int32_t i = member->m_iOrderCount - 1; i >= 0; --i)
    if (member->m_aOrderList[i].HasPosition()) return member->m_aOrderList[i].m_vPosition;
  return *member->GetPosition();
}

void TakeOrderOnPress() {
  ControlsState_t& c = g_Controls;
  c.m_pOrderCharacter = PickedCharacter();
  c.m_pOrderObject = PickedItem();
  if (!c.m_pOrderObject) c.m_pOrderObject = PickedMover();
  if (!c.m_pOrderObject) c.m_pOrderObject = PickedContainer();
  c.m_vOrderPoint = c.m_pOrderCharacter || c.m_pOrderObject ? D3DXVECTOR4(0, 0, 0, 0) : PickedGround();
  if (!c.m_pOrderCharacter && !c.m_pOrderObject && !IsZero(c.m_vOrderPoint)) {
    c.m_bGroundMove = 1;
    ControlsSetPointer(POINTER_MOVE);
  }
}
}  // namespace

bool MoveOrderButtonUpdate(bool shift) {
  ControlsState_t& c = g_Controls;
  if (GameActionWasPressed(GA_MOVE_DO, true)) TakeOrderOnPress();
  if (!GameActionWasReleased(GA_MOVE_DO)) return false;
  if (c.m_pPendingOrderCharacter) {
    c.m_pOrderCharacter = c.m_pPendingOrderCharacter;
    c.m_pOrderObject = nullptr;
    c.m_vOrderPoint = D3DXVECTOR4(0, 0, 0, 0);
    c.m_bGroundMove = 0;
    c.m_pPendingOrderCharacter = nullptr;
  }
  if (!c.m_pOrderCharacter && !c.m_pOrderObject && !c.m_bGroundMove) return false;

  Player_c* members[kPartyOrderCapacity];
  const int32_t count = OrderMembers(members, kPartyOrderCapacity);
  NPC_c* active = PartyGetActiveCharacter();
  D3DXVECTOR4 direction(0, 0, 1, 0);
  if (count > 0 && c.m_bGroundMove)
    direction = Towards(shift ? LastQueuedPoint(members[0]) : *members[0]->GetPosition(), c.m_vOrderPoint);
  int32_t slot = 0;
  for (int32_t i = 0; i < count; ++i) {
    Player_c* member = members[i];
    const D3DXVECTOR4 point =
        c.m_bGroundMove ? FormationPosition(slot++, direction, c.m_vOrderPoint) : D3DXVECTOR4(0, 0, 0, 0);
    if (!shift) {
      member->ClearOrderList();
      PlayerOrder_t& order = member->m_Order;
      order.m_vPosition = point;
      Hold(&order.m_pCharacter, c.m_pOrderCharacter);
      // An object order goes to the active member; the others keep their object target.
      if (member == active || !c.m_pOrderObject) Hold(&order.m_pObject, c.m_pOrderObject);
      continue;
    }
    // A full list, or a container it holds already, takes no more.
    AppendHoveredOrder(member, c.m_pOrderCharacter, c.m_pOrderObject, point);
  }
  c.m_pOrderCharacter = nullptr;
  c.m_pOrderObject = nullptr;
  c.m_vOrderPoint = D3DXVECTOR4(0, 0, 0, 0);
  c.m_bGroundMove = 0;
  ControlsSetPointer(POINTER_NORMAL);
  return true;
}
