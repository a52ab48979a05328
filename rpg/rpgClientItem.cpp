// rpgClientItem.cpp -- the client's item with its role-playing data.
#include "rpg/rpgClientItem.h"

#include "rpg/rpgItemTable.h"

rpgClientItem_c::rpgClientItem_c(MeshInstance_c* instance, const rpgItemClass_t* itemClass)
    : hxItem_c(instance), rpgItemInfo_c(-1, itemClass) {
  hxItem_c::m_pClass = itemClass;
}

bool rpgClientItem_c::ReplicateItemInfo(GameReplicate_c* replicate) {
  // Both bases hold a count. Seeding the data's copy first means a replicate that carries no count
  // hands back the scene item's own number, not a stale one.
  rpgItemInfo_c::m_iCount = hxItem_c::m_iCount;
  const bool applied = rpgItemInfo_c::ReplicateItemInfo(replicate);
  hxItem_c::m_iCount = rpgItemInfo_c::m_iCount;
  return applied;
}
