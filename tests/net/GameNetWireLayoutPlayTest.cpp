// GameNetWireLayoutPlayTest.cpp -- the wire bytes of the item and trade messages, the world object
// and sight messages, the spell, cast, projectile and effect messages and the script, dialogue,
// quest, event and marker messages, written out by hand from their field tables: each fixture
// unpacks into the record it was made from and the record packs into it byte for byte.
//
// Every integer field holds a value of the two-byte form and every field a value of its own, so
// a field read with another wire type, or in another place, changes the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "tests/net/GameNetWireLayout.h"

namespace {
using namespace gamenetwire;

// Records of two integers, and of two integers and a flag, under several ids.
template <typename R>
WireCase_t TwoCase(const char* name, uint32_t id, int32_t R::*first, int32_t R::*second) {
  // Pointers to members let one helper serve several record types whose fields have different
  // names. The first member must come first on the wire: were the two exchanged, 81 02 would stand
  // where 81 01 is expected.
  return Case<R>(
      name, id,
      [first, second](R& r) {
        // 0x101 is 257, too large for the one-byte form that ends at 127, so it is written as 81
        // 01. A raw 32-bit field would give 01 01 00 00 instead, which is how a wrong wire type
        // shows.
        r.*first = 0x101;
        r.*second = 0x102;
      },
      Cat({I2(0x01), I2(0x02)}));
}
// The flag is the last argument but the first byte of the body: booleans are gathered into a
// bit-field byte ahead of the other fields. With a single flag it is bit 0, so the body is 01 81
// 01 81 02.
template <typename R>
WireCase_t TwoFlagCase(const char* name, uint32_t id, int32_t R::*first, int32_t R::*second,
                       uint8_t R::*flag) {
  return Case<R>(
      name, id,
      [first, second, flag](R& r) {
        r.*first = 0x101;
        r.*second = 0x102;
        r.*flag = 1;
      },
      Cat({{0x01}, I2(0x01), I2(0x02)}));
}

// Each case pairs a function that fills a zeroed record with the body expected for it; Case puts
// the tag 0x0E and the id in front. The order of the parts in Cat is the wire order and is what
// the test fixes, while the order of the assignments has no effect. A new field needs a value in
// both places.
std::vector<WireCase_t> ItemCases() {
  using Pair = NetMsgTradePair_t;
  using PairFlag = NetMsgTradePairFlag_t;
  return {
      Case<NetMsgItemCreate_t>(
          "ITEM_CREATE", NET_MSG_ITEM_CREATE,
          [](NetMsgItemCreate_t& r) {
            // The body is 2 + 2 + 12 + 7 + 2 = 25 bytes: two integers, three raw floats, the
            // length byte with six letters, and one more integer.
            r.m_iItem = 0x101;
            r.m_iCount = 0x102;
            SetV3(r.m_afPosition, 1.0f, 2.0f, 3.0f);
            // The copy leaves the rest of the name field zero, and the check compares those bytes
            // too. Reading must therefore put nothing behind the terminator, which itself does not
            // travel.
            std::strcpy(r.m_szItemName, "potion");
            r.m_iDropKind = 0x103;
          },
          Cat({I2(0x01), I2(0x02), V3(1.0f, 2.0f, 3.0f), Text("potion"), I2(0x03)})),
      Case<NetMsgItemCreateInventory_t>(
          "ITEM_CREATE_INVENTORY", NET_MSG_ITEM_CREATE_INVENTORY,
          [](NetMsgItemCreateInventory_t& r) {
            // The three integers have the same wire type, so only their different values reveal an
            // exchange of item, owner and count.
            r.m_iItem = 0x101;
            r.m_iOwner = 0x102;
            r.m_iCount = 0x103;
            std::strcpy(r.m_szItemName, "sword");
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), Text("sword")})),
      Case<NetMsgItemCreateMap_t>(
          "ITEM_CREATE_MAP", NET_MSG_ITEM_CREATE_MAP,
          [](NetMsgItemCreateMap_t& r) {
            // The flag is assigned last but leads the body. The text contains a space, which
            // travels like any other character: 06, then "gold 5".
            r.m_iCreationValue = 0x101;
            SetV3(r.m_afPosition, 4.0f, 5.0f, 6.0f);
            std::strcpy(r.m_szItemText, "gold 5");
            r.m_iValue = 0x102;
            r.m_bFlag = 1;
          },
          Cat({{0x01}, I2(0x01), V3(4.0f, 5.0f, 6.0f), Text("gold 5"), I2(0x02)})),
      // The value count among the fields, its floats after them.
      Case<NetMsgItemPosition_t>(
          "ITEM_POSITION", NET_MSG_ITEM_POSITION,
          [](NetMsgItemPosition_t& r) {
            r.m_iItem = 0x101;
            // The count 3 is small enough for the one-byte form 03 and decides how many floats
            // follow: 2 + 1 + 12 = 15 bytes. Any further elements of the array stay zero in the
            // record and are not sent.
            r.m_iValueCount = 3;
            r.m_afValues[0] = 1.0f;
            r.m_afValues[1] = -1.0f;
            r.m_afValues[2] = 0.5f;
          },
          Cat({I2(0x01), {0x03}, F32(1.0f), F32(-1.0f), F32(0.5f)})),
      // Pick, second and last in bits 0, 1 and 2, ahead of the integers.
      Case<NetMsgPickDropItem_t>(
          "PICKDROP_ITEM", NET_MSG_PICKDROP_ITEM,
          [](NetMsgPickDropItem_t& r) {
            // Pick and last give 1 + 4 = 5. The clear flag between them shows that each flag keeps
            // its own position: packing only the set ones together would give 3.
            r.m_bPick = 1;
            r.m_bSecond = 0;
            r.m_iCharacter = 0x101;
            r.m_iItem = 0x102;
            r.m_iCount = 0x103;
            r.m_iNewItem = 0x104;
            r.m_bLast = 1;
          },
          Cat({{0x05}, I2(0x01), I2(0x02), I2(0x03), I2(0x04)})),
      Case<NetMsgPickDropFailed_t>(
          "PICKDROP_FAILED", NET_MSG_PICKDROP_FAILED,
          [](NetMsgPickDropFailed_t& r) { r.m_iCharacter = 0x101; }, I2(0x01)),
      Case<NetMsgDropSpecialItem_t>(
          "DROP_SPECIAL_ITEM", NET_MSG_DROP_SPECIAL_ITEM,
          [](NetMsgDropSpecialItem_t& r) {
            // The position stands between the third and fourth integers, so the body is 6 + 12 + 4
            // = 22 bytes. A vector moved to the end would shift the last two integers.
            r.m_iCharacter = 0x101;
            r.m_iItem = 0x102;
            r.m_iThird = 0x103;
            SetV3(r.m_afPosition, 7.0f, 8.0f, 9.0f);
            r.m_iAmount = 0x104;
            r.m_iDropKind = 0x105;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), V3(7.0f, 8.0f, 9.0f), I2(0x04), I2(0x05)})),
      Case<NetMsgDestroyItem_t>(
          "DESTROY_ITEM", NET_MSG_DESTROY_ITEM, [](NetMsgDestroyItem_t& r) { r.m_iItem = 0x101; }, I2(0x01)),
      TwoCase<NetMsgSetItemCount_t>("SET_ITEM_COUNT", NET_MSG_SET_ITEM_COUNT, &NetMsgSetItemCount_t::m_iItem,
                                    &NetMsgSetItemCount_t::m_iCount),
      Case<NetMsgEquipItem_t>(
          "EQUIP_ITEM", NET_MSG_EQUIP_ITEM,
          [](NetMsgEquipItem_t& r) {
            // As in the other records with a flag, this byte comes ahead of the character, item
            // and slot whatever its place in the record.
            r.m_bEquip = 1;
            r.m_iCharacter = 0x101;
            r.m_iItem = 0x102;
            r.m_iSlot = 0x103;
          },
          Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03)})),
      TwoCase<NetMsgUseItem_t>("USE_ITEM", NET_MSG_USE_ITEM, &NetMsgUseItem_t::m_iCharacter,
                               &NetMsgUseItem_t::m_iItem),
      TwoFlagCase<NetMsgTradingBill_t>("TRADING_BILL", NET_MSG_TRADING_BILL,
                                       &NetMsgTradingBill_t::m_iCharacter, &NetMsgTradingBill_t::m_iValue,
                                       &NetMsgTradingBill_t::m_bFlag),
      TwoCase<Pair>("TRADE_REQUEST", NET_MSG_TRADE_REQUEST, &Pair::m_iFirst, &Pair::m_iSecond),
      TwoFlagCase<PairFlag>("TRADE_ACCEPT_DENY", NET_MSG_TRADE_ACCEPT_DENY, &PairFlag::m_iFirst,
                            &PairFlag::m_iSecond, &PairFlag::m_bFlag),
      TwoFlagCase<NetMsgTradeAddRemoveItem_t>(
          "TRADE_ADDREMOVE_ITEM", NET_MSG_TRADE_ADDREMOVE_ITEM, &NetMsgTradeAddRemoveItem_t::m_iCharacter,
          &NetMsgTradeAddRemoveItem_t::m_iItem, &NetMsgTradeAddRemoveItem_t::m_bAdd),
      TwoFlagCase<PairFlag>("TRADE_AGREE", NET_MSG_TRADE_AGREE, &PairFlag::m_iFirst, &PairFlag::m_iSecond,
                            &PairFlag::m_bFlag),
      Case<NetMsgTradingStart_t>(
          "TRADING_START", NET_MSG_TRADING_START,
          [](NetMsgTradingStart_t& r) {
            r.m_iFirst = 0x101;
            r.m_iSecond = 0x102;
            // Only the second flag is set, which gives 0x02. With both set the byte would be 3 in
            // either order and would not show which flag owns which bit.
            r.m_bFirstFlag = 0;
            r.m_bSecondFlag = 1;
          },
          Cat({{0x02}, I2(0x01), I2(0x02)})),
      TwoCase<Pair>("TRADING_END", NET_MSG_TRADING_END, &Pair::m_iFirst, &Pair::m_iSecond),
  };
}

