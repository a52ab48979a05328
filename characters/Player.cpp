// Player.cpp -- the party member's orders, part variations, spell slot and leaving play and coming back.
#include "characters/Player.h"

#include "HXWorld/LandGrid.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "characters/PlayerCerebellum.h"
#include "net/GameClient.h"
#include "net/GameNetOrderMessages.h"

void PlayerOrder_t::Clear() {
  if (m_pCharacter) m_pCharacter->Release();
  if (m_pObject) m_pObject->Release();
  m_pCharacter = nullptr;
  m_pObject = nullptr;
  m_vPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

Player_c::Player_c(uint32_t networkId, const char* name, MeshInstance_c* instance)
    : NPC_Walker_c(networkId, name, instance) {
  if (g_CharacterLinks.m_pfnCreatePlayerCerebellum)
    m_pCerebellum = g_CharacterLinks.m_pfnCreatePlayerCerebellum(this);
}

Player_c::~Player_c() {
  delete m_pCerebellum;
  m_pCerebellum = nullptr;
  ClearOrders();
}

PlayerOrder_t& Player_c::CurrentOrder() {
  if (m_iOrderListMode == PLAYER_ORDERS_RUNNING && m_iOrderCount > 0 && m_iOrderIndex >= 0 &&
      m_iOrderIndex < m_iOrderCount)
    return m_aOrderList[m_iOrderIndex];
  return m_Order;
}

void Player_c::ClearOrderList() {
  for (PlayerOrder_t& order : m_aOrderList) order.Clear();
  m_iOrderIndex = 0;
  m_iOrderCount = 0;
  m_iOrderListMode = PLAYER_ORDERS_NONE;
}

void Player_c::ClearOrders() {
  ClearOrderList();
  m_Order.Clear();
}

void Player_c::RunCerebellum() {
  if (m_pCerebellum) m_pCerebellum->Run();
}

bool Player_c::SetPartVariation(int32_t slot, int32_t variant, int32_t extra) {
  if (slot < 0 || slot >= kCharacterParts) return false;
  if (variant >= 0 && variant < m_aiPartVariantCounts[slot]) m_aiPartVariants[slot] = variant;
  if (extra != -1) {
    m_aaiPendingVariations[slot][0] = slot;
    m_aaiPendingVariations[slot][1] = variant;
    m_aaiPendingVariations[slot][2] = extra;
  }
  return true;
}

bool Player_c::SetCurrentSpellSlot(int32_t slot) {
  if (slot == m_iCurrentSpellSlot) return false;
  m_iCurrentSpellSlot = slot;
  return true;
}

void PartyMemberDigIn(NPC_c* character) {
  PartyHideMember(character);
  character->LeaveWorldDugIn();
  if (g_pGameClient) {
    NetMsgObject_t dig = {NET_MSG_CHARACTER_DIG, NPC_c::IdOf(character)};
    g_pGameClient->SendMessage(&dig);
  }
}

void Player_c::Dig() {
  if (m_bDugIn || !PartyAnySelected()) return;
  PartyMemberDigIn(this);
  m_bDugIn = 1;
}

void Player_c::DigOut(const D3DXVECTOR4& position) {
  if (!m_bDugIn) return;
  D3DXVECTOR4 place(position.x, position.y, position.z, 1.0f);
  if (place.x == 0.0f && place.y == 0.0f && place.z == 0.0f) {
    place = LandGetCentreHeight();
    place.y += 2.0f;
    place.w = 1.0f;
  }
  ReturnToWorld();
  PlaceAt(place);
  m_bDugIn = 0;
  PartyShowMember(this);
  if (g_pGameClient) {
    NetMsgObject_t digUp = {NET_MSG_CHARACTER_DIGUP, IdOf(this)};
    g_pGameClient->SendMessage(&digUp);
  }
}
