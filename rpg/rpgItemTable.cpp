// rpgItemTable.cpp -- the items table, its random picks, the money of drops and the client items
// made from a record.
#include "rpg/rpgItemTable.h"

#include <algorithm>
#include <cstdint>

#include "characters/RandomChance.h"

#include "core/HashTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "core/PointerArray.h"
#include "objects/hxItem.h"
#include "rpg/rpgClientItem.h"
#include "scene/MeshInstance.h"

namespace {
// The index by name holds one class per name, while Records() also keeps later rows of a repeated
// name. Both are built on first use and store pointers only, so a class must outlive its entry
// here.
StringHash_T<16384, const rpgItemClass_t>& Classes() {
  static StringHash_T<16384, const rpgItemClass_t> classes;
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
  // The name goes in before the record number is given, so a failed insertion leaves both
  // containers unchanged.
  if (Classes().Insert(itemClass, itemClass->m_szName.Get()) != HASH_INSERTED) return false;
  Records().Push(itemClass);
  return true;
}

bool rpgItemClassAppend(const rpgItemClass_t* itemClass) {
  if (!itemClass || itemClass->m_szName.IsEmpty()) return false;
  // Only a full table stops the append. With two rows of one name as records 0 and 1, the lookup
  // keeps giving record 0, but both can be drawn by the random picks.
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

// Both containers are emptied together; otherwise picks would still walk records that the lookup
// by name no longer finds.
void rpgItemClassesClear() {
  Classes().Clear();
  Records().Free();
}

int32_t rpgItemClassCount() { return Records().Count(); }

hxItem_c* CreateClientItem(const char* name, int32_t count) {
  const rpgItemClass_t* itemClass = rpgItemClassFind(name);
  // Only a stack holds more than one.
  if (!itemClass || (count > 1 && !itemClass->m_bStackable)) return nullptr;
  MeshInstance_c* instance =
      itemClass->m_szMesh.IsEmpty() ? nullptr : MeshInstanceCreate(itemClass->m_szMesh.Get(), 0);
  hxItem_c* item = new rpgClientItem_c(instance, itemClass);
  // A count of 0 or less passes the check above and becomes 1 here.
  item->m_iCount = std::max(count, 1);
  return item;
}

bool ItemIsStackable(const rpgItemClass_t* item) { return item && item->m_bStackable; }

uint32_t ItemEquipSlots(const rpgItemClass_t* item) {
  return item && item->m_pSubclass ? item->m_pSubclass->m_uSlots : 0;
}

int32_t ItemVariation(const rpgItemClass_t* item) {
  return item && item->m_pSubclass ? item->m_pSubclass->m_iVariation : -1;
}

namespace {
// What the candidates of a pick by class or subclass must belong to.
struct PickFilter_t {
  int32_t m_iKind;
  const ItemClassRecord_t* m_pClass;
  const ItemSubclassRecord_t* m_pSubclass;
  // The bounds are 64 bits wide so that a level minus a large range cannot wrap around.
  int64_t m_iLow;  // the levels a candidate is available from
  int64_t m_iHigh;
  int32_t m_iVariation;  // -1 any
};

// False for a kind that names nothing (or a name the tables lack).
bool MakeFilter(const char* name, int32_t kind, int64_t low, int64_t high, int32_t variation,
                PickFilter_t* filter) {
  *filter = {kind, nullptr, nullptr, low, high, variation};
  if (kind == ITEM_PICK_BY_CLASS) filter->m_pClass = ItemClassFind(name);
  if (kind == ITEM_PICK_BY_SUBCLASS) filter->m_pSubclass = ItemSubclassFind(name);
  // An unknown name has to fail here: a null subclass left in the filter would match the records
  // that have no subclass.
  return kind == ITEM_PICK_ANY || filter->m_pClass || filter->m_pSubclass;
}

// Both level bounds are inclusive. The class is reached through the subclass, so a record without
// a subclass is no candidate in a pick by class.
bool IsCandidate(const rpgItemClass_t* item, const PickFilter_t& filter) {
  if (!item || item->m_bUnique || item->m_bQuest) return false;
  const int64_t from = item->m_iAvailableFromLevel;
  if (from < filter.m_iLow || from > filter.m_iHigh) return false;
  if (filter.m_iKind == ITEM_PICK_BY_CLASS &&
      (!item->m_pSubclass || item->m_pSubclass->m_pClass != filter.m_pClass))
    return false;
  if (filter.m_iKind == ITEM_PICK_BY_SUBCLASS && item->m_pSubclass != filter.m_pSubclass) return false;
  return filter.m_iVariation == -1 || item->m_iMagicEffect == filter.m_iVariation;
}
}  // namespace

// Level 10 with range 3 accepts records available from levels 7 to 10.
const rpgItemClass_t* ItemPickRandom(const char* name, int32_t level, int32_t kind, int32_t range,
                                     int32_t variation) {
  // Available from level <= the level <= available from level + range.
  return ItemPickRandomAvailable(name, kind, int64_t{level} - range, level, variation);
}

const rpgItemClass_t* ItemPickRandomAvailable(const char* name, int32_t kind, int64_t low, int64_t high,
                                              int32_t variation) {
  // A named pick returns before the filter is made, so it can give unique and quest items and
  // ignores level and variation.
  if (kind == ITEM_PICK_BY_NAME) return ItemTableFind(name);
  PickFilter_t filter;
  if (!MakeFilter(name, kind, low, high, variation, &filter)) return nullptr;
  GrowArray_T<const rpgItemClass_t*, 64> candidates;
  for (int32_t i = 0; i < Records().Count(); ++i)
    if (IsCandidate(Records()[i], filter)) candidates.Push(Records()[i]);
  // Leaving before the draw avoids a modulo by zero and does not advance the generator for an
  // empty pick.
  if (candidates.Count() == 0) return nullptr;
  const uint32_t index = g_ItemTableRandom.Next() % static_cast<uint32_t>(candidates.Count());
  return candidates[static_cast<int32_t>(index)];
}

void ItemPickList(const char* name, int32_t level, int32_t kind, int32_t range, int32_t maximum,
                  GrowArray_T<const rpgItemClass_t*, 16>* out) {
  if (!out) return;
  // Emptied before any of the returns below, so a failed pick leaves an empty list and not the
  // results of an earlier call.
  out->Empty();
  if (kind == ITEM_PICK_BY_NAME) {
    if (const rpgItemClass_t* item = ItemTableFind(name)) out->Push(item);
    return;
  }
  PickFilter_t filter;
  // The variation is passed as -1, which IsCandidate takes as any magic effect.
  if (!MakeFilter(name, kind, int64_t{level} - range, level, -1, &filter)) return;
  for (int32_t i = 0; i < Records().Count(); ++i) {
    const rpgItemClass_t* item = Records()[i];
    if (!IsCandidate(item, filter)) continue;
    // Plain and blue items are on every list, green ones on about half, the rarer colours on none.
    const bool listed = item->m_uColor == kItemColorWhite || item->m_uColor == kItemColorBlue ||
                        (item->m_uColor == kItemColorGreen && RandomChance(g_ItemTableRandom, 0.5f));
    if (listed) out->Push(item);
  }
  // A negative maximum counts as 0. Otherwise the loop below would go on with an empty list and
  // take a modulo by zero.
  const int32_t keep = std::max(maximum, 0);
  while (out->Count() > keep) {
    // The divisor shrinks with the list: 9 listed items and a maximum of 6 take three draws,
    // modulo 9, 8 and 7.
    const uint32_t index = g_ItemTableRandom.Next() % static_cast<uint32_t>(out->Count());
    out->RemoveAt(static_cast<int32_t>(index));
  }
}

int32_t DropMoney(int32_t row) {
  // Row -5 becomes 0 and row 250 becomes 99, so DropRow is asked only for rows it has.
  row = std::clamp(row, 0, kDropRows - 1);
  int32_t min = 0, max = 0;
  DropRow(row, &min, &max);
  // Equal bounds return early because the draw below needs a span above zero.
  if (min == max) return max;
  // Reversed bounds must be caught before the casts below, since the draw works on unsigned
  // bounds.
  if (max < min) {
    Warning("DropMoney : drops row %d has its maximum %d below its minimum %d", row, max, min);
    return min;
  }
  // The upper bound is exclusive: a row of 10 and 15 gives 10 to 14.
  return static_cast<int32_t>(
      RandomLcgRange(g_DropTableRandom.State(), static_cast<uint32_t>(min), static_cast<uint32_t>(max)));
}
