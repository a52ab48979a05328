// rpgClientItem.cpp -- the client's item with its role-playing data.
#include "rpg/rpgClientItem.h"

#include <cstring>

#include "rpg/rpgItemTable.h"

rpgClientItem_c::rpgClientItem_c(MeshInstance_c* instance, const rpgItemClass_t* itemClass)
    : hxItem_c(instance), rpgItemInfo_c(0, itemClass ? itemClass->m_szName.Get() : "") {
  m_pClass = itemClass;
}

bool rpgClientItem_c::ReplicateItemInfo(GameReplicate_c* replicate) {
  rpgItemInfo_c::m_iCount = hxItem_c::m_iCount;
  rpgItemInfo_c::m_iOwnerId = hxItem_c::m_iOwnerId;
  std::memcpy(rpgItemInfo_c::m_aiAppearance, hxItem_c::m_aiAppearance, sizeof(hxItem_c::m_aiAppearance));
  const bool applied = rpgItemInfo_c::ReplicateItemInfo(replicate);
  hxItem_c::m_iCount = rpgItemInfo_c::m_iCount;
  hxItem_c::m_iOwnerId = rpgItemInfo_c::m_iOwnerId;
  std::memcpy(hxItem_c::m_aiAppearance, rpgItemInfo_c::m_aiAppearance, sizeof(hxItem_c::m_aiAppearance));
  return applied;
}
