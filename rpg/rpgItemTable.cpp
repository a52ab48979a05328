// rpgItemTable.cpp -- the items table and the client items made from it.
#include "rpg/rpgItemTable.h"

#include <algorithm>

#include "core/HashTable.h"
#include "core/PointerArray.h"
#include "objects/hxItem.h"
#include "rpg/rpgClientItem.h"
#include "scene/MeshInstance.h"

namespace {
StringHash_T<4096, const rpgItemClass_t>& Classes() {
  static StringHash_T<4096, const rpgItemClass_t> classes;
  return classes;
}

// The registered classes by record number.
GrowArray_T<const rpgItemClass_t*, 64>& Records() {
  static GrowArray_T<const rpgItemClass_t*, 64> records;
  return records;
}
}  // namespace

bool rpgItemClassRegister(const rpgItemClass_t* itemClass) {
  if (!itemClass || itemClass->m_szName.IsEmpty() || rpgItemClassFind(itemClass->m_szName.Get()))
    return false;
  if (Classes().Insert(itemClass, itemClass->m_szName.Get()) != HASH_INSERTED) return false;
  Records().Push(itemClass);
  return true;
}

bool rpgItemClassAppend(const rpgItemClass_t* itemClass) {
  if (!itemClass || itemClass->m_szName.IsEmpty()) return false;
  if (Classes().Insert(itemClass, itemClass->m_szName.Get()) == HASH_TABLE_FULL) return false;
  Records().Push(itemClass);
  return true;
}

const rpgItemClass_t* rpgItemClassFind(const char* name) {
  if (!name || !*name) return nullptr;
  return Classes().Get(name);
}

const rpgItemClass_t* rpgItemClassAt(int32_t record) {
  return record >= 0 && record < Records().Count() ? Records()[record] : nullptr;
}

void rpgItemClassesClear() {
  Classes().Clear();
  Records().Free();
}

int32_t rpgItemClassCount() { return Records().Count(); }

hxItem_c* CreateClientItem(const char* name, int32_t count) {
  const rpgItemClass_t* itemClass = rpgItemClassFind(name);
  if (!itemClass) return nullptr;
  MeshInstance_c* instance =
      itemClass->m_szMesh.IsEmpty() ? nullptr : MeshInstanceCreate(itemClass->m_szMesh.Get(), 0);
  hxItem_c* item = new rpgClientItem_c(instance, itemClass);
  item->m_iCount = itemClass->m_bStackable ? std::max(count, 1) : 1;
  return item;
}