// The name and its terminator must fit the 32-byte field, so at most 31 characters. Nothing behind
// the terminator is cleared; the callers here start from a zeroed record.
void SetEvent(GameNetEvent_t& event, const char* name, int32_t argument) {
  std::strcpy(event.m_szName, name);
  event.m_iArgument = argument;
}
// Taking the arrays by reference lets the compiler insist on exactly three floats each. The six
// numbers are repeated in BoxBytes, and the two must change together.
void SetBox(float (&minimum)[3], float (&maximum)[3]) {
  SetV3(minimum, -1.0f, -2.0f, -3.0f);
  SetV3(maximum, 1.0f, 2.0f, 3.0f);
}
// The 24 bytes SetBox stands for on the wire, minimum corner first. The corners differ only in
// sign, so an exchange shows in the top byte of each float: -1.0 ends in BF and 1.0 in 3F.
Bytes BoxBytes() { return Cat({V3(-1.0f, -2.0f, -3.0f), V3(1.0f, 2.0f, 3.0f)}); }

// The records here are mostly boxes, positions and names. One without flags has no bit-field byte
// at all and starts directly with its first field, so adding the first boolean to such a record
// moves every byte after the id.
std::vector<WireCase_t> WorldObjectCases() {
  using See = NetMsgSee_t;
  return {
      // Each event is its name as a text and its argument as an integer.
      Case<NetMsgTriggerZoneCreate_t>(
          "TRIGGER_ZONE_CREATE", NET_MSG_TRIGGER_ZONE_CREATE,
          [](NetMsgTriggerZoneCreate_t& r) {
            // The two arguments have different lengths on the wire, 81 01 for 0x101 and the single
            // byte FF for -1. Each event is complete before the next begins, name and then
            // argument, which makes 11 and 10 bytes.
            SetEvent(r.m_EnterEvent, "on_enter", 0x101);
            SetEvent(r.m_LeaveEvent, "on_leave", -1);
            SetBox(r.m_afBoxMin, r.m_afBoxMax);
            SetV3(r.m_afPosition, 10.0f, 0.0f, 20.0f);
            r.m_fAngle = 90.0f;
            r.m_fScale = 1.5f;
            r.m_bFlag = 1;
          },
          Cat({{0x01},
               Text("on_enter"),
               I2(0x01),
               Text("on_leave"),
               {0xFF},
               BoxBytes(),
               V3(10.0f, 0.0f, 20.0f),
               F32(90.0f),
               F32(1.5f)})),
      Case<NetMsgTrapZoneCreate_t>(
          "TRAP_ZONE_CREATE", NET_MSG_TRAP_ZONE_CREATE,
          [](NetMsgTrapZoneCreate_t& r) {
            // Nine different numbers tell the three vectors and their components apart. The body
            // is 36 + 7 + 4 = 47 bytes.
            SetV3(r.m_afFirst, 1.0f, 2.0f, 3.0f);
            SetV3(r.m_afSecond, 4.0f, 5.0f, 6.0f);
            SetV3(r.m_afThird, 7.0f, 8.0f, 9.0f);
            std::strcpy(r.m_szName, "spikes");
            r.m_fValue = 0.5f;
          },
          Cat({V3(1.0f, 2.0f, 3.0f), V3(4.0f, 5.0f, 6.0f), V3(7.0f, 8.0f, 9.0f), Text("spikes"), F32(0.5f)})),
      // Flags 0x201 take the two-byte form 82 01.
      Case<NetMsgSpawnPlaceCreate_t>(
          "SPAWNPLACE_CREATE", NET_MSG_SPAWNPLACE_CREATE,
          [](NetMsgSpawnPlaceCreate_t& r) {
            r.m_iNumber = 0x101;
            SetBox(r.m_afBoxMin, r.m_afBoxMax);
            SetV3(r.m_afPosition, 5.0f, 6.0f, 7.0f);
            r.m_fAngle = 45.0f;
            // These flags are an ordinary integer field and are sent in their place after the
            // angle. They are not part of the leading bit-field byte, which this message does not
            // have, so the body starts with the number.
            r.m_iFlags = kSpawnPlaceFlagPlaced | kSpawnPlaceFlagAttached;
            std::strcpy(r.m_szAttached, "banner");
          },
          Cat({I2(0x01), BoxBytes(), V3(5.0f, 6.0f, 7.0f), F32(45.0f), {0x82, 0x01}, Text("banner")})),
      Case<NetMsgSpawnPlaceCheckpoint_t>(
          "SPAWNPLACE_CHECKPOINT", NET_MSG_SPAWNPLACE_CHECKPOINT,
          [](NetMsgSpawnPlaceCheckpoint_t& r) {
            // Halves are exact in binary, so the floats can be compared by their bits: 1.5 is
            // 0x3FC00000 and travels as 00 00 C0 3F.
            r.m_iCharacter = 0x101;
            SetV3(r.m_afPosition, 1.5f, 2.5f, 3.5f);
          },
          Cat({I2(0x01), V3(1.5f, 2.5f, 3.5f)})),
      Case<NetMsgContainerCreate_t>(
          "CONTAINER_CREATE", NET_MSG_CONTAINER_CREATE,
          [](NetMsgContainerCreate_t& r) {
            // The box precedes the container's number here, so 24 bytes pass before the first
            // integer. The two texts follow each other with nothing between them but the second
            // length byte: 06 barrel 04 gold.
            SetBox(r.m_afBoxMin, r.m_afBoxMax);
            r.m_iContainer = 0x101;
            std::strcpy(r.m_szName, "barrel");
            std::strcpy(r.m_szContents, "gold");
          },
          Cat({BoxBytes(), I2(0x01), Text("barrel"), Text("gold")})),
      TwoCase<NetMsgContainerDestroyed_t>("CONTAINER_DESTROYED", NET_MSG_CONTAINER_DESTROYED,
                                          &NetMsgContainerDestroyed_t::m_iContainer,
                                          &NetMsgContainerDestroyed_t::m_iCharacter),
      Case<NetMsgContainerDestroySilent_t>(
          "CONTAINER_DESTROY_SILENT", NET_MSG_CONTAINER_DESTROY_SILENT,
          [](NetMsgContainerDestroySilent_t& r) { r.m_iContainer = 0x101; }, I2(0x01)),
      TwoCase<NetMsgContainerHit_t>("CONTAINER_HIT", NET_MSG_CONTAINER_HIT,
                                    &NetMsgContainerHit_t::m_iContainer, &NetMsgContainerHit_t::m_iHitter),
      Case<NetMsgPlaceTagCreate_t>(
          "PLACE_TAG_CREATE", NET_MSG_PLACE_TAG_CREATE,
          [](NetMsgPlaceTagCreate_t& r) {
            // The components run downwards, so a vector written in reverse order would not match.
            SetV3(r.m_afPosition, 3.0f, 2.0f, 1.0f);
            std::strcpy(r.m_szName, "Old_Mill");
          },
          Cat({V3(3.0f, 2.0f, 1.0f), Text("Old_Mill")})),
      Case<NetMsgLeverCreate_t>(
          "LEVER_CREATE", NET_MSG_LEVER_CREATE,
          [](NetMsgLeverCreate_t& r) {
            // The event closes the message, its name before its argument: 24 + 2 + 5 + 2 = 33
            // bytes.
            SetBox(r.m_afBoxMin, r.m_afBoxMax);
            r.m_iLever = 0x101;
            SetEvent(r.m_Event, "pull", 0x102);
          },
          Cat({BoxBytes(), I2(0x01), Text("pull"), I2(0x02)})),
      TwoCase<NetMsgLeverClick_t>("LEVER_CLICK", NET_MSG_LEVER_CLICK, &NetMsgLeverClick_t::m_iLever,
                                  &NetMsgLeverClick_t::m_iCharacter),
      Case<NetMsgMoverCreate_t>(
          "MOVER_CREATE", NET_MSG_MOVER_CREATE,
          [](NetMsgMoverCreate_t& r) {
            // The box and one integer make 26 bytes. The integer behind the box also shows that
            // exactly six floats were consumed.
            SetBox(r.m_afBoxMin, r.m_afBoxMax);
            r.m_iMover = 0x101;
          },
          Cat({BoxBytes(), I2(0x01)})),
      TwoCase<NetMsgMoverState_t>("MOVER_STATE", NET_MSG_MOVER_STATE, &NetMsgMoverState_t::m_iMover,
                                  &NetMsgMoverState_t::m_iState),
      TwoCase<See>("SEE_CHARACTER", NET_MSG_SEE_CHARACTER, &See::m_iCharacter, &See::m_iRecord),
      TwoCase<See>("SEE_ITEM", NET_MSG_SEE_ITEM, &See::m_iCharacter, &See::m_iRecord),
      TwoCase<See>("SEE_MAP", NET_MSG_SEE_MAP, &See::m_iCharacter, &See::m_iRecord),
  };
}

