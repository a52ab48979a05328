// rpgClientItem.h -- the client's item with its role-playing data: the scene item that the item
// messages make, whose "item" chunks the server's item replicates apply.
//
// The data's count is the scene item's own: a replicate starts from it and gives it back, so the
// windows that read the item see what the server sent; owner and appearance are the scene item's
// alone (the item messages set them). Its network id and class are the scene item's. Main
// thread only.
#pragma once
#include "objects/hxItem.h"
#include "rpg/rpgItemInfo.h"

struct rpgItemClass_t;

class rpgClientItem_c : public hxItem_c, public rpgItemInfo_c {
 public:
  // Takes over the instance (null: none); the class names the data.
  rpgClientItem_c(MeshInstance_c* instance, const rpgItemClass_t* itemClass);

  using hxItem_c::m_pClass;

  uint32_t GetNetworkId() override { return static_cast<uint32_t>(hxItem_c::m_iNetworkId); }
  // The scene object's and the role-playing data's both: the item's own factory ("hxItem_c").
  Serializer_c* GetSerializer() override;
  // The stored item ("hxItem_c"): the mesh name (reading into null makes the item of that mesh,
  // without one when it cannot be had), whether it lies in the world and is lit, the count, the
  // role-playing data, then the mesh part. A read refuses a count outside 0..65535.
  static void Serialize(Serializeable_c& stream, rpgClientItem_c*& item);
  bool ReplicateItemInfo(GameReplicate_c* replicate) override;
};
