// rpgServerItem.cpp -- server items (their bounds, owner, trade price and expiry on the ground)
// and a server character's inventory.
#include "rpg/rpgServerItem.h"

#include <cmath>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"

Serializer_c* rpgItemSerializer();

namespace {
constexpr float kBoundsHalf = 0.5f;
// The partner's share of a party item's price: two thirds of 100, as a float.
constexpr float kPartyPartnerPercent = 66.666664f;
}  // namespace

rpgServerItem_c::rpgServerItem_c(uint32_t networkId, const rpgItemClass_t* itemClass)
    : ServerObject_c(SERVER_CLASS_ITEM),
      rpgItemInfo_c(static_cast<int32_t>(networkId), itemClass),
      m_Bounds(D3DXVECTOR4(-kBoundsHalf, -kBoundsHalf, -kBoundsHalf, -kBoundsHalf),
               D3DXVECTOR4(kBoundsHalf, kBoundsHalf, kBoundsHalf, kBoundsHalf)) {
  m_pBox = &m_Bounds;
}

rpgServerItem_c::~rpgServerItem_c() {
  if (m_pServer && m_iItemId >= 0 && FindById(m_pServer->m_Items, GetNetworkId()) == static_cast<void*>(this))
    ReleaseNetId(m_pServer->m_Items, GetNetworkId());
}

void rpgServerItem_c::OnTransformChanged() {
  const D3DXVECTOR4 at = GetPosition();
  const D3DXVECTOR4 half = (m_Bounds.max - m_Bounds.min) * 0.5f;
  m_Bounds.min = at - half;
  m_Bounds.max = at + half;
}

Serializer_c* rpgServerItem_c::GetSerializer() { return rpgItemSerializer(); }

D3DXVECTOR4 rpgServerItem_c::GetPosition() const {
  const D3DXMATRIX& transform = GetTransform();
  return D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

void rpgServerItem_c::SetOwner(const rpgCharacter_c* character) {
  if (character) m_iOwnerId = static_cast<int32_t>(character->m_uNetworkId);
}

void rpgServerItem_c::ClearOwner(const rpgCharacter_c*) { m_iOwnerId = -1; }

bool rpgServerItem_c::Tick(double dt) {
  UpdateItemPrice();
  if (m_iOwnerId != -1 || !m_pWorld || (m_pClass && m_pClass->m_bQuest)) return false;
  m_dQueueWait += dt;
  return true;
}

void rpgServerItem_c::UpdateItemPrice() {
  if (!m_pServer || m_iOwnerId == -1 || !m_pClass) return;
  auto* owner = dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(static_cast<uint32_t>(m_iOwnerId)));
  if (!owner || owner->m_iTradePartner < 0) return;
  auto* partner =
      dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(static_cast<uint32_t>(owner->m_iTradePartner)));
  if (!partner || partner->m_iTradePartner < 0) return;
  owner->RefreshTradeBill();
  partner->RefreshTradeBill();
  const bool party = owner->m_bPartyCharacter != 0;
  RpgCharacterPassArgs_t ownerArgs;
  ownerArgs.m_iTimeOfDay = owner->GetTimeOfDay();
  ownerArgs.m_fTradeOwn = party ? 0.0f : 100.0f;
  g_RpgSpellLinks.m_pfnCharacterPass(owner, RPG_PASS_TRADE, &ownerArgs);
  RpgCharacterPassArgs_t partnerArgs;
  partnerArgs.m_iTimeOfDay = partner->GetTimeOfDay();
  partnerArgs.m_fTradeOwn = party ? kPartyPartnerPercent : 0.0f;
  if (!g_RpgSpellLinks.m_pfnCharacterPass(partner, RPG_PASS_TRADE, &partnerArgs)) return;
  const float base = static_cast<float>(m_pClass->m_iPrice);
  const float price = base + (ownerArgs.m_fTradeOwn - partnerArgs.m_fTradeOwn) * base / 100.0f;
  const double rounded = std::round(static_cast<double>(price));
  m_iPrice = std::isfinite(rounded) && rounded < 2147483647.0 ? std::max(1, static_cast<int32_t>(rounded))
                                                              : (std::isfinite(rounded) ? 2147483647 : 1);
}

void rpgServerItem_c::RunQueueCheck() {
  const double waited = m_dQueueWait;
  m_dQueueWait = 0.0;
  ServerWorld_c* world = m_pWorld;
  if (!world) return;
  GameServer_c* server = m_pServer ? m_pServer : world->m_pServer;
  bool guarded = false;
  if (server && server->ClientHasFlags(0, GAME_CLIENT_PLAYING) &&
      server->GetClientWorld(0) == static_cast<GameServerWorld_c*>(world)) {
    GrowArray_T<GameServerCharacter_i*, 8> party;
    server->CopyClientCharacters(0, &party);
    const D3DXVECTOR4 at = GetPosition();
    for (GameServerCharacter_i* member : party) {
      if (!member || member->GetWorld() != m_iWorld) continue;
      const D3DXVECTOR4 offset = member->GetPosition() - at;
      const float x = offset.x, y = offset.y, z = offset.z;
      if (x * x + y * y + z * z <= kGuardDistance * kGuardDistance) guarded = true;
    }
  }
  if (guarded) {
    m_dIdleTime = 0.0;
    return;
  }
  m_dIdleTime += waited;
  if (m_dIdleTime <= kExpirySeconds) return;
  // Held over its removal: the world's and the rules' references go here.
  AddRef();
  if (server) {
    const NetMsgDestroyItem_t destroyed = {NET_MSG_DESTROY_ITEM, m_iItemId};
    server->SendMessageToAll(&destroyed, GAME_CLIENT_IN_GAME, m_iWorld, -1);
    world->RemoveServerObject(this);
    ServerItemRelease(server, this);
  } else {
    world->RemoveServerObject(this);
  }
  Release();
}

rpgCharacterItems_c::rpgCharacterItems_c() {
  for (int8_t& place : m_aiPlace) place = -1;
}

int32_t rpgCharacterItems_c::FindInventorySlot(const rpgServerItem_c* item) const {
  if (!item) return -1;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (m_apInventory[slot] == item) return slot;
  return -1;
}

bool rpgCharacterItems_c::AddToInventory(rpgServerItem_c* item) {
  if (!item || FindInventorySlot(item) >= 0) return false;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (!m_apInventory[slot]) {
      m_apInventory[slot] = item;
      m_aiPlace[slot] = -1;
      return true;
    }
  return false;
}

bool rpgCharacterItems_c::EquipItemAt(int32_t slot, int32_t place) {
  if (slot < 0 || slot >= kInventorySlots || !m_apInventory[slot] || place < 0 || place > 127) return false;
  m_aiPlace[slot] = static_cast<int8_t>(place);
  return true;
}

bool rpgCharacterItems_c::UnequipItem(int32_t slot, const rpgServerItem_c* item) {
  if (slot < 0 || slot >= kInventorySlots || !item || m_apInventory[slot] != item) return false;
  m_aiPlace[slot] = -1;
  return true;
}

void rpgCharacterItems_c::RemoveItem(const rpgServerItem_c* item) {
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return;
  m_apInventory[slot] = nullptr;
  m_aiPlace[slot] = -1;
}

rpgServerItem_c* rpgCharacterItems_c::FindItemWithEquipBit(uint32_t bit) const {
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    const int32_t place = m_aiPlace[slot];
    if (m_apInventory[slot] && place >= 0 && place < 16 && ((1u << place) & bit)) return m_apInventory[slot];
  }
  return nullptr;
}