// Three messages share this record: selecting a spell and the two that memorize one. Their packets
// differ in the id byte only, so a change to the record's fields has to hold for all three.
WireCase_t SpellFlagCase(const char* name, uint32_t id) {
  return Case<NetMsgSpellFlag_t>(
      name, id,
      [](NetMsgSpellFlag_t& r) {
        // Six bytes of integers follow the flag byte, so the body is 01 81 01 81 02 81 03.
        r.m_iCharacter = 0x101;
        r.m_iPage = 0x102;
        r.m_iIndex = 0x103;
        r.m_bFlag = 1;
      },
      Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03)}));
}

// The cases mix records with and without flags, and several ids share one record type. A shared
// type still needs a case for each id, because Check looks the descriptor up by id.
std::vector<WireCase_t> SpellCases() {
  using CastCharacter = NetMsgAttachedCastCharacter_t;
  return {
      // One boolean: one bit-field byte ahead of the 14 other fields.
      Case<NetMsgCastCreate_t>(
          "CAST_CREATE", NET_MSG_CAST_CREATE,
          [](NetMsgCastCreate_t& r) {
            // The body is 55 bytes: 1 for the flag, 10 for the five two-byte integers up to the
            // second setting, 1 each for victim and mode, 24 for the two vectors, 16 for the four
            // floats and 2 for the last integer.
            r.m_iPage = 0x101;
            r.m_iIndex = 0x102;
            r.m_fFirst = 0.5f;
            r.m_fSecond = 1.5f;
            r.m_iCaster = 0x103;
            SetV3(r.m_afPoint, 1.0f, 2.0f, 3.0f);
            // -1 takes the one-byte form FF. A field of a fixed four bytes would give FF four
            // times and shift everything after it.
            r.m_iVictim = -1;
            SetV3(r.m_afCastPosition, 4.0f, 5.0f, 0.0f);
            // Set in the middle of the record's fields, the flag nevertheless becomes the first
            // byte of the body.
            r.m_bManagedElsewhere = 1;
            r.m_iFirstSetting = 0x104;
            r.m_iSecondSetting = 0x105;
            // A small value in its one-byte form 02, next to integers of two bytes each.
            r.m_iMode = 2;
            r.m_fCasterHealth = 80.0f;
            r.m_fCasterMana = 40.0f;
            r.m_iLast = 0x106;
          },
          Cat({{0x01},
               I2(0x01),
               I2(0x02),
               F32(0.5f),
               F32(1.5f),
               I2(0x03),
               V3(1.0f, 2.0f, 3.0f),
               {0xFF},
               V3(4.0f, 5.0f, 0.0f),
               I2(0x04),
               I2(0x05),
               {0x02},
               F32(80.0f),
               F32(40.0f),
               I2(0x06)})),
      // Instant bit 0, the second flag bit 1.
      Case<NetMsgRequestCast_t>(
          "REQUEST_CAST", NET_MSG_REQUEST_CAST,
          [](NetMsgRequestCast_t& r) {
            // The target follows both vectors, away from the caster, and the whole body is 1 + 2 +
            // 24 + 6 = 33 bytes. The clear first flag and the set second one give 0x02.
            r.m_iCaster = 0x101;
            SetV3(r.m_afFirst, 1.0f, 2.0f, 0.0f);
            SetV3(r.m_afSecond, 3.0f, 4.0f, 0.0f);
            r.m_iTarget = 0x102;
            r.m_iPage = 0x103;
            r.m_iIndex = 0x104;
            r.m_bInstant = 0;
            r.m_bSecond = 1;
          },
          Cat({{0x02}, I2(0x01), V3(1.0f, 2.0f, 0.0f), V3(3.0f, 4.0f, 0.0f), I2(0x02), I2(0x03), I2(0x04)})),
      Case<NetMsgCastDamageDone_t>(
          "CAST_DAMAGE_DONE", NET_MSG_CAST_DAMAGE_DONE,
          [](NetMsgCastDamageDone_t& r) {
            r.m_iPage = 0x101;
            r.m_iIndex = 0x102;
            // The two class names differ in length, 5 and 6, so an exchange already shows at the
            // first length byte. The character comes after both texts.
            std::strcpy(r.m_szFirstClass, "sword");
            std::strcpy(r.m_szSecondClass, "shield");
            r.m_iCharacter = 0x103;
          },
          Cat({I2(0x01), I2(0x02), Text("sword"), Text("shield"), I2(0x03)})),
      SpellFlagCase("SELECT_SPELL", NET_MSG_SELECT_SPELL),
      Case<NetMsgSpellbookChange_t>(
          "SPELLBOOK_CHANGE", NET_MSG_SPELLBOOK_CHANGE,
          [](NetMsgSpellbookChange_t& r) {
            // Four integers in a row and no flag: eight bytes, beginning with 81 01.
            r.m_iCharacter = 0x101;
            r.m_iPage = 0x102;
            r.m_iIndex = 0x103;
            r.m_iValue = 0x104;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), I2(0x04)})),
      SpellFlagCase("SPELLBOOK_MEMORIZE", NET_MSG_SPELLBOOK_MEMORIZE),
      Case<NetMsgSpellbookPoints_t>(
          "SPELLBOOK_SKILLSPELLPERK_POINTS", NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
          [](NetMsgSpellbookPoints_t& r) {
            r.m_iCharacter = 0x101;
            // The count travels before the kind, and both are plain integers, so only the values
            // 0x102 and 0x103 tell them apart.
            r.m_iCount = 0x102;
            r.m_iKind = 0x103;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03)})),
      Case<NetMsgAttachedCastId_t>(
          "ATTACHED_CAST_DESTROY", NET_MSG_ATTACHED_CAST_DESTROY,
          [](NetMsgAttachedCastId_t& r) { r.m_iCast = 0x101; }, I2(0x01)),
      Case<NetMsgAttachedCastAction_t>(
          "ATTACHED_CAST_PERFORM_ACTION", NET_MSG_ATTACHED_CAST_PERFORM_ACTION,
          [](NetMsgAttachedCastAction_t& r) {
            // The object's number sits behind the 12 bytes of the point, so it is found only if
            // the point is read as three raw floats.
            r.m_iCast = 0x101;
            SetV3(r.m_afPoint, 1.0f, 2.0f, 3.0f);
            r.m_iObject = 0x102;
          },
          Cat({I2(0x01), V3(1.0f, 2.0f, 3.0f), I2(0x02)})),
      TwoCase<CastCharacter>("ATTACHEDCAST_ENTER", NET_MSG_ATTACHEDCAST_ENTER, &CastCharacter::m_iCast,
                             &CastCharacter::m_iCharacter),
      TwoCase<CastCharacter>("ATTACHEDCAST_EXIT", NET_MSG_ATTACHEDCAST_EXIT, &CastCharacter::m_iCast,
                             &CastCharacter::m_iCharacter),
      TwoCase<CastCharacter>("ATTACHEDCAST_ATTACHED", NET_MSG_ATTACHEDCAST_ATTACHED, &CastCharacter::m_iCast,
                             &CastCharacter::m_iCharacter),
      TwoCase<CastCharacter>("ATTACHEDCAST_DETTACHED", NET_MSG_ATTACHEDCAST_DETTACHED,
                             &CastCharacter::m_iCast, &CastCharacter::m_iCharacter),
      Case<NetMsgProjectileHit_t>(
          "PROJECTILE_HIT", NET_MSG_PROJECTILE_HIT,
          [](NetMsgProjectileHit_t& r) {
            r.m_iProjectile = 0x101;
            // Position and direction have the same type and stand side by side; their different
            // values guard the order. The body is 2 + 12 + 12 + 2 = 28 bytes.
            SetV3(r.m_afPosition, 1.0f, 2.0f, 3.0f);
            SetV3(r.m_afDirection, 0.0f, 1.0f, 0.0f);
            r.m_iObject = 0x102;
          },
          Cat({I2(0x01), V3(1.0f, 2.0f, 3.0f), V3(0.0f, 1.0f, 0.0f), I2(0x02)})),
      Case<NetMsgProjectileDestroy_t>(
          "PROJECTILE_DESTROY", NET_MSG_PROJECTILE_DESTROY,
          [](NetMsgProjectileDestroy_t& r) {
            r.m_iProjectile = 0x101;
            // Explode is bit 0 and vanish bit 1, so this combination is 0x02. With tag and id the
            // whole packet is five bytes.
            r.m_bExplode = 0;
            r.m_bVanish = 1;
          },
          Cat({{0x02}, I2(0x01)})),
      TwoCase<NetMsgProjectileFlyBy_t>("PROJECTILE_FLYBY", NET_MSG_PROJECTILE_FLYBY,
                                       &NetMsgProjectileFlyBy_t::m_iProjectile,
                                       &NetMsgProjectileFlyBy_t::m_iObject),
      Case<NetMsgProjectileProduceCast_t>(
          "PROJECTILE_PRODUCECAST", NET_MSG_PROJECTILE_PRODUCECAST,
          [](NetMsgProjectileProduceCast_t& r) {
            // Both integers come ahead of both vectors here, unlike in the hit message, where the
            // vectors stand between the integers.
            r.m_iProjectile = 0x101;
            r.m_iTarget = 0x102;
            SetV3(r.m_afPosition, 1.0f, 2.0f, 3.0f);
            SetV3(r.m_afDirection, -1.0f, 0.0f, 0.0f);
            r.m_iValue = 0x103;
          },
          Cat({I2(0x01), I2(0x02), V3(1.0f, 2.0f, 3.0f), V3(-1.0f, 0.0f, 0.0f), I2(0x03)})),
      SpellFlagCase("SPELL_MEMORIZE", NET_MSG_SPELL_MEMORIZE),
      Case<NetMsgSpellComboSet_t>(
          "SPELL_COMBO_SET", NET_MSG_SPELL_COMBO_SET,
          [](NetMsgSpellComboSet_t& r) {
            // Six integers of one type, numbered 0x101 to 0x106 in wire order, so each of the 12
            // bytes has one expected value and a shift by one field is visible at once.
            r.m_iCharacter = 0x101;
            r.m_iSlot = 0x102;
            r.m_iPage = 0x103;
            r.m_iIndex = 0x104;
            r.m_iThird = 0x105;
            r.m_iFourth = 0x106;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), I2(0x04), I2(0x05), I2(0x06)})),
      Case<NetMsgGameEffectSeed_t>(
          "GAME_EFFECT_SEED", NET_MSG_GAME_EFFECT_SEED, [](NetMsgGameEffectSeed_t& r) { r.m_iNext = 0x101; },
          I2(0x01)),
      Case<NetMsgGameEffectCreate_t>(
          "GAME_EFFECT_CREATE", NET_MSG_GAME_EFFECT_CREATE,
          [](NetMsgGameEffectCreate_t& r) {
            // Four texts of 4, 5, 5 and 3 letters are spread among the fields, so each length byte
            // decides where the next field starts. The sum is 2 + 5 + 6 + 12 + 4 + 2 + 6 + 4 + 4 =
            // 45 bytes.
            r.m_iEffect = 0x101;
            std::strcpy(r.m_szEffectName, "fire");
            std::strcpy(r.m_szSecondName, "smoke");
            SetV3(r.m_afPosition, 1.0f, 2.0f, 3.0f);
            r.m_fFirst = 2.5f;
            r.m_iValue = 0x102;
            std::strcpy(r.m_szTagName, "torch");
            std::strcpy(r.m_szFourthName, "ash");
            // The record's last float comes after the last two texts, apart from the first float,
            // which stands before the integer value.
            r.m_fOwn = 7.5f;
          },
          Cat({I2(0x01), Text("fire"), Text("smoke"), V3(1.0f, 2.0f, 3.0f), F32(2.5f), I2(0x02),
               Text("torch"), Text("ash"), F32(7.5f)})),
      Case<NetMsgGameEffectDestroyed_t>(
          "GAME_EFFECT_DESTROYED", NET_MSG_GAME_EFFECT_DESTROYED,
          [](NetMsgGameEffectDestroyed_t& r) { r.m_iEffect = 0x101; }, I2(0x01)),
      Case<NetMsgPlayEffect_t>(
          "PLAY_EFFECT", NET_MSG_PLAY_EFFECT,
          [](NetMsgPlayEffect_t& r) {
            // Owner and target come before the name, so the text ends the packet and must end it
            // exactly: the check reports bytes left over.
            r.m_iOwner = 0x101;
            r.m_iTarget = 0x102;
            std::strcpy(r.m_szEffectName, "heal");
          },
          Cat({I2(0x01), I2(0x02), Text("heal")})),
      Case<NetMsgCameraShake_t>(
          "CAMERA_SHAKE", NET_MSG_CAMERA_SHAKE,
          [](NetMsgCameraShake_t& r) {
            // 0.25 and 3.0 have exact bit patterns, 0x3E800000 and 0x40400000, and follow the
            // integer as eight raw bytes.
            r.m_iCharacter = 0x101;
            r.m_fFirst = 0.25f;
            r.m_fSecond = 3.0f;
          },
          Cat({I2(0x01), F32(0.25f), F32(3.0f)})),
  };
}

