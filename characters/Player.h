// Player.h -- the party member: a walking character the player commands through its orders and
// the state machine that carries them out, with its equipment parts, quick slots, notice flags
// and automatic pauses, and its leaving play and coming back (Dig, DigOut).
//
// Main thread only.
#pragma once
#include <cstdint>

#include "characters/NPCWalker.h"

class PlayerCerebellum_i;
class SceneObject_c;

// The equipment parts of the body mesh, counted from the left-hand part ("lhand" is part 0).
constexpr int32_t kCharacterParts = 8;
// Item meshes that wait for their item to reach the client.
constexpr int32_t kPlayerPendingAttach = 32;
// The orders a list can hold.
constexpr int32_t kPlayerOrderList = 20;

// One order: the clicked character, the clicked world object (each a reference held) and the
// clicked ground point (all zero for none).
struct PlayerOrder_t {
  SceneObject_c* m_pCharacter = nullptr;
  SceneObject_c* m_pObject = nullptr;
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 0.0f};

  // Drops both references and zeroes the point.
  void Clear();
  bool HasPosition() const { return m_vPosition.x != 0.0f || m_vPosition.y != 0.0f || m_vPosition.z != 0.0f; }
};

// How the order list runs.
enum PlayerOrderListMode_t : int32_t {
  PLAYER_ORDERS_NONE = 0,
  PLAYER_ORDERS_COLLECTING = 1,
  PLAYER_ORDERS_RUNNING = 2,
};

class Player_c : public NPC_Walker_c {
 public:
  // Makes its state machine through g_CharacterLinks (none while the entry is not installed).
  Player_c(uint32_t networkId, const char* name, MeshInstance_c* instance = nullptr);
  // Deletes the state machine and drops the orders' references.
  ~Player_c() override;

  // The variant of the part "lhand" plus the slot: stored when below the part's variant count;
  // an extra value other than -1 waits as the part's pending triple. False for a slot outside
  // the parts.
  bool SetPartVariation(int32_t slot, int32_t variant, int32_t extra);
  // A new slot is stored (true: its spell is to be applied again); an equal one changes nothing.
  bool SetCurrentSpellSlot(int32_t slot);
  // Takes the member out of play while a living member that is not dug in is selected: its
  // party flags go to another member, it leaves the world and the server is told
  // (NET_MSG_CHARACTER_DIG).
  void Dig();
  // Brings a dug-in member back at the position (2.0 above the ground at the world's centre for
  // a zero position), the party shows it and the server is told (NET_MSG_CHARACTER_DIGUP).
  void DigOut(const D3DXVECTOR4& position);

  // The order the state machine reads: the list's current entry while the list runs and holds
  // entries, else the single order.
  PlayerOrder_t& CurrentOrder();
  // Every list entry's references dropped; index, count and mode back to 0.
  void ClearOrderList();
  // The list and the single order cleared.
  void ClearOrders();
  // The state machine decides anew (nothing without one).
  void RunCerebellum();

  PlayerCerebellum_i* m_pCerebellum = nullptr;  // owned
  PlayerOrder_t m_Order;
  PlayerOrder_t m_aOrderList[kPlayerOrderList];
  int32_t m_iOrderIndex = 0;
  int32_t m_iOrderCount = 0;
  int32_t m_iOrderListMode = PLAYER_ORDERS_NONE;

  int32_t m_iCurrentSpellSlot = -1;
  uint8_t m_bPointsAvailable = 0;
  uint8_t m_bBusy = 0;  // busy with another click
  uint8_t m_bApprovedClick = 0;
  int32_t m_iApprovedTarget = -1;  // the approved click's target, by network id
  int32_t m_aiPartVariantCounts[kCharacterParts] = {};
  int32_t m_aiPartVariants[kCharacterParts] = {};
  int32_t m_aaiPendingVariations[kCharacterParts][3] = {};
  // The interface state the client sends and the server gives back.
  int32_t m_aiUiValues[2] = {};
  uint8_t m_abUiFlags[6] = {};
};

// Takes a party member out of play: hidden from the party (PartyHideMember), out of the world with
// its dug-in id kept, and the server told (NET_MSG_CHARACTER_DIG). Its dug-in flag is the caller's.
void PartyMemberDigIn(NPC_c* character);
