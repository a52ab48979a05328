// rpgItemInfo.h -- the role-playing data of an item, whose delta is the body of an "item" chunk.
//
// Until the world objects' item classes exist, the data carries its item's network id and name.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "net/GameNetDataStateObject.h"
#include "net/ReplicateObjects.h"

class rpgItemInfo_c : public ReplicateItem_i {
 public:
  rpgItemInfo_c(uint32_t networkId, const char* name);

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  bool WasItemChanged() override;
  bool ReplicateItemInfo(GameReplicate_c* replicate) override;

  uint32_t m_uNetworkId;
  String_T<32> m_szName;
  int32_t m_iCount = 1;
  int32_t m_iOwnerId = -1;  // -1 on the ground
  float m_fDurability = 100.0f;
  int32_t m_aiAppearance[2] = {};
  uint8_t m_bIdentified = 0;
  GameNetDataStateObject_T<rpgItemInfo_c> m_NetState;
};