// The request and the message that plays the dialogue use one record and one layout, so both ids
// are checked against the same body and cannot drift apart unnoticed.
WireCase_t FillingCase(const char* name, uint32_t id) {
  return Case<NetMsgFillingDialog_t>(
      name, id,
      [](NetMsgFillingDialog_t& r) {
        r.m_iListener = 0x101;
        r.m_iSpeaker = 0x102;
        r.m_iDialog = 0x103;
        // The force flag is bit 0 of the first byte, ahead of listener, speaker and dialogue.
        r.m_bForce = 1;
      },
      Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03)}));
}
// Opening and closing a journal entry share this layout of 2 + 2 + 8 = 12 bytes.
WireCase_t JournalCase(const char* name, uint32_t id) {
  return Case<NetMsgQuestJournal_t>(
      name, id,
      [](NetMsgQuestJournal_t& r) {
        r.m_iCharacter = 0x101;
        r.m_iQuest = 0x102;
        // The time is a double and takes eight raw bytes, least significant first: 3600.5 is
        // 0x40AC210000000000 and travels as 00 00 00 00 00 21 AC 40. Read as a float, the field
        // would leave four bytes over.
        r.m_dTime = 3600.5;
      },
      Cat({I2(0x01), I2(0x02), F64(3600.5)}));
}
// Both integers precede both texts, which makes 2 + 2 + 6 + 5 = 15 bytes. The target record below
// holds the same kinds of fields in another order, so the two helpers are not interchangeable.
WireCase_t ScriptPairCase(const char* name, uint32_t id) {
  return Case<NetMsgScriptPair_t>(
      name, id,
      [](NetMsgScriptPair_t& r) {
        r.m_iCharacter = 0x101;
        r.m_iTarget = 0x102;
        std::strcpy(r.m_szBrain, "brain");
        std::strcpy(r.m_szBehavior, "Talk");
      },
      Cat({I2(0x01), I2(0x02), Text("brain"), Text("Talk")}));
}
// Three texts in a row have only their length bytes as borders: 05 brain 04 Walk 04 well. One
// wrong length would spoil all that follows it.
WireCase_t ScriptPlaceCase(const char* name, uint32_t id) {
  return Case<NetMsgScriptPlace_t>(
      name, id,
      [](NetMsgScriptPlace_t& r) {
        r.m_iCharacter = 0x101;
        std::strcpy(r.m_szBrain, "brain");
        std::strcpy(r.m_szBehavior, "Walk");
        std::strcpy(r.m_szPlace, "well");
      },
      Cat({I2(0x01), Text("brain"), Text("Walk"), Text("well")}));
}
// Here the target comes after the two texts instead of straight after the character. The body is 2
// + 6 + 7 + 2 = 17 bytes.
WireCase_t ScriptTargetCase(const char* name, uint32_t id) {
  return Case<NetMsgScriptTarget_t>(
      name, id,
      [](NetMsgScriptTarget_t& r) {
        r.m_iCharacter = 0x101;
        std::strcpy(r.m_szBrain, "brain");
        std::strcpy(r.m_szBehavior, "Follow");
        r.m_iTarget = 0x102;
      },
      Cat({I2(0x01), Text("brain"), Text("Follow"), I2(0x02)}));
}
// Setting an exclamation mark and marking a character share these three integers. Their
// counterparts carry only the first two, player and name, and so use the helper for pairs.
WireCase_t MarkCase(const char* name, uint32_t id) {
  return Case<NetMsgCharacterMark_t>(
      name, id,
      [](NetMsgCharacterMark_t& r) {
        r.m_iPlayer = 0x101;
        r.m_iUniqueName = 0x102;
        r.m_iValue = 0x103;
      },
      Cat({I2(0x01), I2(0x02), I2(0x03)}));
}

