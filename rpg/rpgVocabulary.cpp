// rpgVocabulary.cpp -- the item class and equipment slot names.
#include "rpg/rpgVocabulary.h"

#include <cstring>

#include "core/Report.h"
#include "core/String.h"

namespace {
struct Name_t {
  const char* m_pName;
  uint32_t m_uValue;
};

// Weapon, ammunition and armour classes are single bits so that classes form masks; the others
// are plain numbers above 0x40000000.
constexpr Name_t kItemClasses[] = {
    {"WC_DAGGER", 0x1},
    {"WC_SWORD_1H", 0x2},
    {"WC_SWORD_2H", 0x4},
    {"WC_AXE_1H", 0x8},
    {"WC_AXE_2H", 0x10},
    {"WC_BLUNT_1H", 0x20},
    {"WC_BLUNT_2H", 0x40},
    {"WC_STAFF_1H", 0x80},
    {"WC_STAFF_2H", 0x100},
    {"WC_MECH", 0x200},
    {"WC_ELECTRO", 0x400},
    {"WC_BOW", 0x800},
    {"WC_CROSSBOW", 0x1000},
    {"WC_PISTOL", 0x2000},
    {"WC_RIFLE", 0x4000},
    {"WC_MACHINEGUN", 0x8000},
    {"WC_FIRETHROWER", 0x10000},
    {"WC_GRENADE", 0x20000},
    {"WC_ARROW", 0x40000},
    {"WC_BOLT", 0x80000},
    {"WC_BULLET", 0x100000},
    {"WC_KEROSENE", 0x200000},
    {"AC_HELM", 0x400000},
    {"AC_GLOVES", 0x800000},
    {"AC_ARMOR_LIGHT", 0x1000000},
    {"AC_ARMOR_MEDIUM", 0x2000000},
    {"AC_ARMOR_HEAVY", 0x4000000},
    {"AC_ARMOR_ROBE", 0x8000000},
    {"AC_ARMOR_STEAMPUNK", 0x10000000},
    {"AC_SHIELD", 0x20000000},
    {"AC_BOOTS", 0x40000000},
    {"IC_AMULET", 0x40000001},
    {"IC_RING", 0x40000002},
    {"IC_LIFE", 0x40000003},
    {"IC_MANA", 0x40000004},
    {"IC_STUFF", 0x40000005},
    {"IC_MONEY", 0x40000006},
};

constexpr Name_t kEquipSlots[] = {
    {"EQUIP_SLOT_NONE", 0},   {"EQUIP_SLOT_WEAPON", 1},  {"EQUIP_SLOT_SHIELD", 2},  {"EQUIP_SLOT_HELM", 4},
    {"EQUIP_SLOT_ARMOR", 8},  {"EQUIP_SLOT_BOOTS", 16},  {"EQUIP_SLOT_AMULET", 32}, {"EQUIP_SLOT_GLOVES", 64},
    {"EQUIP_SLOT_RING", 512}, {"EQUIP_SLOT_AMMO", 1024},
};

// The text cut to 255 characters and upper-cased, behind the prefix.
String256_c Upper(const char* prefix, const char* text) {
  String256_c upper(text);
  upper.ToUpper();
  return String256_c(prefix).Append(upper.Get());
}

template <size_t N>
const Name_t* Find(const Name_t (&table)[N], const char* name) {
  for (const Name_t& entry : table)
    if (std::strcmp(entry.m_pName, name) == 0) return &entry;
  return nullptr;
}
}  // namespace

uint32_t StrToItemClass(const char* text) {
  const Name_t* found = text && *text ? Find(kItemClasses, Upper("", text).Get()) : nullptr;
  if (!found) FatalError("StrToItemClass : invalid class [%s]", text ? text : "");
  return found->m_uValue;
}

uint32_t RpgStrToItemClassOrNone(const char* text) { return text && *text ? StrToItemClass(text) : 0; }

uint32_t StrToEquipSlot(const char* text) {
  if (!text || !*text) return 0;
  const Name_t* found = Find(kEquipSlots, Upper("EQUIP_", text).Get());
  if (!found) FatalError("StrToEquipSlot : Invalid slot name: %s", text);
  return found->m_uValue;
}
