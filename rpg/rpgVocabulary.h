// rpgVocabulary.h -- the names the rules tables write enumerated values with: item classes and
// equipment slots, as far as the item tables read them. Stateless.
#pragma once
#include <cstdint>

// The item class of the name, upper-cased, not trimmed ("WC_SWORD_1H", "IC_MONEY" ...). Fatal for
// an empty text and one outside the table: "StrToItemClass : invalid class [%s]".
uint32_t StrToItemClass(const char* text);
// 0 for an empty text, else StrToItemClass.
uint32_t RpgStrToItemClassOrNone(const char* text);
// The slot bit of the name behind "EQUIP_" ("slot_weapon" ...); 0 for an empty text. Fatal for
// one outside the table: "StrToEquipSlot : Invalid slot name: %s".
uint32_t StrToEquipSlot(const char* text);