// Two records in this list carry counted arrays, and they encode them differently: the event sends
// its values as raw 32-bit words, the player note sends its arguments as variable-length integers.
std::vector<WireCase_t> ScriptCases() {
  using Unmark = NetMsgCharacterUnmark_t;
  return {
      // Each count among the fields, the types and then the raw values after every field.
      Case<NetMsgScriptEvent_t>(
          "EVENT", NET_MSG_EVENT,
          [](NetMsgScriptEvent_t& r) {
            SetEvent(r.m_Event, "door_open", 0x101);
            // Both counts are sent before either array, so the body reads 02 02, then the types 00
            // 03, then the values. Were each count followed by its own array, 00 would come right
            // after the first 02.
            r.m_iTypeCount = 2;
            r.m_aiTypes[0] = NET_EVENT_CHARACTER;
            r.m_aiTypes[1] = NET_EVENT_INT;
            r.m_iValueCount = 2;
            // Raw values keep four bytes whatever they hold: 0x01020304 becomes 04 03 02 01, and
            // 0xFFFFFFFF stays FF FF FF FF, where the variable-length form of -1 would be one
            // byte.
            r.m_auValues[0] = 0x01020304u;
            r.m_auValues[1] = 0xFFFFFFFFu;
          },
          Cat({Text("door_open"),
               I2(0x01),
               {0x02},
               {0x02},
               {0x00},
               {0x03},
               U32(0x01020304u),
               U32(0xFFFFFFFFu)})),
      Case<NetMsgPlayDialog_t>(
          "PLAY_DIALOG", NET_MSG_PLAY_DIALOG,
          [](NetMsgPlayDialog_t& r) {
            // -1 shortens the first integer to FF, so the body is five bytes: FF 81 01 81 02.
            r.m_iFirst = -1;
            r.m_iSecond = 0x101;
            r.m_iDialog = 0x102;
          },
          Cat({{0xFF}, I2(0x01), I2(0x02)})),
      FillingCase("PLAY_FILLINGDIALOG", NET_MSG_PLAY_FILLINGDIALOG),
      FillingCase("PLAY_FILLINGDIALOG_REQUEST", NET_MSG_PLAY_FILLINGDIALOG_REQUEST),
      Case<NetMsgText_t>(
          "SHOW_DIALOG_TEXT", NET_MSG_SHOW_DIALOG_TEXT,
          [](NetMsgText_t& r) { std::strcpy(r.m_szText, "Hello there"); }, Text("Hello there")),
      Case<NetMsgDialogFinished_t>(
          "DIALOG_FINISHED", NET_MSG_DIALOG_FINISHED,
          [](NetMsgDialogFinished_t& r) {
            // The text of 14 letters lies between the second and third integers, and the body is 2
            // + 2 + 15 + 2 = 21 bytes.
            r.m_iCharacter = 0x101;
            r.m_iAlternative = 0x102;
            std::strcpy(r.m_szDialog, "smith_greeting");
            r.m_iValue = 0x103;
          },
          Cat({I2(0x01), I2(0x02), Text("smith_greeting"), I2(0x03)})),
      Case<NetMsgDialogDecision_t>(
          "DIALOG_DECISION", NET_MSG_DIALOG_DECISION,
          [](NetMsgDialogDecision_t& r) {
            // The function name follows the decision directly; character and alternative come
            // after it, 14 bytes in all.
            r.m_iDecision = 0x101;
            std::strcpy(r.m_szFunction, "HasGold");
            r.m_iCharacter = 0x102;
            r.m_iAlternative = 0x103;
          },
          Cat({I2(0x01), Text("HasGold"), I2(0x02), I2(0x03)})),
      JournalCase("QUEST_JOURNAL_OPEN", NET_MSG_QUEST_JOURNAL_OPEN),
      JournalCase("QUEST_JOURNAL_CLOSE", NET_MSG_QUEST_JOURNAL_CLOSE),
      Case<NetMsgQuestJournalDesc_t>(
          "QUEST_JOURNAL_DESC", NET_MSG_QUEST_JOURNAL_DESC,
          [](NetMsgQuestJournalDesc_t& r) {
            r.m_iCharacter = 0x101;
            r.m_iQuest = 0x102;
            r.m_iDescription = 0x103;
            r.m_dTime = 7200.25;
            // The flag leads although it is the record's last assignment. The time keeps its eight
            // bytes at the end: 1 + 6 + 8 = 15.
            r.m_bAdd = 1;
          },
          Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03), F64(7200.25)})),
      Case<NetMsgQuestJournalState_t>(
          "QUEST_JOURNAL_STATE", NET_MSG_QUEST_JOURNAL_STATE,
          [](NetMsgQuestJournalState_t& r) {
            // Like the open and close messages but with the state between quest and time, which
            // moves the double two bytes further back.
            r.m_iCharacter = 0x101;
            r.m_iQuest = 0x102;
            r.m_iState = 0x103;
            r.m_dTime = 60.0;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), F64(60.0)})),
      ScriptPairCase("SCRIPT_TALKTO", NET_MSG_SCRIPT_TALKTO),
      ScriptPlaceCase("SCRIPT_WALKTOPLACE", NET_MSG_SCRIPT_WALKTOPLACE),
      ScriptTargetCase("SCRIPT_FOLLOW", NET_MSG_SCRIPT_FOLLOW),
      ScriptPlaceCase("SCRIPT_WALKONROAD", NET_MSG_SCRIPT_WALKONROAD),
      ScriptTargetCase("SCRIPT_ATTACK", NET_MSG_SCRIPT_ATTACK),
      ScriptTargetCase("SCRIPT_CHAT", NET_MSG_SCRIPT_CHAT),
      ScriptPairCase("SCRIPT_CUSTOMCHARACTER", NET_MSG_SCRIPT_CUSTOMCHARACTER),
      Case<NetMsgScriptHomePoint_t>(
          "SCRIPT_SETHOMEPOINT", NET_MSG_SCRIPT_SETHOMEPOINT,
          [](NetMsgScriptHomePoint_t& r) {
            // One integer and one text, 2 + 5 = 7 bytes, with no brain or behavior name as in the
            // other script messages.
            r.m_iCharacter = 0x101;
            std::strcpy(r.m_szPlace, "home");
          },
          Cat({I2(0x01), Text("home")})),
      Case<NetMsgPlayerNoteAdd_t>(
          "PLAYER_NOTEADD", NET_MSG_PLAYER_NOTEADD,
          [](NetMsgPlayerNoteAdd_t& r) {
            r.m_iFirst = 0x101;
            r.m_iNote = -1;
            // The count 2 announces two integers in their own two-byte forms, so the body is 81 01
            // FF 02 81 02 81 03. The arguments beyond the count stay zero in the record.
            r.m_iArgumentCount = 2;
            r.m_aiArguments[0] = 0x102;
            r.m_aiArguments[1] = 0x103;
          },
          Cat({I2(0x01), {0xFF}, {0x02}, I2(0x02), I2(0x03)})),
      MarkCase("SET_EXCLAMATION", NET_MSG_SET_EXCLAMATION),
      TwoCase<Unmark>("RESET_EXCLAMATION", NET_MSG_RESET_EXCLAMATION, &Unmark::m_iPlayer,
                      &Unmark::m_iUniqueName),
      MarkCase("MARK_CHARACTER", NET_MSG_MARK_CHARACTER),
      TwoCase<Unmark>("UNMARK_CHARACTER", NET_MSG_UNMARK_CHARACTER, &Unmark::m_iPlayer,
                      &Unmark::m_iUniqueName),
      Case<NetMsgMarkPlace_t>(
          "MARK_PLACE", NET_MSG_MARK_PLACE,
          [](NetMsgMarkPlace_t& r) {
            // The effect flag takes the first byte and the value follows the place's name: 1 + 2 +
            // 9 + 2 = 14 bytes.
            r.m_iOwner = 0x101;
            std::strcpy(r.m_szPlace, "Old_Mill");
            r.m_iValue = 0x102;
            r.m_bEffect = 1;
          },
          Cat({{0x01}, I2(0x01), Text("Old_Mill"), I2(0x02)})),
      Case<NetMsgUnmarkPlace_t>(
          "UNMARK_PLACE", NET_MSG_UNMARK_PLACE,
          [](NetMsgUnmarkPlace_t& r) {
            // Removing the mark needs only owner and place. Without a flag the body has no leading
            // bit-field byte and starts with the owner, 81 01.
            r.m_iOwner = 0x101;
            std::strcpy(r.m_szPlace, "Old_Mill");
          },
          Cat({I2(0x01), Text("Old_Mill")})),
  };
}

// Check is a protected member, so the tests must use a fixture derived from the class that holds
// it. The derived name also gives this group of tests its own suite.
class GameNetWireLayoutPlayTest : public WireLayoutTest {};
}  // namespace

// One failing case does not stop the list: Check reports it under the message's name and goes on,
// so a single run shows every layout that differs.
TEST_F(GameNetWireLayoutPlayTest, ItemAndTradeMessages) { Check(ItemCases()); }
TEST_F(GameNetWireLayoutPlayTest, WorldObjectAndSightMessages) { Check(WorldObjectCases()); }
TEST_F(GameNetWireLayoutPlayTest, SpellCastProjectileAndEffectMessages) { Check(SpellCases()); }
// The directions are independent: the record is packed from the hand-filled one, not from what was
// just unpacked, so matching mistakes in reading and writing cannot cancel out.
TEST_F(GameNetWireLayoutPlayTest, ScriptDialogueQuestEventAndMarkerMessages) { Check(ScriptCases()); }
