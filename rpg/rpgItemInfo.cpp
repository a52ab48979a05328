// rpgItemInfo.cpp -- the item role-playing data: its field table, its "item" chunk, its count and
// its saved body.
#include "rpg/rpgItemInfo.h"

#include <climits>

#include "core/Report.h"
#include "core/Serialize.h"
#include "core/String.h"
#include "net/GameReplicate.h"
#include "rpg/rpgItemTable.h"

// Construction, replication, spending and saving of an item's data meet here. The first item built
// fills a field table shared by the whole type. Change checks and transfers then compare an item
// with its own m_NetState, working through one scratch object that the items share. Saving takes a
// separate path with its own field order.
Serializer_c* rpgItemInfoSerializer();

rpgItemInfo_c::rpgItemInfo_c(int32_t itemId, const rpgItemClass_t* itemClass)
    : m_iItemId(itemId), m_pClass(itemClass) {
  GameNetDataTracker_T<rpgItemInfo_c>& table = GameNetDataTrackerOf<rpgItemInfo_c>();
  // Only the first construction fills the table; later items find it filled and leave, so fields
  // are not pushed twice.
  if (!table.IsEmpty()) return;
  // The server owns items; the clients show them. Owner and item id travel in the item messages.
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), this, &m_iPrice);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bFlag);
  table.PushMember(new GameNetDataClassInt_c(1, 0, 65535), this, &m_iCount);
}

rpgItemInfo_c::~rpgItemInfo_c() = default;

Serializer_c* rpgItemInfo_c::GetSerializer() { return rpgItemInfoSerializer(); }

const char* rpgItemInfo_c::GetReplicateName() { return m_pClass ? m_pClass->m_szName.Get() : ""; }

bool rpgItemInfo_c::WasItemChanged() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgItemInfo_c>();
  return m_NetState.WasChangedSinceSent(this, &scratch);
}

bool rpgItemInfo_c::ReplicateItemInfo(GameReplicate_c* replicate) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgItemInfo_c>(), &m_NetState, this);
}

// The subtraction is done in 64 bits so that no n can overflow it. With a count of 5, n = 7 gives
// -2 and is refused, while n = -3 adds and leaves 8.
bool rpgItemInfo_c::SpendCount(int32_t n) {
  const int64_t left = int64_t{m_iCount} - n;
  if (left < 0 || left > INT_MAX) return false;
  m_iCount = static_cast<int32_t>(left);
  return true;
}

// One body both writes and reads, so the order of the transfers is the saved format, and changing
// it makes existing saves unreadable.
void rpgItemInfo_c::TransferItemInfo(Serializeable_c& stream) {
  stream.TransferLabel("rpgItemInfo_c");
  String256_c name(m_pClass ? m_pClass->m_szName.Get() : "");
  stream.TransferString(name);
  if (stream.IsReading()) {
    m_pClass = name.IsEmpty() ? nullptr : ItemTableFind(name.Get());
    // A lost record does not end the read: the remaining fields must still be consumed to keep the
    // stream aligned for what follows.
    if (!name.IsEmpty() && !m_pClass) Warning("rpgItemInfo_c : the item record [%s] is gone", name.Get());
  }
  stream.TransferValue(m_iPrice);
  stream.TransferValue(m_bFlag);
  stream.TransferValue(m_iOwnerId);
  stream.TransferValue(m_iItemId);
}
